#pragma once
// The switches kavrin-svn reads, one argument each, in the form the package's command line
// gives them:
//   /command:NAME   update, commit, diff, checkout, log or repobrowser (any case)
//   /path:TEXT      the absolute paths, joined by '*' (PathList.h says how a '*' in a name is
//                   told from one that joins two); for checkout one folder
//   /notempfile     accepted and ignored: the paths always come on the command line
//   /logmsg:TEXT    the commit message, so that svn opens no editor
// A value that still begins with '"' (the Windows form typed into a shell with its quotes
// escaped) is unquoted by the client's rules first. Switches of our own:
//   --direct        run svn here, its output on standard output: no terminal, pager or GUI
//   --in-terminal   what runs inside the terminal: svn here, diff, log and the repository
//                   listing through the pager, checkout asking for the URL
//   --url URL       the repository checkout takes from (needed with --direct), or that
//                   repobrowser lists for a path in no working copy
//   --path PATH     one absolute path, taken whole; may be repeated, in place of /path: (the
//                   terminal's command gives the paths so, read once and never again)
//   --help
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kavrinsvn {

enum class TCommand { Update, Commit, Diff, Checkout, Log, RepoBrowser };

enum class TMode {
    Desktop,    // RabbitVCS when it is installed, else svn in a terminal
    Direct,     // --direct
    InTerminal, // --in-terminal
};

struct TRequest {
    TCommand Command = TCommand::Update;
    std::vector<std::string> Paths;
    TMode Mode = TMode::Desktop;
    std::optional<std::string> Url;
    std::optional<std::string> LogMessage;
    bool Help = false;
};

// A switch that cannot be carried out; the message names it.
class ESwitchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The request that aArguments (the arguments after the program name) make; throws
// ESwitchError for an unknown switch or command, a missing or repeated one, a /path: that
// reads as no list of paths or as more than one, or a checkout that lacks what it needs.
TRequest ParseSwitches(const std::vector<std::string>& aArguments);

// The mode aArguments ask for, read before the switches are checked, so that a run the IDE
// started shows even its wrong switches as such a run shows a failure.
TMode ModeOf(const std::vector<std::string>& aArguments);

// The name /command: takes for aCommand.
const char* CommandName(TCommand aCommand);

} // namespace kavrinsvn
