#include "Terminal.h"

#include "platform/posix/Spawn.h"

#include <cstdlib>
#include <string_view>

namespace kavrinsvn {

std::optional<TArguments> TerminalArguments(const std::string& aName, const TArguments& aCommand)
{
    const std::size_t slash = aName.rfind('/');
    const std::string_view base = std::string_view(aName).substr(slash == std::string::npos ? 0 : slash + 1);
    TArguments arguments{aName};
    if (base == "lxterminal")
        return std::nullopt;
    if (base == "gnome-terminal")
        arguments.emplace_back("--");
    else if (base == "xfce4-terminal" || base == "mate-terminal")
        arguments.emplace_back("-x");
    else if (base != "kitty" && base != "foot")
        arguments.emplace_back("-e");
    arguments.insert(arguments.end(), aCommand.begin(), aCommand.end());
    return arguments;
}

TKnownTerminals KnownTerminals()
{
    std::vector<std::string> candidates = posix::TerminalCandidates();
    // The list starts with $TERMINAL's value when it is set.
    if (const char* terminal = std::getenv("TERMINAL"); terminal && *terminal && !candidates.empty())
        candidates.erase(candidates.begin());
    TKnownTerminals known;
    for (std::string& name : candidates)
        (TerminalArguments(name, {}) ? known.Tried : known.PassedOver).push_back(std::move(name));
    return known;
}

std::optional<TTerminal> FindTerminal(const TArguments& aCommand)
{
    for (const std::string& candidate : posix::TerminalCandidates()) {
        std::string program = posix::FindInPath(candidate);
        if (program.empty())
            continue;
        if (auto arguments = TerminalArguments(candidate, aCommand))
            return TTerminal{std::move(program), std::move(*arguments)};
    }
    return std::nullopt;
}

} // namespace kavrinsvn
