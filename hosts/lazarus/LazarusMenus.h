#pragma once
// The package's entries of the main menu, mirrored in the IDE's main menu. The model main menu
// (the native services') holds the IDE's top-level menus as placeholders, which the IDE has
// already; every item the package adds to it is made an IDE menu item in the same place (a
// top-level one counted from the end, so the Kavrin entry that goes before the last lands before
// Help), with its caption and its enabled, checked and visible state, and follows the item's
// changes, children and destruction. The IDE's click on a mirrored item clicks the item; opening
// a submenu first brings the actions up to date, as the workbench's menus do.
#include "KavrinLazarus.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace vcl {
class TComponent;
class TMainMenu;
class TMenuItem;
} // namespace vcl

namespace lazarus {

class LazarusMenus {
public:
    LazarusMenus(const TKavrinLazarusIDE& ide, vcl::TMainMenu& menu);
    ~LazarusMenus();
    LazarusMenus(const LazarusMenus&) = delete;
    LazarusMenus& operator=(const LazarusMenus&) = delete;

    // From the observer; false when the component is none of the main menu's items.
    bool changed(vcl::TComponent* component);
    bool childInserted(vcl::TComponent* parent, vcl::TComponent* child);
    bool childRemoved(vcl::TComponent* parent, vcl::TComponent* child);
    bool destroying(vcl::TComponent* component);

    // From the IDE, with the tag an item was mirrored with.
    void click(std::intptr_t tag);
    void opening(std::intptr_t tag);

    // The IDE item of a mirrored item, or none.
    void* handle(const vcl::TMenuItem* item) const;
    int mirroredCount() const { return static_cast<int>(m_handles.size()); }
    // Takes every mirrored item out of the IDE's menu.
    void clear();

private:
    bool isRoot(const vcl::TComponent* item) const;
    bool placeholder(const vcl::TMenuItem* item) const;
    void add(vcl::TMenuItem* item);
    void apply(vcl::TMenuItem* item);
    void remove(const vcl::TMenuItem* item, bool inIDE);
    vcl::TMenuItem* itemOf(std::intptr_t tag) const;

    const TKavrinLazarusIDE& m_ide;
    vcl::TMainMenu* m_menu;
    // The IDE's top-level menus as the model holds them when the package starts.
    std::unordered_map<const vcl::TMenuItem*, bool> m_placeholders;
    std::unordered_map<const vcl::TMenuItem*, void*> m_handles;
};

} // namespace lazarus
