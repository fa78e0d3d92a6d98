#include "LazarusMenus.h"

#include "vcl/TApplication.h"
#include "vcl/TMenu.h"
#include "vcl/TMenuItem.h"

#include <vector>

namespace lazarus {

LazarusMenus::LazarusMenus(const TKavrinLazarusIDE& ide, vcl::TMainMenu& menu) : m_ide(ide), m_menu(&menu)
{
    for (int i = 0; i < menu.Items()->Count(); ++i)
        m_placeholders[menu.Items()->Items(i)] = true;
}

LazarusMenus::~LazarusMenus()
{
    clear();
}

bool LazarusMenus::isRoot(const vcl::TComponent* item) const
{
    return m_menu && item == static_cast<const vcl::TComponent*>(m_menu->Items());
}

bool LazarusMenus::placeholder(const vcl::TMenuItem* item) const
{
    return m_placeholders.count(item) != 0;
}

void* LazarusMenus::handle(const vcl::TMenuItem* item) const
{
    const auto it = m_handles.find(item);
    return it == m_handles.end() ? nullptr : it->second;
}

vcl::TMenuItem* LazarusMenus::itemOf(std::intptr_t tag) const
{
    auto* item = reinterpret_cast<vcl::TMenuItem*>(tag);
    return m_handles.count(item) ? item : nullptr;
}

void LazarusMenus::add(vcl::TMenuItem* item)
{
    if (m_handles.count(item) || placeholder(item) || !m_ide.MenuAdd)
        return;
    vcl::TMenuItem* parent = item->Parent();
    void* parentHandle = nullptr;
    int index = 0;
    if (isRoot(parent)) {
        // Counted from the end: the IDE has top-level menus of its own the model does not know.
        index = parent->Count() - 1 - parent->IndexOf(item);
    } else {
        parentHandle = handle(parent);
        if (!parentHandle)
            return;
        // Among the mirrored siblings before it.
        for (int i = 0; i < parent->IndexOf(item); ++i)
            if (m_handles.count(parent->Items(i)))
                ++index;
    }
    void* created = m_ide.MenuAdd(parentHandle, index, item->Name().c_str(), item->Caption().c_str(),
                                  item->Count() > 0 ? 1 : 0, reinterpret_cast<std::intptr_t>(item));
    if (!created)
        return;
    m_handles[item] = created;
    for (int i = 0; i < item->Count(); ++i)
        add(item->Items(i));
    apply(item);
}

void LazarusMenus::apply(vcl::TMenuItem* item)
{
    const auto it = m_handles.find(item);
    if (it == m_handles.end() || !m_ide.MenuSet)
        return;
    m_ide.MenuSet(it->second, item->Caption().c_str(), item->Enabled() ? 1 : 0, item->Checked() ? 1 : 0,
                  item->Visible() ? 1 : 0);
}

void LazarusMenus::remove(const vcl::TMenuItem* item, bool inIDE)
{
    const auto it = m_handles.find(item);
    if (it == m_handles.end())
        return;
    void* gone = it->second;
    m_handles.erase(it);
    // The IDE frees a submenu's items with it: they are only forgotten here.
    std::vector<const vcl::TMenuItem*> children;
    for (const auto& [child, h] : m_handles)
        if (child != item && child->Parent() == item)
            children.push_back(child);
    for (const vcl::TMenuItem* child : children)
        remove(child, false);
    if (inIDE && m_ide.MenuRemove)
        m_ide.MenuRemove(gone);
}

void LazarusMenus::clear()
{
    while (!m_handles.empty()) {
        // Top-most first, so that each is taken out of the IDE once.
        const vcl::TMenuItem* top = m_handles.begin()->first;
        while (top->Parent() && m_handles.count(top->Parent()))
            top = top->Parent();
        remove(top, true);
    }
}

bool LazarusMenus::changed(vcl::TComponent* component)
{
    auto* item = dynamic_cast<vcl::TMenuItem*>(component);
    if (!item || !m_handles.count(item))
        return false;
    apply(item);
    return true;
}

bool LazarusMenus::childInserted(vcl::TComponent* parent, vcl::TComponent* child)
{
    auto* item = dynamic_cast<vcl::TMenuItem*>(child);
    auto* owner = dynamic_cast<vcl::TMenuItem*>(parent);
    if (!item || !owner || (!isRoot(owner) && !m_handles.count(owner)))
        return false;
    if (m_handles.count(owner) && m_ide.MenuAdd && owner->Count() == 1) {
        // A command that gets its first item becomes a submenu: made again as one.
        remove(owner, true);
        add(owner);
        return true;
    }
    add(item);
    return true;
}

bool LazarusMenus::childRemoved(vcl::TComponent* parent, vcl::TComponent* child)
{
    auto* item = dynamic_cast<vcl::TMenuItem*>(child);
    auto* owner = dynamic_cast<vcl::TMenuItem*>(parent);
    if (!item || !owner || (!isRoot(owner) && !m_handles.count(owner)))
        return false;
    remove(item, true);
    return true;
}

bool LazarusMenus::destroying(vcl::TComponent* component)
{
    // Only the address counts: the item's own parts are gone already.
    if (component == static_cast<vcl::TComponent*>(m_menu)) {
        clear();
        m_menu = nullptr;
        return true;
    }
    const auto* item = static_cast<const vcl::TMenuItem*>(static_cast<const void*>(component));
    for (const auto& [mirrored, h] : m_handles)
        if (static_cast<const void*>(mirrored) == static_cast<const void*>(component)) {
            remove(item, true);
            return true;
        }
    m_placeholders.erase(item);
    return false;
}

void LazarusMenus::click(std::intptr_t tag)
{
    if (vcl::TMenuItem* item = itemOf(tag))
        vcl::Application().DeliverEvent([item] { item->Click(); });
}

void LazarusMenus::opening(std::intptr_t tag)
{
    vcl::Application().Idle();
    // A parent item hears of its opening, as the class library's do.
    if (vcl::TMenuItem* item = itemOf(tag))
        vcl::Application().DeliverEvent([item] { vcl::RaiseEvent(item->OnClick, item); });
}

} // namespace lazarus
