// kavrin-filters: the named filters of the Kavrin window from the command line. It lists them,
// exports them as a .reg file the Windows registry editor reads, and imports such a file,
// replacing the stored filters in one save. The filters live in the current user's hive, the
// same file the package uses (KAVRIN_HKCU_FILE names another).
#include "EscapedText.h"
#include "FilterFile.h"

#include "platform/posix/FileUtil.h"
#include "platform/posix/TRegistryHives.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

using kavrin_filters::FiltersKey;
using kavrin_filters::TFilters;

constexpr host::TRegRootKey HKCU = host::TRegRootKey::HKEY_CURRENT_USER;

constexpr int ExitDone = 0;
constexpr int ExitFailed = 1;
constexpr int ExitRefused = 2; // bad usage or a refused file: nothing was changed

constexpr const char* Usage =
    "Usage: kavrin-filters list\n"
    "       kavrin-filters export FILE\n"
    "       kavrin-filters import FILE\n"
    "       kavrin-filters --help\n"
    "\n"
    "The named filters of the Kavrin file browser, kept in the current user's registry hive\n"
    "under HKEY_CURRENT_USER\\Software\\KavrinDelphi2010\\Filters (KAVRIN_HKCU_FILE names\n"
    "another hive file).\n"
    "\n"
    "  list         shows each filter in order: its name, a tab, its masks. Control\n"
    "               characters are not sent to the terminal but shown as escapes (\\t, \\n,\n"
    "               \\r, \\e, the others as \\x07 or \\u009b), and a backslash as \\\\\n"
    "  export FILE  writes the filters to FILE as a .reg file the Windows registry editor\n"
    "               reads (UTF-16LE)\n"
    "  import FILE  replaces the filters with those of FILE, a .reg file of that key holding\n"
    "               string values (UTF-16LE or UTF-8, \"Windows Registry Editor Version 5.00\"\n"
    "               or \"REGEDIT4\"). A file holding anything else, another key, a deletion or\n"
    "               another type of value, is refused whole and nothing changes. Names\n"
    "               compare without regard to case: an entry whose name came before replaces\n"
    "               that filter's masks. It tells how many filters it stored.\n"
    "\n"
    "Exit status: 0 done, 2 bad usage or a refused file (nothing changed), 1 other failures.\n";

// "1 filter", "2 filters".
std::string CountOf(std::size_t aCount, const char* aOne, const char* aMany)
{
    return std::to_string(aCount) + " " + (aCount == 1 ? aOne : aMany);
}

std::string Filters(std::size_t aCount)
{
    return CountOf(aCount, "filter", "filters");
}

// The stored filters, in order; values that are not strings are no filters and are skipped,
// and told of with aReportSkipped.
TFilters StoredFilters(posix::TRegistryHives& aHives, bool aReportSkipped = true)
{
    TFilters filters;
    for (const std::string& name : aHives.GetValueNames(HKCU, FiltersKey)) {
        std::optional<host::TRegValue> value = aHives.ReadValue(HKCU, FiltersKey, name);
        if (value && value->Type == host::TRegDataType::rdString)
            filters.emplace_back(name, std::move(*value));
        else if (aReportSkipped)
            std::cerr << "kavrin-filters: skipped the value \"" << kavrin_filters::EscapedText(name)
                      << "\", which is not a string\n";
    }
    return filters;
}

int List()
{
    posix::TRegistryHives hives;
    for (const auto& [name, value] : StoredFilters(hives))
        std::cout << kavrin_filters::EscapedText(name) << '\t' << kavrin_filters::EscapedText(value.Text) << '\n';
    return ExitDone;
}

int Export(const std::string& aFile)
{
    posix::TRegistryHives hives;
    const TFilters filters = StoredFilters(hives);
    posix::ReplaceFileAtomically(aFile, kavrin_filters::FilterFileBytes(filters));
    std::cout << "Exported " << Filters(filters.size()) << " to " << aFile << '\n';
    return ExitDone;
}

int Import(const std::string& aFile)
{
    const std::optional<std::string> bytes = posix::ReadWholeFile(aFile);
    if (!bytes)
        throw std::runtime_error("Cannot read " + aFile + ": there is no such file");
    const TFilters entries = kavrin_filters::ReadFilterFile(*bytes, aFile);
    // What the hive will hold, so that the count told is of the filters stored.
    const TFilters filters = kavrin_filters::MergedFilters(entries);
    posix::TRegistryHives hives;
    const std::size_t replaced = StoredFilters(hives, false).size();
    hives.ReplaceValues(HKCU, FiltersKey, filters);
    std::cout << "Imported " << Filters(filters.size()) << " from " << aFile;
    if (replaced > 0)
        std::cout << ", replacing the " << Filters(replaced) << " stored before";
    std::cout << '\n';
    if (entries.size() != filters.size())
        std::cout << aFile << " gives " << CountOf(entries.size(), "entry", "entries") << " for "
                  << Filters(filters.size())
                  << ": an entry whose name came before (without regard to case) replaced that filter's masks\n";
    return ExitDone;
}

int Run(const std::vector<std::string_view>& aArguments)
{
    const std::string_view command = aArguments.empty() ? std::string_view() : aArguments[0];
    if (aArguments.size() == 1 && (command == "--help" || command == "-h")) {
        std::cout << Usage;
        return ExitDone;
    }
    if (aArguments.size() == 1 && command == "list")
        return List();
    if (aArguments.size() == 2 && command == "export")
        return Export(std::string(aArguments[1]));
    if (aArguments.size() == 2 && command == "import")
        return Import(std::string(aArguments[1]));
    std::cerr << Usage;
    return ExitRefused;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return Run(std::vector<std::string_view>(argv + 1, argv + argc));
    } catch (const kavrin_filters::ERefusedFile& e) {
        std::cerr << "kavrin-filters: " << e.what() << "\nNothing was changed.\n";
        return ExitRefused;
    } catch (const std::exception& e) {
        std::cerr << "kavrin-filters: " << e.what() << '\n';
        return ExitFailed;
    }
}
