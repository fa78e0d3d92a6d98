#include "shellctrls/TRootFolder.h"

#include "rtl/Text.h"

#include <array>

namespace shellctrls {

namespace {
constexpr std::array<std::string_view, 23> Names = {
    "rfDesktop",     "rfMyComputer",     "rfNetwork",      "rfRecycleBin",
    "rfAppData",     "rfCommonDesktopDirectory", "rfCommonPrograms", "rfCommonStartMenu",
    "rfCommonStartup", "rfControlPanel", "rfDesktopDirectory", "rfFavorites",
    "rfFonts",       "rfInternet",       "rfPersonal",     "rfPrinters",
    "rfPrintHood",   "rfPrograms",       "rfRecent",       "rfSendTo",
    "rfStartMenu",   "rfStartup",        "rfTemplates",
};
static_assert(Names.size() == rfTemplates + 1, "one name per value");
} // namespace

std::span<const std::string_view> RootFolderNames()
{
    return Names;
}

std::string_view RootFolderName(TRootFolder aFolder)
{
    return Names.at(aFolder);
}

std::optional<TRootFolder> RootFolderFromName(std::string_view aName)
{
    for (std::size_t i = 0; i < Names.size(); ++i)
        if (rtl::AnsiSameText(Names[i], aName))
            return static_cast<TRootFolder>(i);
    return std::nullopt;
}

} // namespace shellctrls
