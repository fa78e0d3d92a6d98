// kavrin-filters: the named filters of the Kavrin window from the command line. It lists them,
// exports them as a .reg file the Windows registry editor reads, and imports such a file,
// replacing the stored filters in one save. The filters live in the current user's hive, the
// same file the package uses (KAVRIN_HKCU_FILE names another).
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
    "  list         shows each filter in order: its name, a tab, its masks\n"
    "  export FILE  writes the filters to FILE as a .reg file the Windows registry editor\n"
    "               reads (UTF-16LE)\n"
    "  import FILE  replaces the filters with those of FILE, a .reg file of that key holding\n"
    "               string values (UTF-16LE or UTF-8, \"Windows Registry Editor Version 5.00\"\n"
    "               or \"REGEDIT4\"). A file holding anything else, another key, a deletion or\n"
    "               another type of value, is refused whole and nothing changes.\n"
    "\n"
    "Exit status: 0 done, 2 bad usage or a refused file (nothing changed), 1 other failures.\n";

// The stored filters, in order; values that are not strings are no filters and are skipped.
TFilters StoredFilters(posix::TRegistryHives& aHives)
{
    TFilters filters;
    for (const std::string& name : aHives.GetValueNames(HKCU, FiltersKey)) {
        std::optional<host::TRegValue> value = aHives.ReadValue(HKCU, FiltersKey, name);
        if (value && value->Type == host::TRegDataType::rdString)
            filters.emplace_back(name, std::move(*value));
        else
            std::cerr << "kavrin-filters: skipped the value \"" << name << "\", which is not a string\n";
    }
    return filters;
}

int List()
{
    posix::TRegistryHives hives;
    for (const auto& [name, value] : StoredFilters(hives))
        std::cout << name << '\t' << value.Text << '\n';
    return ExitDone;
}

int Export(const std::string& aFile)
{
    posix::TRegistryHives hives;
    const TFilters filters = StoredFilters(hives);
    posix::ReplaceFileAtomically(aFile, kavrin_filters::FilterFileBytes(filters));
    std::cout << "Exported " << filters.size() << " filters to " << aFile << '\n';
    return ExitDone;
}

int Import(const std::string& aFile)
{
    const std::optional<std::string> bytes = posix::ReadWholeFile(aFile);
    if (!bytes)
        throw std::runtime_error("Cannot read " + aFile + ": there is no such file");
    const TFilters filters = kavrin_filters::ReadFilterFile(*bytes, aFile);
    posix::TRegistryHives hives;
    hives.ReplaceValues(HKCU, FiltersKey, filters);
    std::cout << "Imported " << filters.size() << " filters from " << aFile << '\n';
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
