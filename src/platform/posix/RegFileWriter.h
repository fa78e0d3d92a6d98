#pragma once
// Writes a hive as the text that the reader takes back: the version line, a blank line, then
// one section per key (the root's only when it holds values), parents before their sub-keys,
// each followed by its values in their order and a blank line. UTF-8, LF line ends. Strings
// holding a line break are written as hex(1) so that every value stays on its lines; long hex
// data is wrapped with '\' as the Windows editor does.
#include "platform/posix/TRegKeyNode.h"

#include <string>

namespace posix {

// Key and value names must not hold CR or LF (the caller checks).
std::string WriteRegFile(const TRegKeyNode& aRoot);

} // namespace posix
