// kavrin-svn: the Subversion client the package starts on Linux, in place of the Windows
// client. It reads the same switches (Switches.h) and carries the command out:
//   - RabbitVCS's dialog when rabbitvcs is on $PATH: rabbitvcs update|commit|diff|log|checkout|
//     browser PATHS;
//   - else svn in the user's terminal, which runs this program again with --in-terminal;
//   - with --direct, svn right here, its output on standard output; the exit status is svn's.
// Exit status 2 means the switches were wrong: the message names what, and nothing was run.
#include "Process.h"
#include "Switches.h"
#include "Terminal.h"

#include "platform/posix/CommandLine.h"
#include "platform/posix/Spawn.h"

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace kavrinsvn {

namespace {

constexpr const char* Usage =
    "Usage: kavrin-svn [--direct | --in-terminal] /command:NAME /path:PATH[*PATH...] [/notempfile]\n"
    "                  [/logmsg:MESSAGE] [--url URL]\n"
    "       kavrin-svn [--direct | --in-terminal] /command:NAME --path PATH [--path PATH...] ...\n"
    "\n"
    "Carries out a Subversion command on the paths, as the package's Subversion menu asks:\n"
    "  update, commit, diff, log   on files and folders of a working copy\n"
    "  checkout                    into one folder, from the repository at URL\n"
    "  repobrowser                 lists the repository of the folder's working copy\n"
    "With RabbitVCS installed its dialog opens; else svn runs in a terminal, diff, log and the\n"
    "listing through $PAGER (else less), checkout asking for the URL.\n"
    "\n"
    "  /path:TEXT     absolute paths joined by '*'; a value in double quotes, a quote inside\n"
    "                 doubled, reads as the Windows client reads it. A name may hold '*': a '*'\n"
    "                 joins two paths only where '/' follows it, and only in a reading in which\n"
    "                 every path exists (or, for one that does not exist yet, its folder does).\n"
    "                 A reading whose paths all exist comes before one with a path still to be\n"
    "                 made. With two such readings, or none, nothing is run (exit status 2)\n"
    "  /logmsg:TEXT   the commit message, so that svn opens no editor\n"
    "  /notempfile    accepted and ignored\n"
    "  --direct       run svn here, output on standard output, no terminal, pager or dialog;\n"
    "                 the exit status is svn's\n"
    "  --in-terminal  what runs inside the terminal; waits for Enter before it ends\n"
    "  --url URL      the repository checkout takes from (needed with --direct)\n"
    "  --path PATH    one absolute path, taken whole, in place of /path:; may be repeated\n"
    "  --help         this text\n"
    "Exit status 2: the switches were wrong, or the paths could not be read, and nothing was run.\n";

// svn reads the text after a target's last '@' as a revision; an '@' of our own at the end
// keeps a name with '@' in it whole. "svn diff" and checkout's folder take no revision.
std::string Target(const std::string& aPath)
{
    return aPath + "@";
}

TArguments Svn(std::initializer_list<std::string> aArguments)
{
    TArguments command{"svn"};
    command.insert(command.end(), aArguments);
    return command;
}

// The pager $PAGER names, its words separated by blanks, else less.
TArguments Pager()
{
    TArguments pager;
    if (const char* variable = std::getenv("PAGER")) {
        std::string word;
        for (const char* c = variable;; ++c) {
            if (*c == '\0' || *c == ' ' || *c == '\t') {
                if (!word.empty())
                    pager.push_back(std::move(word));
                word.clear();
                if (*c == '\0')
                    break;
            } else {
                word += *c;
            }
        }
    }
    if (pager.empty() || posix::FindInPath(pager.front()).empty())
        pager = {"less"};
    return pager;
}

// Runs the commands whose output is to be read, through the pager in a terminal.
int Show(const std::vector<TArguments>& aCommands, TMode aMode)
{
    return RunPaged(aCommands, aMode == TMode::InTerminal ? Pager() : TArguments{});
}

std::optional<std::string> AskForUrl(const std::string& aFolder)
{
    std::cout << "Check out into " << aFolder << "\nRepository URL: " << std::flush;
    std::string url;
    if (!std::getline(std::cin, url))
        return std::nullopt;
    const std::size_t first = url.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::nullopt;
    return url.substr(first, url.find_last_not_of(" \t\r") + 1 - first);
}

// svn here: --direct or inside the terminal.
int CarryOut(const TRequest& aRequest)
{
    const std::vector<std::string>& paths = aRequest.Paths;
    switch (aRequest.Command) {
    case TCommand::Update:
    case TCommand::Commit: {
        TArguments command{"svn", CommandName(aRequest.Command)};
        if (aRequest.Command == TCommand::Commit && aRequest.LogMessage) {
            command.emplace_back("-m");
            command.push_back(*aRequest.LogMessage);
        }
        command.emplace_back("--");
        for (const std::string& path : paths)
            command.push_back(Target(path));
        return Run(command);
    }
    case TCommand::Diff: {
        TArguments command = Svn({"diff", "--"});
        command.insert(command.end(), paths.begin(), paths.end());
        return Show({command}, aRequest.Mode);
    }
    case TCommand::Log: {
        // svn logs one working-copy path at a time.
        std::vector<TArguments> commands;
        for (const std::string& path : paths)
            commands.push_back(Svn({"log", "--", Target(path)}));
        return Show(commands, aRequest.Mode);
    }
    case TCommand::Checkout: {
        std::optional<std::string> url = aRequest.Url;
        if (!url)
            url = AskForUrl(paths.front());
        if (!url) {
            std::cerr << "kavrin-svn: no repository URL given; nothing checked out\n";
            return 2;
        }
        return Run(Svn({"checkout", "--", *url, paths.front()}));
    }
    case TCommand::RepoBrowser: {
        int result = 0;
        std::vector<TArguments> listings;
        for (const std::string& path : paths) {
            const TCaptured info = Capture(Svn({"info", "--show-item", "url", "--", Target(path)}));
            std::string url = info.Output.substr(0, info.Output.find_first_of("\r\n"));
            if (info.Status != 0 || url.empty()) {
                if (result == 0)
                    result = info.Status != 0 ? info.Status : 1;
                continue;
            }
            listings.push_back(Svn({"list", "-v", "--", Target(url)}));
        }
        const int listed = listings.empty() ? 0 : Show(listings, aRequest.Mode);
        return result != 0 ? result : listed;
    }
    }
    return 2;
}

// Inside the terminal the window stays until the user has read it; a pager that was read to
// its end after svn succeeded needs no second look.
int CarryOutInTerminal(const TRequest& aRequest)
{
    int status = 0;
    try {
        status = CarryOut(aRequest);
    } catch (const EStartError& error) {
        std::cerr << "kavrin-svn: " << error.what() << "\n";
        status = 1;
    }
    const bool paged = aRequest.Command == TCommand::Diff || aRequest.Command == TCommand::Log ||
                       aRequest.Command == TCommand::RepoBrowser;
    if (status != 0 || !paged) {
        if (status == 0)
            std::cout << "\nsvn " << CommandName(aRequest.Command) << " done.";
        else
            std::cout << "\nsvn " << CommandName(aRequest.Command) << " ended with status " << status << ".";
        std::cout << " Press Enter to close this window." << std::flush;
        std::string ignored;
        std::getline(std::cin, ignored);
    }
    return status;
}

// The argument vector that runs this request again inside a terminal. Each path goes whole in
// an argument of its own (--path), as it was read here: the terminal does not read the list
// again, so a name that holds '*' cannot come apart there.
TArguments InTerminalCommand(const TRequest& aRequest)
{
    std::error_code error;
    std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
    if (self.empty())
        self = "kavrin-svn";
    TArguments command{self, "--in-terminal", std::string("/command:") + CommandName(aRequest.Command)};
    for (const std::string& path : aRequest.Paths) {
        command.emplace_back("--path");
        command.push_back(path);
    }
    if (aRequest.LogMessage)
        command.push_back("/logmsg:" + posix::QuoteClientValue(*aRequest.LogMessage));
    if (aRequest.Url) {
        command.emplace_back("--url");
        command.push_back(*aRequest.Url);
    }
    return command;
}

// Without --direct: RabbitVCS's dialog, else a terminal running svn. Neither returns on
// success: this process becomes the program. Every path is absolute, so RabbitVCS cannot take
// one for an option.
int HandToDesktop(const TRequest& aRequest)
{
    if (const std::string rabbit = posix::FindInPath("rabbitvcs"); !rabbit.empty()) {
        const char* verb = aRequest.Command == TCommand::RepoBrowser ? "browser" : CommandName(aRequest.Command);
        TArguments command{"rabbitvcs", verb};
        command.insert(command.end(), aRequest.Paths.begin(), aRequest.Paths.end());
        Become(rabbit, command);
    }
    if (const auto terminal = FindTerminal(InTerminalCommand(aRequest)))
        Become(terminal->Program, terminal->Arguments);
    std::cerr << "kavrin-svn: neither RabbitVCS (rabbitvcs) nor a terminal to run svn in was found; install "
                 "rabbitvcs-cli, or a terminal, or set $TERMINAL\n";
    return 1;
}

} // namespace

} // namespace kavrinsvn

int main(int argc, char** argv)
{
    using namespace kavrinsvn;
    TRequest request;
    try {
        request = ParseSwitches(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    } catch (const ESwitchError& error) {
        std::cerr << "kavrin-svn: " << error.what() << "\nTry 'kavrin-svn --help'.\n";
        return 2;
    }
    if (request.Help) {
        std::cout << Usage;
        return 0;
    }
    try {
        switch (request.Mode) {
        case TMode::Desktop:
            return HandToDesktop(request);
        case TMode::InTerminal:
            return CarryOutInTerminal(request);
        case TMode::Direct:
            return CarryOut(request);
        }
    } catch (const EStartError& error) {
        std::cerr << "kavrin-svn: " << error.what() << "\n";
    }
    return 1;
}
