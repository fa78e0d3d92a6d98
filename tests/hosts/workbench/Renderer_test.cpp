// The renderer keeps widgets in step with components made in code: a form's tool bar, buttons
// bound to actions, an edit and a grid, changes of state, children joining and leaving, and
// components destroyed under their widgets; and the main menu on a menu bar.
#include "FormView.h"
#include "Images.h"
#include "MenuBuilder.h"
#include "Renderer.h"
#include "ToolButtonWidget.h"
#include "vcl/TAction.h"
#include "vcl/TActionList.h"
#include "vcl/TApplication.h"
#include "vcl/TEdit.h"
#include "vcl/FormClass.h"
#include "vcl/TForm.h"
#include "vcl/TImageList.h"
#include "vcl/TMenu.h"
#include "vcl/TMenuItem.h"
#include "vcl/TStringGrid.h"
#include "vcl/TToolBar.h"
#include "vcl/TToolButton.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenuBar>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>

namespace workbench::test {
namespace {

class RendererTest : public testing::Test {
protected:
    RendererTest()
    {
        previous = vcl::Application().SetObserver(&renderer);
        form = vcl::CreateForm<vcl::TForm>();
        form->SetName("frmTest");
        bar = new vcl::TToolBar(form.get());
        bar->SetName("Bar");
        bar->SetParent(form.get());
        bar->SetAlign(vcl::alTop);
        bar->SetImages(images);
        actions = new vcl::TActionList(form.get());
        action = new vcl::TAction(form.get());
        action->SetName("acGo");
        action->SetCaption("Go");
        action->SetActionList(actions);
        button = AddButton("btGo", vcl::tbsButton);
        button->SetAction(action);
        AddButton("Sep", vcl::tbsSeparator);
    }
    ~RendererTest() override
    {
        form.reset();
        vcl::Application().SetObserver(previous);
    }
    vcl::TToolButton* AddButton(const char* name, vcl::TToolButtonStyle style)
    {
        auto* b = new vcl::TToolButton(form.get());
        b->SetName(name);
        b->SetStyle(style);
        b->SetParent(bar);
        return b;
    }
    QToolBar* toolBar() { return renderer.formView(*form).widget()->findChild<QToolBar*>(QStringLiteral("Bar")); }
    QStringList barItems()
    {
        QStringList names;
        for (QAction* a : toolBar()->actions())
            if (a->isVisible())
                names << a->objectName();
        return names;
    }
    ToolButtonWidget* widgetOf(const char* name)
    {
        return renderer.formView(*form).widget()->findChild<ToolButtonWidget*>(QString::fromLatin1(name));
    }

