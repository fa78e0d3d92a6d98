#pragma once
// The user's places as the XDG conventions name them: the home folder, the configuration and
// data folders, and the desktop, documents and templates folders of user-dirs.dirs. The shell
// namespace maps the special root folders onto them.
#include <string>

namespace posix {

struct TShellPlaces {
    std::string Home;       // $HOME; empty when unknown, and then every place below is empty
    std::string ConfigHome; // $XDG_CONFIG_HOME, else ~/.config
    std::string DataHome;   // $XDG_DATA_HOME, else ~/.local/share
    std::string Desktop;    // XDG_DESKTOP_DIR of user-dirs.dirs, else ~/Desktop
    std::string Documents;  // XDG_DOCUMENTS_DIR, else ~/Documents
    std::string Templates;  // XDG_TEMPLATES_DIR, else ~/Templates
};

// The places for a home folder, reading aConfigHome/user-dirs.dirs (a missing file or entry
// gives the default). An empty or relative aConfigHome or aDataHome takes its default under aHome.
TShellPlaces ReadShellPlaces(const std::string& aHome, const std::string& aConfigHome = {},
                             const std::string& aDataHome = {});
// The places of this process's user, from HOME, XDG_CONFIG_HOME and XDG_DATA_HOME.
TShellPlaces ShellPlacesFromEnvironment();

} // namespace posix
