#include "platform/posix/TLauncher.h"

#include "platform/posix/CommandLine.h"
#include "platform/posix/ShellGio.h"
#include "rtl/Text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace posix {

namespace {

constexpr unsigned Started = 33;
constexpr unsigned NotFound = 2;

// An item a program reads from its own line. When it starts with '"' it is what the quotes
// hold: a doubled quote stands for one (that is how the package writes a quote in a path) and
// the first lone quote ends it, or the end of the line. Otherwise it is the text as it stands.
std::string Unquote(std::string_view aText)
{
    if (aText.empty() || aText.front() != '"')
        return std::string(aText);
    std::string item;
    ReadQuoted(aText, item);
    return item;
}

bool IsWindowsProgram(const std::string& aProgram, std::string_view aName)
{
    if (aProgram.find('/') != std::string::npos)
        return false;
    const std::size_t slash = aProgram.rfind('\\');
    const std::string_view base = std::string_view(aProgram).substr(slash == std::string::npos ? 0 : slash + 1);
    return rtl::AnsiSameText(base, aName) || rtl::AnsiSameText(base, std::string(aName) + ".exe");
}

std::string FileUri(const std::string& aPath)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (char c : std::filesystem::absolute(aPath).lexically_normal().string()) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            uri += c;
        } else {
            uri += '%';
            uri += Digits[byte >> 4];
            uri += Digits[byte & 15];
        }
    }
    return uri;
}

std::string FolderOf(const std::string& aPath)
{
    std::filesystem::path path = std::filesystem::absolute(aPath).lexically_normal();
    if (!path.has_filename())
        path = path.parent_path(); // "/a/b/" names the folder b itself
    return path.parent_path().string();
}

} // namespace

bool SessionBusKnown()
{
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ignored;
    return runtime && *runtime && std::filesystem::is_socket(std::filesystem::path(runtime) / "bus", ignored);
}

TLauncher::TLauncher(TProgramLookup aLookup, TBusProbe aSessionBus, TFileManagerProbe aFileManager)
    : FLookup(aLookup ? std::move(aLookup) : TProgramLookup(FindInPath)),
      FSessionBus(aSessionBus ? std::move(aSessionBus) : TBusProbe(SessionBusKnown)),
      FFileManager(aFileManager ? std::move(aFileManager) : TFileManagerProbe(DefaultFolderProgram))
{
}

// The desktop's file manager started so that it shows aItem selected, where it has a way to;
// an empty request otherwise. Asked only when no file manager answers on the bus.
TSpawnRequest TLauncher::SelectingFileManager(const std::string& aItem) const
{
    const std::string program = FFileManager();
    for (const char* selecting : {"nautilus", "dolphin", "caja"})
        if (program == selecting)
            return Request(program, {"--select", aItem}, {}, true);
    if (program == "nemo")
        return Request(program, {aItem}, {}, true);
    return {};
}

// The request for aName as FLookup finds it; its Program is empty when there is none.
TSpawnRequest TLauncher::Request(const std::string& aName, std::vector<std::string> aArguments,
                                 const std::string& aDirectory, bool aDesktopProgram) const
{
    aArguments.insert(aArguments.begin(), aName);
    return {FLookup(aName), std::move(aArguments), aDirectory, aDesktopProgram};
}

namespace {

// "a", "a or b", "a, b or c".
std::string Alternatives(const std::vector<std::string>& aNames)
{
    std::string text;
    for (std::size_t i = 0; i < aNames.size(); ++i)
        text += (i == 0 ? "" : i + 1 == aNames.size() ? " or " : ", ") + aNames[i];
    return text;
}

} // namespace

// Starts the first program found of aChain, each further one found as its fallback.
unsigned TLauncher::Start(std::vector<TSpawnRequest> aChain) const
{
    std::vector<std::string> tried;
    for (const TSpawnRequest& request : aChain)
        if (!request.Arguments.empty())
            tried.push_back(request.Arguments.front());
    std::erase_if(aChain, [](const TSpawnRequest& aRequest) { return aRequest.Program.empty(); });
    if (aChain.empty()) {
        FLastError = tried.size() == 1 ? tried.front() + " is not installed."
                                       : "None of " + Alternatives(tried) + " is installed.";
        return NotFound;
    }
    const int error = SpawnDetachedChain(aChain);
    if (error != 0)
        FLastError = aChain.front().Arguments.front() + " could not be started: " + std::strerror(error) + ".";
    return error == 0 ? Started : WindowsErrorOf(error);
}

