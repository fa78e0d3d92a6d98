// kavrin-register: names the installed kavrin-svn as the Subversion client in the machine hive
// (HKEY_LOCAL_MACHINE\SOFTWARE\TortoiseSVN, value "ProcPath"), and takes that name out again.
// The Debian package's maintainer scripts run it at install and at removal. It changes that one
// value and nothing else (taking it out also deletes the keys it leaves empty, and a hive left
// without values): every change is the registry layer's read-modify-write under the hive's lock,
// ending in an atomic replace, so the other keys and values stay as they were.
#include "platform/posix/TRegistryHives.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

constexpr host::TRegRootKey HKLM = host::TRegRootKey::HKEY_LOCAL_MACHINE;
constexpr const char* ClientKey = "SOFTWARE\\TortoiseSVN";
constexpr const char* ClientValue = "ProcPath";

constexpr int ExitDone = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

constexpr const char* Usage =
    "Usage: kavrin-register --register CLIENT [--root DIR] [--hive FILE]\n"
    "       kavrin-register --unregister CLIENT [--root DIR] [--hive FILE]\n"
    "\n"
    "Names CLIENT, the absolute path of kavrin-svn, as the Subversion client of the Kavrin file\n"
    "browser in the machine hive (HKEY_LOCAL_MACHINE\\SOFTWARE\\TortoiseSVN, \"ProcPath\"), or takes\n"
    "that name out again. No other value of the hive changes.\n"
    "\n"
    "  --register    writes ProcPath = CLIENT, unless ProcPath names another program that exists\n"
    "                (an administrator's choice, kept as it is)\n"
    "  --unregister  deletes ProcPath when it names CLIENT, and the keys it leaves empty; a hive\n"
    "                left without any value is removed with its lock file\n"
    "  --root DIR    the root of the system the paths belong to (as dpkg's DPKG_ROOT): the hive\n"
    "                and the program ProcPath names are looked for under DIR\n"
    "  --hive FILE   the hive file (default: /etc/xdg/kavrin/registry/HKEY_LOCAL_MACHINE.reg, or\n"
    "                what KAVRIN_HKLM_FILE names)\n"
    "\n"
    "Exit status: 0 done (also when nothing needed changing), 2 bad usage, 1 other failures (the\n"
    "hive cannot be read or written; it is left as it was).\n";

struct TOptions {
    enum class TAction { None, Register, Unregister } Action = TAction::None;
    std::string Client;
    std::string Root;
    std::string Hive;
};

// The text of ProcPath when it is a string, none otherwise (missing, or of another type).
std::optional<std::string> RegisteredClient(posix::TRegistryHives& aHives)
{
    const std::optional<host::TRegValue> value = aHives.ReadValue(HKLM, ClientKey, ClientValue);
    if (!value || (value->Type != host::TRegDataType::rdString && value->Type != host::TRegDataType::rdExpandString))
        return std::nullopt;
    return value->Text;
}

// Whether aPath, an absolute path on the system under aRoot, is a program: a regular file with
// an execute bit.
bool IsProgram(const std::string& aRoot, const std::string& aPath)
{
    if (aPath.empty() || aPath.front() != '/')
        return false;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(aRoot + aPath, error);
    using std::filesystem::perms;
    return !error && std::filesystem::is_regular_file(status) &&
           (status.permissions() & (perms::owner_exec | perms::group_exec | perms::others_exec)) != perms::none;
}

int Register(const TOptions& aOptions)
{
    posix::TRegistryHives hives({}, aOptions.Hive);
    const std::optional<std::string> current = RegisteredClient(hives);
    if (current == aOptions.Client)
        return ExitDone;
    if (current && IsProgram(aOptions.Root, *current)) {
        std::cout << "kavrin-register: " << aOptions.Hive << " names " << *current
                  << " as the Subversion client already; left as it is\n";
        return ExitDone;
    }
    hives.CreateKey(HKLM, ClientKey);
    hives.WriteValue(HKLM, ClientKey, ClientValue, host::TRegValue::String(aOptions.Client));
    return ExitDone;
}

int Unregister(const TOptions& aOptions)
{
    posix::TRegistryHives hives({}, aOptions.Hive);
    if (RegisteredClient(hives) != aOptions.Client)
        return ExitDone;
    // Nothing of the registration stays: the client's key (and SOFTWARE) when that value was all
    // they held, and the hive with its lock file when nothing else is left in it.
    hives.DeleteValue(HKLM, ClientKey, ClientValue);
    hives.DeleteEmptyKeys(HKLM, ClientKey);
    hives.RemoveIfEmpty(HKLM);
    return ExitDone;
}

// The options, or none after telling what is wrong.
std::optional<TOptions> Parse(const std::vector<std::string_view>& aArguments)
{
    TOptions options;
    bool hiveGiven = false;
    for (std::size_t i = 0; i < aArguments.size(); ++i) {
        const std::string_view word = aArguments[i];
        const bool hasValue = i + 1 < aArguments.size();
        if ((word == "--register" || word == "--unregister") && hasValue && options.Action == TOptions::TAction::None) {
            options.Action = word == "--register" ? TOptions::TAction::Register : TOptions::TAction::Unregister;
            options.Client = aArguments[++i];
        } else if (word == "--root" && hasValue) {
            options.Root = aArguments[++i];
        } else if (word == "--hive" && hasValue) {
            options.Hive = aArguments[++i];
            hiveGiven = true;
        } else {
            std::cerr << "kavrin-register: unexpected " << (word.empty() ? "empty argument" : word) << "\n\n" << Usage;
            return std::nullopt;
        }
    }
    if (options.Action == TOptions::TAction::None) {
        std::cerr << Usage;
        return std::nullopt;
    }
    if (options.Client.empty() || options.Client.front() != '/') {
        std::cerr << "kavrin-register: the client must be an absolute path, not \"" << options.Client << "\"\n";
        return std::nullopt;
    }
    // "/" and "" are the running system; a trailing '/' would double the one paths start with.
    while (!options.Root.empty() && options.Root.back() == '/')
        options.Root.pop_back();
    if (!hiveGiven)
        options.Hive = options.Root + posix::TRegistryHives().HiveFile(HKLM);
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
        std::cout << Usage;
        return ExitDone;
    }
    const std::optional<TOptions> options = Parse(arguments);
    if (!options)
        return ExitUsage;
    try {
        return options->Action == TOptions::TAction::Register ? Register(*options) : Unregister(*options);
    } catch (const std::exception& e) {
        std::cerr << "kavrin-register: " << e.what() << '\n';
        return ExitFailed;
    }
}
