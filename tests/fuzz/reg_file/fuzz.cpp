// Reads arbitrary bytes as a hive file and checks what a save relies on: a file that reads is
// written as text that reads back to the same tree and is written again the same (so a save
// never changes what a later load sees), and the text written is never much larger than the
// text read. A file that is refused is refused the same way, at the same line, in UTF-16LE.
//
// Input: the bytes of the file as they are (so a UTF-16LE file with its byte-order mark is fed
// as such); when they are valid UTF-8 they are also fed as UTF-16LE with the mark, which must
// give the same tree or the same error.
#include "platform/posix/RegFileReader.h"
#include "platform/posix/RegFileWriter.h"
#include "platform/posix/Utf16.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

void Check(bool aCondition)
{
    if (!aCondition)
        std::abort();
}

// The file written for aBytes, or the error it was refused with (starting with '!').
std::string Outcome(std::string_view aBytes)
{
    try {
        return posix::WriteRegFile(*posix::ReadRegFile(aBytes, "fuzz.reg", "HKEY_CURRENT_USER"));
    } catch (const host::ERegistryException& e) {
        return std::string("!") + e.what();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string written = Outcome(bytes);
    if (written.front() != '!') {
        // Each section written stands for a line read; a text with a carriage return inside a
        // line is written as hex(1), six characters and a bit for each byte.
        Check(written.size() <= 8 * size + 64);
        Check(Outcome(written) == written);
    }
    if (posix::FindInvalidUtf8(bytes) == posix::TUtf16Decoded::npos && bytes.substr(0, 2) != "\xFF\xFE") {
        const std::string utf8 = bytes.substr(0, 3) == "\xEF\xBB\xBF" ? std::string(bytes.substr(3)) : std::string(bytes);
        Check(Outcome("\xFF\xFE" + posix::Utf8ToUtf16Le(utf8)) == written);
    }
    return 0;
}
