#include "NativeServices.h"

#include "Images.h"
#include "vcl/TAction.h"
#include "vcl/TMenuItem.h"

#include <array>

namespace workbench {

NativeServices::NativeServices()
    : m_owner(std::make_unique<vcl::TComponent>(nullptr)),
      m_mainMenu(new vcl::TMainMenu(m_owner.get())),
      m_actionList(new vcl::TActionList(m_owner.get())),
      m_imageList(new vcl::TImageList(m_owner.get()))
{
    m_owner->SetName("Workbench");
    m_mainMenu->SetName("MainMenu");
    m_actionList->SetName("ActionList");
    m_imageList->SetName("ImageList");
    m_mainMenu->SetImages(m_imageList);
    m_actionList->SetImages(m_imageList);
    const char* const names[] = {"FileMenu", "EditMenu", "ViewMenu", "ProjectMenu", "ToolsMenu", "HelpMenu"};
    const char* const captions[] = {"&File", "&Edit", "&View", "&Project", "&Tools", "&Help"};
    for (int i = 0; i < 6; ++i) {
        auto* item = new vcl::TMenuItem(m_owner.get());
        item->SetName(names[i]);
        item->SetCaption(captions[i]);
        m_mainMenu->Items()->Add(item);
    }
}

NativeServices::~NativeServices() = default;

vcl::TMenuItem* NativeServices::topMenu(TopMenu menu) const
{
    return static_cast<vcl::TMenuItem*>(m_owner->FindComponent(
        std::array<const char*, 6>{"FileMenu", "EditMenu", "ViewMenu", "ProjectMenu", "ToolsMenu", "HelpMenu"}
            [static_cast<std::size_t>(menu)]));
}

vcl::TAction* NativeServices::addCommand(TopMenu menu, const QString& name, const QString& caption,
                                         std::function<void()> execute, const QIcon& icon)
{
    auto* action = new vcl::TAction(m_owner.get());
    action->SetName(("ac" + name).toStdString());
    action->SetCaption(caption.toStdString());
    if (!icon.isNull())
        action->SetImageIndex(m_imageList->Add(bitmapFromIcon(icon, m_imageList->Width())));
    action->OnExecute = [execute = std::move(execute)](vcl::TObject*) { execute(); };
    action->SetActionList(m_actionList);
    auto* item = new vcl::TMenuItem(m_owner.get());
    item->SetName(("mn" + name).toStdString());
    item->SetAction(action);
    topMenu(menu)->Add(item);
    return action;
}

void NativeServices::addSeparator(TopMenu menu)
{
    auto* item = new vcl::TMenuItem(m_owner.get());
    item->SetCaption("-");
    topMenu(menu)->Add(item);
}

} // namespace workbench
