#pragma once
// The workbench's own components that INTAServices hands to packages: the main menu (File,
// Edit, View, Project, Tools, Help), the action list every command of the workbench lives in,
// and the image list of their images. Packages add their own items and actions to them; what a
// package adds it owns, and it leaves the menu and the list when the package frees it.
#include "vcl/TActionList.h"
#include "vcl/TComponent.h"
#include "vcl/TImageList.h"
#include "vcl/TMenu.h"

#include <QIcon>
#include <QString>

#include <functional>
#include <memory>

namespace vcl {
class TAction;
class TMenuItem;
} // namespace vcl

namespace workbench {

class NativeServices {
public:
    enum TopMenu { FileMenu, EditMenu, ViewMenu, ProjectMenu, ToolsMenu, HelpMenu };

    NativeServices();
    ~NativeServices();

    vcl::TMainMenu& mainMenu() { return *m_mainMenu; }
    vcl::TActionList& actionList() { return *m_actionList; }
    vcl::TImageList& imageList() { return *m_imageList; }
    vcl::TMenuItem* topMenu(TopMenu menu) const;

    // A command of the workbench: an action in the action list (its image, when given, added to
    // the image list) and a menu item bound to it at the end of the top-level menu.
    vcl::TAction* addCommand(TopMenu menu, const QString& name, const QString& caption,
                             std::function<void()> execute, const QIcon& icon = {});
    // A separator at the end of the top-level menu.
    void addSeparator(TopMenu menu);

private:
    // Owns the workbench's components, which are destroyed with it.
    std::unique_ptr<vcl::TComponent> m_owner;
    vcl::TMainMenu* m_mainMenu;
    vcl::TActionList* m_actionList;
    vcl::TImageList* m_imageList;
};

} // namespace workbench
