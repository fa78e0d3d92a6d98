#pragma once
// The special folders a shell offers as tree roots. Their value names ("rfDesktop") are valid
// Root strings of the shell controls, told apart from folder paths by RootFolderFromName.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace shellctrls {

enum TRootFolder : std::uint8_t {
    rfDesktop,
    rfMyComputer,
    rfNetwork,
    rfRecycleBin,
    rfAppData,
    rfCommonDesktopDirectory,
    rfCommonPrograms,
    rfCommonStartMenu,
    rfCommonStartup,
    rfControlPanel,
    rfDesktopDirectory,
    rfFavorites,
    rfFonts,
    rfInternet,
    rfPersonal,
    rfPrinters,
    rfPrintHood,
    rfPrograms,
    rfRecent,
    rfSendTo,
    rfStartMenu,
    rfStartup,
    rfTemplates,
};

// Every value name, in the order of the enumeration.
std::span<const std::string_view> RootFolderNames();
std::string_view RootFolderName(TRootFolder aFolder);
// The value whose name equals aName without regard to case; none for anything else (a path, "").
std::optional<TRootFolder> RootFolderFromName(std::string_view aName);

} // namespace shellctrls