    Renderer renderer;
    vcl::IComponentObserver* previous = nullptr;
    std::unique_ptr<vcl::TForm> form;
    vcl::TImageList* images = new vcl::TImageList(nullptr);
    std::unique_ptr<vcl::TImageList> imagesOwner{images};
    vcl::TToolBar* bar = nullptr;
    vcl::TActionList* actions = nullptr;
    vcl::TAction* action = nullptr;
    vcl::TToolButton* button = nullptr;
};

// A bound button shows its action's caption, enabled state and image, and follows changes.
TEST_F(RendererTest, ButtonsFollowTheirActions)
{
    ToolButtonWidget* widget = widgetOf("btGo");
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->text(), QStringLiteral("Go"));
    action->SetCaption("&Run");
    EXPECT_EQ(widget->text(), QStringLiteral("Run"));
    action->SetEnabled(false);
    EXPECT_FALSE(widget->isEnabled());
    action->SetEnabled(true);
    vcl::TBitmap red(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            red.SetPixel(x, y, 0xFFFF0000u);
    action->SetImageIndex(images->Add(red));
    EXPECT_FALSE(widget->icon().isNull());
    EXPECT_EQ(widget->icon().pixmap(16, 16).toImage().pixel(8, 8), 0xFFFF0000u);
}

// Bar items appear in the order of the bar's controls; hiding one hides it, a new one joins at
// the end and a destroyed one leaves; a click clicks the component.
TEST_F(RendererTest, ToolBarKeepsItsControlsInStep)
{
    EXPECT_EQ(barItems(), (QStringList{"btGo", "Sep"}));
    auto* edit = new vcl::TEdit(form.get());
    edit->SetName("edFind");
    edit->SetParent(bar);
    vcl::TToolButton* extra = AddButton("btExtra", vcl::tbsButton);
    EXPECT_EQ(barItems(), (QStringList{"btGo", "Sep", "edFind", "btExtra"}));
    button->SetVisible(false);
    EXPECT_EQ(barItems(), (QStringList{"Sep", "edFind", "btExtra"}));
    int clicks = 0;
    extra->OnClick = [&](vcl::TObject*) { ++clicks; };
    QTest::mouseClick(widgetOf("btExtra"), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    delete extra;
    EXPECT_EQ(barItems(), (QStringList{"Sep", "edFind"}));
    EXPECT_EQ(widgetOf("btExtra"), nullptr);
}

// A grid shows its fixed row as headers and stores what the user enters through the grid.
TEST_F(RendererTest, GridShowsCellsAndStoresEdits)
{
    auto* grid = new vcl::TStringGrid(form.get());
    grid->SetName("grd");
    grid->SetColCount(2);
    grid->SetRowCount(3);
    grid->SetFixedCols(0);
    grid->SetOptions(grid->Options() + vcl::TGridOptions{vcl::goEditing});
    grid->SetCell(0, 0, "Name");
    grid->SetCell(1, 0, "Mask");
    grid->SetCell(0, 1, "Pascal");
    grid->SetParent(form.get());
    auto* table = renderer.formView(*form).widget()->findChild<QTableWidget*>(QStringLiteral("grd"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->horizontalHeaderItem(1)->text(), QStringLiteral("Mask"));
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("Pascal"));
    std::string stored;
    grid->OnSetEditText = [&](vcl::TObject*, int, int, const std::string& value) { stored = value; };
    table->item(0, 1)->setText(QStringLiteral("*.pas"));
    EXPECT_EQ(grid->Cells(1, 1), "*.pas");
    EXPECT_EQ(stored, "*.pas");
    grid->SetCell(0, 2, "Forms");
    EXPECT_EQ(table->item(1, 0)->text(), QStringLiteral("Forms"));
}

// Destroying the form takes every view with it.
TEST_F(RendererTest, DestroyedFormTakesItsViews)
{
    renderer.formView(*form);
    EXPECT_GT(renderer.viewCount(), 3);
    form.reset();
    EXPECT_EQ(renderer.viewCount(), 0);
}

// The main menu on a menu bar: captions, separators, the default item in bold, images, an entry
// inserted before the last top-level item, state changes, and items destroyed.
TEST_F(RendererTest, MainMenuKeepsTheMenuBarInStep)
{
    vcl::TMainMenu menu(nullptr);
    menu.SetImages(images);
    std::vector<std::unique_ptr<vcl::TMenuItem>> items;
    auto item = [&](const char* caption, vcl::TMenuItem* parent) {
        items.push_back(std::make_unique<vcl::TMenuItem>(nullptr));
        items.back()->SetCaption(caption);
        parent->Add(items.back().get());
        return items.back().get();
    };
    vcl::TMenuItem* file = item("&File", menu.Items());
    item("&Help", menu.Items());
    vcl::TMenuItem* open = item("&Open", file);
    item("-", file);
    vcl::TMenuItem* save = item("&Save", file);
    QMenuBar menuBar;
    MenuBuilder& builder = renderer.menus();
    builder.attachMenuBar(&menuBar, menu);
    auto barCaptions = [&] {
        QStringList captions;
        for (QAction* a : menuBar.actions())
            captions << a->text();
        return captions;
    };
    EXPECT_EQ(barCaptions(), (QStringList{"&File", "&Help"}));
    QMenu* fileMenu = builder.action(file)->menu();
    ASSERT_NE(fileMenu, nullptr);
    ASSERT_EQ(fileMenu->actions().size(), 3);
    EXPECT_TRUE(fileMenu->actions()[1]->isSeparator());

    items.push_back(std::make_unique<vcl::TMenuItem>(nullptr));
    vcl::TMenuItem* entry = items.back().get();
    entry->SetCaption("Kavrin");
    menu.Items()->Insert(menu.Items()->Count() - 1, entry);
    EXPECT_EQ(barCaptions(), (QStringList{"&File", "Kavrin", "&Help"}));

    save->SetDefault(true);
    EXPECT_TRUE(builder.action(save)->font().bold());
    open->SetEnabled(false);
    EXPECT_FALSE(builder.action(open)->isEnabled());
    open->SetChecked(true);
    EXPECT_TRUE(builder.action(open)->isChecked());
    int clicks = 0;
    save->OnClick = [&](vcl::TObject*) { ++clicks; };
    builder.action(save)->trigger();
    EXPECT_EQ(clicks, 1);

    items.erase(items.begin() + 4); // the Save item
    EXPECT_EQ(builder.action(save), nullptr);
    EXPECT_EQ(fileMenu->actions().size(), 2);
    std::erase_if(items, [&](const auto& p) { return p.get() == entry; });
    EXPECT_EQ(barCaptions(), (QStringList{"&File", "&Help"}));
}

} // namespace
} // namespace workbench::test
