#pragma once
// The icon of the workbench's windows: the icon theme's when the theme has one of that name
// (installed where the desktop looks for icons: XDG_DATA_DIRS and the user's data folder), else
// the theme's files installed in the program's own prefix (share/icons/hicolor beside its bin/),
// so that a tree installed elsewhere, such as an unpacked package or a prefix of its own, still
// shows its icon; else none (a build tree).
#include <QIcon>
#include <QString>

namespace workbench {

struct ApplicationIcon {
    QIcon icon;
    QString origin; // "theme", the hicolor folder the files came from, or empty for none

    static ApplicationIcon find(const QString& name, const QString& programFolder);
};

} // namespace workbench
