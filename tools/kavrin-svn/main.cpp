// kavrin-svn: the Subversion client the package starts on Linux, in place of the Windows
// client. It reads the same switches (Switches.h) and carries the command out:
//   - RabbitVCS's dialog when rabbitvcs is on $PATH: rabbitvcs update|commit|diff|log|checkout|
//     browser PATHS;
//   - else svn in the user's terminal, which runs this program again with --in-terminal;
//   - with --direct, svn right here, its output on standard output; the exit status is svn's.
// A failure goes to standard error, and in a run the package started (neither --direct nor
// --in-terminal) also to a window when there is a display (FailureWindow.h): the IDE shows no
// program's standard error, so a Subversion command that fails would otherwise do nothing
// visible. Exit status 2 means the switches were wrong or a needed repository URL was not
// given: the message names what, and nothing was run.
#include "FailureWindow.h"
#include "Process.h"
#include "Switches.h"
#include "Terminal.h"

#include "platform/posix/CommandLine.h"
#include "platform/posix/Spawn.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace kavrinsvn {

namespace {

// aText in lines of at most 94 columns, the first beginning with aFirst, the others with as
// many blanks; words are separated by single blanks.
std::string Wrapped(const std::string& aFirst, const std::string& aText)
{
    std::string text = aFirst;
    std::size_t line = 0; // where the current line begins
    for (std::size_t start = 0; start < aText.size();) {
        const std::size_t end = std::min(aText.find(' ', start), aText.size());
        const std::string word = aText.substr(start, end - start);
        start = end + 1;
        if (text.size() - line + 1 + word.size() > 94) {
            text += "\n";
            line = text.size();
            text += std::string(aFirst.size(), ' ');
        } else if (text.size() - line > aFirst.size()) {
            text += ' ';
        }
        text += word;
    }
    return text + "\n";
}

// The names joined by ", " and, before the last, aLast.
std::string Listed(const std::vector<std::string>& aNames, const char* aLast)
{
    std::string list;
    for (std::size_t i = 0; i < aNames.size(); ++i)
        list += (i == 0 ? "" : i + 1 == aNames.size() ? aLast : ", ") + aNames[i];
    return list;
}

// The terminals looked for, in their order, and those passed over.
std::string TerminalList()
{
    const TKnownTerminals known = KnownTerminals();
    std::string list = "the first found of $TERMINAL, " + Listed(known.Tried, " or ");
    if (!known.PassedOver.empty())
        list += " (" + Listed(known.PassedOver, " and ") +
                (known.PassedOver.size() == 1 ? " cannot take a command whole and is passed over)"
                                              : " cannot take a command whole and are passed over)");
    return list;
}

std::string UsageText()
{
    return "Usage: kavrin-svn [--direct | --in-terminal] /command:NAME /path:PATH[*PATH...] [/notempfile]\n"
           "                  [/logmsg:MESSAGE] [--url URL]\n"
           "       kavrin-svn [--direct | --in-terminal] /command:NAME --path PATH [--path PATH...] ...\n"
           "\n"
           "Carries out a Subversion command on the paths, as the package's Subversion menu asks:\n"
           "  update, commit, diff, log   on files and folders of a working copy\n"
           "  checkout                    into one folder, from the repository at URL\n"
           "  repobrowser                 lists the repository of the folder's working copy; for a\n"
           "                              folder in no working copy, the repository at the URL\n"
           "                              asked for\n"
           "\n"
           "As the package starts it (no --direct, no --in-terminal), the first of these there is\n"
           "carries the command out:\n"
           "  1. RabbitVCS (rabbitvcs on $PATH): its dialog opens; its repository browser asks for the\n"
           "     URL when the folder is in no working copy\n" +
           Wrapped("  2. ", "svn in a terminal: " + TerminalList() +
                                "; diff, log and the listing read through $PAGER (else less); checkout, and "
                                "repobrowser for a folder in no working copy, ask for the URL; the terminal "
                                "stays open until Enter") +
           "  3. with neither, the command fails (exit status 1)\n"
           "A failure, wrong switches among them, is written to standard error and, when there is a\n"
           "display ($DISPLAY or $WAYLAND_DISPLAY), shown in a window that waits to be closed.\n"
           "With --direct svn runs right here instead, and only standard error tells of a failure.\n"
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
           "  --url URL      the repository checkout takes from (needed with --direct), or that\n"
           "                 repobrowser lists for a folder in no working copy (with --direct, in\n"
           "                 place of asking)\n"
           "  --path PATH    one absolute path, taken whole, in place of /path:; may be repeated\n"
           "  --help         this text\n"
           "Exit status 2: the switches were wrong, the paths could not be read, or a repository URL\n"
           "was needed and not given; nothing was run.\n";
}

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

// Asks on the terminal for a repository URL, under aHeading; none when the answer is blank or
// the input ends.
std::optional<std::string> AskForUrl(const std::string& aHeading)
{
    std::cout << aHeading << "\nRepository URL: " << std::flush;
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
            url = AskForUrl("Check out into " + paths.front());
        if (!url) {
            std::cerr << "kavrin-svn: no repository URL given; nothing checked out\n";
            return 2;
        }
        return Run(Svn({"checkout", "--", *url, paths.front()}));
    }
    case TCommand::RepoBrowser: {
        // The repository of each path's working copy; for a path in none, the one --url names,
        // else, in the terminal, the one the user gives. svn's complaint about such a path is
        // shown only when there is nothing to take in its place.
        const bool ask = aRequest.Mode == TMode::InTerminal && !aRequest.Url;
        const bool quiet = ask || aRequest.Url;
        int result = 0;
        std::vector<TArguments> listings;
        for (const std::string& path : paths) {
            const TCaptured info = Capture(Svn({"info", "--show-item", "url", "--", Target(path)}), quiet);
            std::optional<std::string> url = info.Output.substr(0, info.Output.find_first_of("\r\n"));
            if (info.Status != 0 || url->empty())
                url = ask ? AskForUrl(path + " is in no working copy; the repository to browse:") : aRequest.Url;
            if (!url) {
                std::cerr << "kavrin-svn: no repository URL for " << path
                          << (ask ? " given; nothing listed\n" : "; --url URL names the repository to list\n");
                result = 2;
                continue;
            }
            listings.push_back(Svn({"list", "-v", "--", Target(*url)}));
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
    throw EStartError("neither RabbitVCS (rabbitvcs) nor a terminal to run svn in was found; install "
                      "rabbitvcs-cli, or a terminal, or set $TERMINAL");
}

// A failure: a line on standard error, and in the runs the package starts, whose standard error
// nobody reads, a window too when there is a display to show it on. Answers aStatus.
int Fail(TMode aMode, const std::string& aMessage, int aStatus, const char* aHint = "")
{
    std::cerr << "kavrin-svn: " << aMessage << "\n" << aHint << std::flush;
    if (aMode == TMode::Desktop && HasDisplay())
        ShowFailureWindow(aMessage, aStatus);
    return aStatus;
}

} // namespace

} // namespace kavrinsvn

int main(int argc, char** argv)
{
    using namespace kavrinsvn;
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    TRequest request;
    try {
        request = ParseSwitches(arguments);
    } catch (const ESwitchError& error) {
        return Fail(ModeOf(arguments), error.what(), 2, "Try 'kavrin-svn --help'.\n");
    }
    if (request.Help) {
        std::cout << UsageText();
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
        return Fail(request.Mode, error.what(), 1);
    }
    return 1;
}
