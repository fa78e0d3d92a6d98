#include "platform/posix/TLauncher.h"

#include "platform/posix/CommandLine.h"
#include "rtl/Text.h"

#include <cstdlib>
#include <filesystem>

namespace posix {

namespace {

constexpr unsigned Started = 33;
constexpr unsigned NotFound = 2;

// The text without the double quotes around it, if it has them.
std::string_view Unquote(std::string_view aText)
{
    if (aText.size() >= 2 && aText.front() == '"' && aText.back() == '"')
        return aText.substr(1, aText.size() - 2);
    return aText;
}

bool IsWindowsProgram(const std::string& aProgram, std::string_view aName)
{
    if (aProgram.find('/') != std::string::npos)
        return false;
    const std::size_t slash = aProgram.rfind('\\');
    const std::string_view base = std::string_view(aProgram).substr(slash == std::string::npos ? 0 : slash + 1);
    return rtl::AnsiSameText(base, aName) || rtl::AnsiSameText(base, std::string(aName) + ".exe");
}

// Consumes aWord and the blanks after it when aText starts with it as a word of its own.
bool TakeWord(std::string_view& aText, std::string_view aWord)
{
    if (aText.size() < aWord.size() || !rtl::AnsiSameText(aText.substr(0, aWord.size()), aWord))
        return false;
    if (aText.size() > aWord.size() && !rtl::IsSpaceOrTab(aText[aWord.size()]))
        return false;
    aText = rtl::TrimBlanks(aText.substr(aWord.size()));
    return true;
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

TLauncher::TLauncher(TProgramLookup aLookup) : FLookup(aLookup ? std::move(aLookup) : TProgramLookup(FindInPath)) {}

unsigned TLauncher::Start(const std::string& aName, std::vector<std::string> aArguments, const std::string& aDirectory,
                          bool aDesktopProgram)
{
    const std::string program = FLookup(aName);
    if (program.empty())
        return NotFound;
    aArguments.insert(aArguments.begin(), aName);
    const int error = SpawnDetached({program, std::move(aArguments), aDirectory, aDesktopProgram});
    return error == 0 ? Started : WindowsErrorOf(error);
}

unsigned TLauncher::WinExec(const std::string& aCommandLine, int /*aShowMode*/)
{
    const TProgramAndRest line = SplitProgram(aCommandLine);
    if (line.Program.empty())
        return NotFound;
    if (IsWindowsProgram(line.Program, "explorer"))
        return Explorer(line.Rest);
    if (IsWindowsProgram(line.Program, "cmd"))
        return CommandPrompt(line.Rest);
    std::vector<std::string> arguments = SplitCommandLine(aCommandLine);
    arguments.erase(arguments.begin());
    return Start(line.Program, std::move(arguments), {}, false);
}

// Explorer reads its own line as options separated by commas; the item of "/select," is all
// that follows the comma, so a path with blanks needs no quotes.
unsigned TLauncher::Explorer(std::string_view aRest)
{
    std::string_view rest = rtl::TrimBlanks(aRest);
    const std::string_view select = "/select,";
    if (rest.size() >= select.size() && rtl::AnsiSameText(rest.substr(0, select.size()), select)) {
        const std::string item(Unquote(rtl::TrimBlanks(rest.substr(select.size()))));
        if (item.empty())
            return NotFound;
        const std::string uri = FileUri(item);
        if (!FLookup("gdbus").empty())
            return Start("gdbus",
                         {"call", "--session", "--dest", "org.freedesktop.FileManager1", "--object-path",
                          "/org/freedesktop/FileManager1", "--method", "org.freedesktop.FileManager1.ShowItems",
                          "['" + uri + "']", "''"},
                         {}, true);
        if (!FLookup("dbus-send").empty())
            return Start("dbus-send",
                         {"--session", "--type=method_call", "--dest=org.freedesktop.FileManager1",
                          "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1.ShowItems",
                          "array:string:" + uri, "string:"},
                         {}, true);
        return Start("xdg-open", {FolderOf(item)}, {}, true);
    }
    // Explorer's other options come before the path; a Linux path also starts with '/', so
    // only the option words themselves are taken off.
    for (bool found = true; found;) {
        found = false;
        for (std::string_view option : {"/e,", "/n,", "/root,", "/separate,"}) {
            if (rest.size() >= option.size() && rtl::AnsiSameText(rest.substr(0, option.size()), option)) {
                rest = rtl::TrimBlanks(rest.substr(option.size()));
                found = true;
            }
        }
    }
    std::string folder(Unquote(rest));
    if (folder.empty()) {
        const char* home = std::getenv("HOME");
        folder = home ? home : "/";
    }
    return Start("xdg-open", {folder}, {}, true);
}

// cmd reads "cd /d DIR" itself: DIR is the rest of the line, or what stands between the first
// two quotes; backslashes are not escapes there.
unsigned TLauncher::CommandPrompt(std::string_view aRest)
{
    std::string directory;
    std::string_view rest = rtl::TrimBlanks(aRest);
    if (TakeWord(rest, "/k") && (TakeWord(rest, "cd") || TakeWord(rest, "chdir"))) {
        TakeWord(rest, "/d");
        if (!rest.empty() && rest.front() == '"') {
            const std::size_t close = rest.find('"', 1);
            directory = std::string(rest.substr(1, close == std::string_view::npos ? close : close - 1));
        } else {
            directory = std::string(rest);
        }
    }
    std::vector<std::string> candidates = {"x-terminal-emulator"};
    if (const char* terminal = std::getenv("TERMINAL"); terminal && *terminal)
        candidates.emplace_back(terminal);
    for (const char* known : {"gnome-terminal", "konsole", "xfce4-terminal", "mate-terminal", "lxterminal", "kitty",
                              "alacritty", "foot", "xterm"})
        candidates.emplace_back(known);
    for (const std::string& candidate : candidates)
        if (!FLookup(candidate).empty())
            return Start(candidate, {}, directory, true);
    return NotFound;
}

} // namespace posix
