#pragma once
// Menus from the component model: a QAction for each menu item shown (its caption, hint, image
// from the menu's image list, enabled, checked, visible, default in bold; "-" a separator) and a
// QMenu for each item with sub-items, filled from the sub-items each time it opens, after the idle
// step has brought the actions up to date. A main menu's top-level items are kept in step on a
// menu bar; a popup menu is shown on demand. Choosing an item clicks it.
#include <QObject>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <string_view>
#include <map>
#include <unordered_map>
#include <utility>

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;
class QPoint;

namespace vcl {
class TComponent;
class TMainMenu;
class TMenu;
class TMenuItem;
class TPopupMenu;
} // namespace vcl

namespace workbench {

class MenuBuilder : public QObject {
    Q_OBJECT

public:
    MenuBuilder();
    ~MenuBuilder() override;

    void attachMenuBar(QMenuBar* bar, vcl::TMainMenu& menu);
    // Shows the popup at a global point and returns once it closed (and the chosen item ran).
    void popup(vcl::TPopupMenu& menu, const QPoint& globalPos);

    // The action of a shown item, or none.
    QAction* action(const vcl::TMenuItem* item) const;
    // The popup last built for a popup menu (the open one while it is shown).
    QMenu* lastPopup() const { return m_lastPopup; }

    // From the renderer; false when the component is not a menu or item shown here.
    bool changed(vcl::TComponent* component, std::string_view property);
    bool childInserted(vcl::TComponent* parent, vcl::TComponent* child);
    bool childRemoved(vcl::TComponent* parent, vcl::TComponent* child);
    void destroying(vcl::TComponent* component);

private:
    struct Entry {
        QAction* action = nullptr;
        QMenu* submenu = nullptr;
        const vcl::TMenu* menu = nullptr;
    };

    Entry& ensure(vcl::TMenuItem* item, const vcl::TMenu* menu);
    void apply(vcl::TMenuItem* item, Entry& entry);
    // The group that draws the radio items of one group index under one parent as such.
    QActionGroup* radioGroup(const vcl::TMenuItem* parent, int groupIndex);
    void fill(QMenu* qmenu, vcl::TMenuItem* parent, const vcl::TMenu* menu);
    void rebuildBar();
    void forget(const vcl::TComponent* item);
    void refreshImages(const vcl::TMenu* menu);

    // Keyed by the component, so that an item being destroyed is found by its address alone.
    std::unordered_map<const vcl::TComponent*, Entry> m_entries;
    std::map<std::pair<const vcl::TMenuItem*, int>, QActionGroup*> m_radioGroups;
    QPointer<QMenuBar> m_bar;
    vcl::TMainMenu* m_mainMenu = nullptr;
    QPointer<QMenu> m_lastPopup;
};

} // namespace workbench
