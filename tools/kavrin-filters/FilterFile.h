#pragma once
// The named filters of the Kavrin window as a .reg file: the one key
// [HKEY_CURRENT_USER\Software\KavrinDelphi2010\Filters] with a string value per filter (name =
// the filter's name, data = its masks), as the Windows registry editor exports and imports it.
//
// A filter file is outside input, shared between people: reading one takes string values of
// that key and nothing else. A file that names another key, deletes a key or a value, or holds a
// value of another type is refused whole, as is one that is damaged (see RegFileReader.h).
#include "host/IRegistry.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kavrin_filters {

inline constexpr std::string_view FiltersKey = "Software\\KavrinDelphi2010\\Filters";

using TFilters = std::vector<std::pair<std::string, host::TRegValue>>;

// A file refused: the message names the file and the line and tells why.
class ERefusedFile : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The bytes of the file holding aFilters (string values, in their order): UTF-16LE with its
// byte-order mark, "Windows Registry Editor Version 5.00", CR LF line ends, "\" and '"' escaped.
std::string FilterFileBytes(const TFilters& aFilters);

// The filters of a file in UTF-16LE with its mark or in UTF-8, headed "Windows Registry Editor
// Version 5.00" or "REGEDIT4", in their order; aFileName is for the messages. Throws
// ERefusedFile for a file that holds anything but the filters or cannot be read as a whole.
TFilters ReadFilterFile(std::string_view aBytes, const std::string& aFileName);

// aFilters as the hive keeps them: names compare without regard to case, so a name given again
// replaces the masks of the earlier filter, which keeps its place and its spelling.
TFilters MergedFilters(const TFilters& aFilters);

} // namespace kavrin_filters
