#pragma once
// Writes a hive as the text that the reader takes back: the version line, a blank line, then a
// section for every key that holds values or has no sub-keys, parents before their sub-keys,
// each followed by its values in their order and a blank line. A key with sub-keys and no values
// needs no section of its own: the sections below it create it again, in the same place. So each
// section stands for a line of the file that was read, and a save is never much larger than it.
// UTF-8, LF line ends. Strings holding a line break are written as hex(1) so that every value
// stays on its lines; long hex data is wrapped with '\' as the Windows editor does. The keys are
// walked with a stack of their own, so any depth is written without a nested call per level.
#include "platform/posix/TRegKeyNode.h"

#include <string>

namespace posix {

// Names and texts must be valid UTF-8 without NUL, and names must not hold CR or LF (the
// caller checks).
std::string WriteRegFile(const TRegKeyNode& aRoot);

} // namespace posix
