#include "Switches.h"

#include "PathList.h"

#include "platform/posix/CommandLine.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace kavrinsvn {

namespace {

struct TCommandName {
    TCommand Command;
    const char* Name;
};

constexpr TCommandName CommandNames[] = {
    {TCommand::Update, "update"}, {TCommand::Commit, "commit"},     {TCommand::Diff, "diff"},
    {TCommand::Checkout, "checkout"}, {TCommand::Log, "log"}, {TCommand::RepoBrowser, "repobrowser"},
};

char LowerAscii(char aChar)
{
    return aChar >= 'A' && aChar <= 'Z' ? static_cast<char>(aChar - 'A' + 'a') : aChar;
}

// Switch and command names compare in any ASCII case, as the Windows client reads them.
bool SameName(std::string_view aLeft, std::string_view aRight)
{
    return std::equal(aLeft.begin(), aLeft.end(), aRight.begin(), aRight.end(),
                      [](char a, char b) { return LowerAscii(a) == LowerAscii(b); });
}

// The value of aArgument when it is the switch "/NAME:value", unquoted.
std::optional<std::string> ValueOf(const std::string& aArgument, std::string_view aName)
{
    const std::size_t length = aName.size() + 2; // '/' before, ':' after
    if (aArgument.size() < length || aArgument[0] != '/' || aArgument[length - 1] != ':' ||
        !SameName(std::string_view(aArgument).substr(1, aName.size()), aName))
        return std::nullopt;
    return posix::UnquoteClientValue(std::string_view(aArgument).substr(length));
}

// Takes the value of a switch that may be given once.
void Store(std::optional<std::string>& aSlot, std::string aValue, const char* aSwitch)
{
    if (aSlot)
        throw ESwitchError(std::string(aSwitch) + " is given more than once");
    aSlot = std::move(aValue);
}

} // namespace

const char* CommandName(TCommand aCommand)
{
    for (const TCommandName& entry : CommandNames)
        if (entry.Command == aCommand)
            return entry.Name;
    return "";
}

TMode ModeOf(const std::vector<std::string>& aArguments)
{
    const auto given = [&](const char* aSwitch) {
        return std::find(aArguments.begin(), aArguments.end(), aSwitch) != aArguments.end();
    };
    return given("--direct") ? TMode::Direct : given("--in-terminal") ? TMode::InTerminal : TMode::Desktop;
}

TRequest ParseSwitches(const std::vector<std::string>& aArguments)
{
    TRequest request;
    std::optional<std::string> command;
    std::optional<std::string> pathText;
    std::vector<std::string> wholePaths; // --path
    bool direct = false;
    bool inTerminal = false;
    for (std::size_t i = 0; i < aArguments.size(); ++i) {
        const std::string& argument = aArguments[i];
        if (argument == "--help" || argument == "-h") {
            request.Help = true;
        } else if (argument == "--direct") {
            direct = true;
        } else if (argument == "--in-terminal") {
            inTerminal = true;
        } else if (argument == "--url") {
            if (i + 1 == aArguments.size() || aArguments[i + 1].empty())
                throw ESwitchError("--url needs the repository URL after it");
            Store(request.Url, aArguments[++i], "--url");
        } else if (argument == "--path") {
            if (i + 1 == aArguments.size() || aArguments[i + 1].empty())
                throw ESwitchError("--path needs a path after it");
            if (aArguments[i + 1].front() != '/')
                throw ESwitchError("--path '" + aArguments[i + 1] + "' is not an absolute path");
            wholePaths.push_back(aArguments[++i]);
        } else if (SameName(argument, "/notempfile")) {
            // The paths come on the command line; there is no file of paths to delete.
        } else if (auto value = ValueOf(argument, "command")) {
            Store(command, std::move(*value), "/command:");
        } else if (auto path = ValueOf(argument, "path")) {
            Store(pathText, std::move(*path), "/path:");
        } else if (auto message = ValueOf(argument, "logmsg")) {
            Store(request.LogMessage, std::move(*message), "/logmsg:");
        } else {
            throw ESwitchError("unknown switch '" + argument + "'");
        }
    }
    if (request.Help)
        return request;
    if (direct && inTerminal)
        throw ESwitchError("--direct and --in-terminal exclude each other");
    request.Mode = direct ? TMode::Direct : inTerminal ? TMode::InTerminal : TMode::Desktop;

    if (!command)
        throw ESwitchError("no command given: /command:NAME is needed (update, commit, diff, checkout, log, "
                           "repobrowser)");
    const auto known = std::find_if(std::begin(CommandNames), std::end(CommandNames),
                                    [&](const TCommandName& aEntry) { return SameName(*command, aEntry.Name); });
    if (known == std::end(CommandNames))
        throw ESwitchError("unknown command '" + *command +
                           "' (known: update, commit, diff, checkout, log, repobrowser)");
    request.Command = known->Command;

    if (pathText && !wholePaths.empty())
        throw ESwitchError("/path: and --path exclude each other");
    if (!wholePaths.empty()) {
        request.Paths = std::move(wholePaths);
    } else if (pathText && !pathText->empty()) {
        try {
            request.Paths = ReadPathList(*pathText);
        } catch (const EPathListError& error) {
            throw ESwitchError(error.what());
        }
    }
    if (request.Paths.empty())
        throw ESwitchError(std::string("no path given: /path:TEXT is needed for ") + known->Name);
    if (request.Command == TCommand::Checkout) {
        if (request.Paths.size() > 1)
            throw ESwitchError("checkout takes one folder, not " + std::to_string(request.Paths.size()));
        if (request.Mode == TMode::Direct && !request.Url)
            throw ESwitchError("checkout with --direct needs the repository URL: --url URL");
    }
    return request;
}

} // namespace kavrinsvn
