// Feeds arbitrary bytes to the form-description reader. A refusal is the reader's error type;
// any other exception, a crash or a sanitizer report is a fault in the reader.
#include "vcl/DfmReader.h"
#include "vcl/EFormDescriptionError.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize)
{
    const std::string_view Text(reinterpret_cast<const char*>(aData), aSize);
    try {
        (void)vcl::ReadFormDescription(Text, "fuzz.dfm");
    } catch (const vcl::EFormDescriptionError&) {
    }
    return 0;
}
