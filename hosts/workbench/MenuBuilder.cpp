#include "MenuBuilder.h"

#include "Images.h"
#include "vcl/TAction.h"
#include "vcl/TApplication.h"
#include "vcl/TMenu.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPopupMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

namespace workbench {

MenuBuilder::MenuBuilder() = default;

MenuBuilder::~MenuBuilder()
{
    for (auto& entry : m_entries) {
        delete entry.second.submenu;
        delete entry.second.action;
    }
}

QAction* MenuBuilder::action(const vcl::TMenuItem* item) const
{
    const auto it = m_entries.find(item);
    return it == m_entries.end() ? nullptr : it->second.action;
}

MenuBuilder::Entry& MenuBuilder::ensure(vcl::TMenuItem* item, const vcl::TMenu* menu)
{
    Entry& entry = m_entries[item];
    entry.menu = menu;
    if (!entry.action) {
        entry.action = new QAction(this);
        entry.action->setObjectName(QString::fromStdString(item->Name()));
        connect(entry.action, &QAction::triggered, this, [this, item] {
            vcl::Application().DeliverEvent([item] { item->Click(); });
            // A click may have freed the item; what is left shows the model's check mark.
            const auto it = m_entries.find(item);
            if (it != m_entries.end())
                it->second.action->setChecked(item->Checked());
        });
    }
    apply(item, entry);
    return entry;
}

QActionGroup* MenuBuilder::radioGroup(const vcl::TMenuItem* parent, int groupIndex)
{
    QActionGroup*& group = m_radioGroups[{parent, groupIndex}];
    if (!group) {
        group = new QActionGroup(this);
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    }
    return group;
}

void MenuBuilder::apply(vcl::TMenuItem* item, Entry& entry)
{
    QAction* a = entry.action;
    a->setSeparator(item->IsLine());
    // A separator's caption "-" is no text to show.
    a->setText(item->IsLine() ? QString() : QString::fromStdString(item->Caption()));
    a->setStatusTip(QString::fromStdString(item->Hint()));
    a->setEnabled(item->Enabled());
    a->setVisible(item->Visible());
    a->setCheckable(item->Checked() || item->RadioItem() || item->AutoCheck());
    // Radio items of one group among siblings look like radio items; the model still decides
    // which one is checked.
    if (item->RadioItem() && !item->IsLine())
        a->setActionGroup(radioGroup(item->Parent(), item->GroupIndex()));
    else if (a->actionGroup())
        a->setActionGroup(nullptr);
    a->setChecked(item->Checked());
    QFont font = a->font();
    if (font.bold() != item->Default()) {
        font.setBold(item->Default());
        a->setFont(font);
    }
    a->setIcon(iconFromImageList(entry.menu ? entry.menu->Images() : nullptr, item->ImageIndex()));
    a->setIconVisibleInMenu(true);
    if (item->Count() > 0 && !entry.submenu) {
        entry.submenu = new QMenu();
        entry.submenu->setObjectName(QString::fromStdString(item->Name()));
        QMenu* submenu = entry.submenu;
        const vcl::TMenu* menu = entry.menu;
        connect(submenu, &QMenu::aboutToShow, this, [this, item, submenu, menu] {
            vcl::Application().Idle();
            // A parent item hears of its opening, as the class library's do.
            vcl::Application().DeliverEvent([item] { vcl::RaiseEvent(item->OnClick, item); });
            if (m_entries.count(item))
                fill(submenu, item, menu);
        });
        a->setMenu(submenu);
        fill(submenu, item, menu);
    } else if (item->Count() == 0 && entry.submenu) {
        a->setMenu(nullptr);
        entry.submenu->deleteLater();
        entry.submenu = nullptr;
    }
}

void MenuBuilder::fill(QMenu* qmenu, vcl::TMenuItem* parent, const vcl::TMenu* menu)
{
    qmenu->clear();
    for (int i = 0; i < parent->Count(); ++i)
        qmenu->addAction(ensure(parent->Items(i), menu).action);
}

void MenuBuilder::attachMenuBar(QMenuBar* bar, vcl::TMainMenu& menu)
{
    m_bar = bar;
    m_mainMenu = &menu;
    rebuildBar();
}

void MenuBuilder::rebuildBar()
{
    if (!m_bar || !m_mainMenu)
        return;
    m_bar->clear();
    vcl::TMenuItem* root = m_mainMenu->Items();
    for (int i = 0; i < root->Count(); ++i)
        m_bar->addAction(ensure(root->Items(i), m_mainMenu).action);
}

void MenuBuilder::popup(vcl::TPopupMenu& menu, const QPoint& globalPos)
{
    vcl::Application().Idle();
    QMenu qmenu;
    qmenu.setObjectName(QString::fromStdString(menu.Name()));
    fill(&qmenu, menu.Items(), &menu);
    m_lastPopup = &qmenu;
    qmenu.exec(globalPos);
}

void MenuBuilder::forget(const vcl::TComponent* item)
{
    const auto it = m_entries.find(item);
    if (it == m_entries.end())
        return;
    delete it->second.submenu;
    delete it->second.action;
    m_entries.erase(it);
}

void MenuBuilder::refreshImages(const vcl::TMenu* menu)
{
    for (auto& entry : m_entries)
        if (entry.second.menu == menu || !menu)
            apply(static_cast<vcl::TMenuItem*>(const_cast<vcl::TComponent*>(entry.first)), entry.second);
}

bool MenuBuilder::changed(vcl::TComponent* component, std::string_view property)
{
    if (auto* item = dynamic_cast<vcl::TMenuItem*>(component)) {
        const auto it = m_entries.find(item);
        if (it != m_entries.end())
            apply(item, it->second);
        return true;
    }
    if (auto* menu = dynamic_cast<vcl::TMenu*>(component)) {
        if (property == "Images")
            refreshImages(menu);
        return true;
    }
    return false;
}

bool MenuBuilder::childInserted(vcl::TComponent* parent, vcl::TComponent* child)
{
    auto* item = dynamic_cast<vcl::TMenuItem*>(parent);
    if (!item)
        return false;
    if (m_mainMenu && item == m_mainMenu->Items()) {
        rebuildBar();
    } else if (const auto it = m_entries.find(item); it != m_entries.end()) {
        apply(item, it->second);
        if (it->second.submenu)
            fill(it->second.submenu, item, it->second.menu);
    }
    static_cast<void>(child);
    return true;
}

bool MenuBuilder::childRemoved(vcl::TComponent* parent, vcl::TComponent* child)
{
    auto* item = dynamic_cast<vcl::TMenuItem*>(parent);
    if (!item)
        return false;
    if (m_mainMenu && item == m_mainMenu->Items()) {
        rebuildBar();
    } else if (const auto it = m_entries.find(item); it != m_entries.end()) {
        if (const auto c = m_entries.find(child); c != m_entries.end() && it->second.submenu)
            it->second.submenu->removeAction(c->second.action);
        apply(item, it->second);
    }
    return true;
}

void MenuBuilder::destroying(vcl::TComponent* component)
{
    // Only the address counts: the component's own parts are gone already.
    forget(component);
    if (m_mainMenu && component == static_cast<vcl::TComponent*>(m_mainMenu)) {
        if (m_bar)
            m_bar->clear();
        m_mainMenu = nullptr;
    }
    for (auto& entry : m_entries)
        if (entry.second.menu == component)
            entry.second.menu = nullptr;
}

} // namespace workbench
