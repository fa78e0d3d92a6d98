#include "platform/posix/ShellPlaces.h"

#include <cstdlib>
#include <fstream>
#include <string_view>

namespace posix {

namespace {

std::string Env(const char* aName)
{
    const char* value = std::getenv(aName);
    return value ? std::string(value) : std::string();
}

// One value of user-dirs.dirs: "$HOME/Name", "$HOME" or an absolute path, in double quotes.
// Anything else is not a place the file may name, and is ignored.
std::string UserDirValue(std::string_view aValue, const std::string& aHome)
{
    if (aValue.size() < 2 || aValue.front() != '"' || aValue.back() != '"')
        return {};
    std::string text;
    for (std::size_t i = 1; i + 1 < aValue.size(); ++i) {
        if (aValue[i] == '\\' && i + 2 < aValue.size())
            ++i;
        text += aValue[i];
    }
    constexpr std::string_view home = "$HOME";
    if (text.compare(0, home.size(), home) == 0 && (text.size() == home.size() || text[home.size()] == '/'))
        text = aHome + text.substr(home.size());
    if (text.empty() || text.front() != '/')
        return {};
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

} // namespace

TShellPlaces ReadShellPlaces(const std::string& aHome, const std::string& aConfigHome, const std::string& aDataHome)
{
    TShellPlaces places;
    if (aHome.empty())
        return places;
    places.Home = aHome;
    // The base directories count only when absolute, as the XDG conventions say.
    const auto absolute = [](const std::string& aPath) { return !aPath.empty() && aPath.front() == '/'; };
    places.ConfigHome = absolute(aConfigHome) ? aConfigHome : aHome + "/.config";
    places.DataHome = absolute(aDataHome) ? aDataHome : aHome + "/.local/share";
    places.Desktop = aHome + "/Desktop";
    places.Documents = aHome + "/Documents";
    places.Templates = aHome + "/Templates";

    std::ifstream file(places.ConfigHome + "/user-dirs.dirs");
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t equals = line.find('=');
        if (line.empty() || line.front() == '#' || equals == std::string::npos)
            continue;
        const std::string_view key = std::string_view(line).substr(0, equals);
        const std::string value = UserDirValue(std::string_view(line).substr(equals + 1), aHome);
        if (value.empty())
            continue;
        if (key == "XDG_DESKTOP_DIR")
            places.Desktop = value;
        else if (key == "XDG_DOCUMENTS_DIR")
            places.Documents = value;
        else if (key == "XDG_TEMPLATES_DIR")
            places.Templates = value;
    }
    return places;
}

TShellPlaces ShellPlacesFromEnvironment()
{
    return ReadShellPlaces(Env("HOME"), Env("XDG_CONFIG_HOME"), Env("XDG_DATA_HOME"));
}

} // namespace posix