unsigned TLauncher::WinExec(const std::string& aCommandLine, int /*aShowMode*/)
{
    FLastError.clear();
    const TProgramAndRest line = SplitProgram(aCommandLine);
    if (line.Program.empty()) {
        FLastError = "The command line names no program.";
        return NotFound;
    }
    if (IsWindowsProgram(line.Program, "explorer"))
        return Explorer(line.Rest);
    if (IsWindowsProgram(line.Program, "cmd"))
        return CommandPrompt(line.Rest);
    std::vector<std::string> arguments = ProgramArguments(aCommandLine);
    arguments.erase(arguments.begin());
    return Start({Request(line.Program, std::move(arguments), {}, false)});
}

// Explorer reads its own line as options separated by commas; the item of "/select," is all
// that follows the comma and the blanks after it, trailing blanks included (a Linux name may
// end in one), so a path with blanks needs no quotes.
unsigned TLauncher::Explorer(std::string_view aRest) const
{
    const std::string_view select = "/select,";
    if (rtl::StartsText(select, aRest)) {
        std::string_view after = aRest.substr(select.size());
        after.remove_prefix(std::min(after.find_first_not_of(" \t"), after.size()));
        const std::string item = Unquote(after);
        if (item.empty()) {
            FLastError = "No item was given to show.";
            return NotFound;
        }
        std::vector<TSpawnRequest> chain;
        if (FSessionBus()) {
            // Both wait for the file manager's reply, so that a call nobody answers ends in failure
            // and the folder is opened instead.
            const std::string uri = FileUri(item);
            TSpawnRequest call =
                Request("gdbus",
                        {"call", "--session", "--dest", "org.freedesktop.FileManager1", "--object-path",
                         "/org/freedesktop/FileManager1", "--method", "org.freedesktop.FileManager1.ShowItems",
                         "--timeout", "10", "['" + uri + "']", "''"},
                        {}, true);
            if (call.Program.empty())
                call = Request("dbus-send",
                               {"--session", "--print-reply", "--reply-timeout=10000", "--type=method_call",
                                "--dest=org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                "org.freedesktop.FileManager1.ShowItems", "array:string:" + uri, "string:"},
                               {}, true);
            chain.push_back(std::move(call));
        }
        chain.push_back(SelectingFileManager(item));
        chain.push_back(Request("xdg-open", {FolderOf(item)}, {}, true));
        return Start(std::move(chain));
    }
    // Explorer's other options come before the path; a Linux path also starts with '/', so
    // only the option words themselves are taken off.
    std::string_view rest = rtl::TrimBlanks(aRest);
    for (bool found = true; found;) {
        found = false;
        for (std::string_view option : {"/e,", "/n,", "/root,", "/separate,"}) {
            if (rtl::StartsText(option, rest)) {
                rest = rtl::TrimBlanks(rest.substr(option.size()));
                found = true;
            }
        }
    }
    std::string folder = Unquote(rest);
    if (folder.empty()) {
        const char* home = std::getenv("HOME");
        folder = home ? home : "/";
    }
    return Start({Request("xdg-open", {folder}, {}, true)});
}

// cmd reads "cd /d DIR" itself: DIR is the rest of the line, or what the quotes hold;
// backslashes are not escapes there.
unsigned TLauncher::CommandPrompt(std::string_view aRest) const
{
    std::string directory;
    std::string_view rest = rtl::TrimBlanks(aRest);
    if (rtl::TakeWord(rest, "/k") && (rtl::TakeWord(rest, "cd") || rtl::TakeWord(rest, "chdir"))) {
        rtl::TakeWord(rest, "/d");
        directory = Unquote(rest);
    }
    std::vector<std::string> known;
    for (const std::string& candidate : TerminalCandidates()) {
        TSpawnRequest terminal = Request(candidate, {}, directory, true);
        if (!terminal.Program.empty())
            return Start({std::move(terminal)});
        known.push_back(candidate);
    }
    const char* variable = std::getenv("TERMINAL");
    const bool named = variable && *variable;
    if (named)
        known.erase(known.begin());
    FLastError = std::string("No terminal was found: ") +
                 (named ? "$TERMINAL names \"" + std::string(variable) + "\", which is not installed"
                        : std::string("$TERMINAL is not set")) +
                 ", and none of " + Alternatives(known) + " is installed.";
    return NotFound;
}

} // namespace posix
