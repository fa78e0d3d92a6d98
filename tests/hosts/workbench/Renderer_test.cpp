// The renderer keeps widgets in step with components made in code: a form's tool bar, buttons
// bound to actions and their tool tips, an edit, a grid, a link label and a shell tree's
// branches, windows by border style and icon, changes of state, children joining and leaving,
// and components destroyed under their widgets; and the main menu on a menu bar.
#include "QtPrinters.h"
#include "FormView.h"
#include "Images.h"
#include "MenuBuilder.h"
#include "Renderer.h"
#include "ShellTreeModel.h"
#include "ShellTreeWidget.h"
#include "ToolButtonWidget.h"
#include "host/TOSServices.h"
#include "platform/posix/TShellNamespace.h"
#include "shellctrls/TShellTreeView.h"
#include "vcl/TAction.h"
#include "vcl/TActionList.h"
#include "vcl/TApplication.h"
#include "vcl/TEdit.h"
#include "vcl/FormClass.h"
#include "vcl/TForm.h"
#include "vcl/TImageList.h"
#include "vcl/TLabel.h"
#include "vcl/TMenu.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TStringGrid.h"
#include "vcl/TToolBar.h"
#include "vcl/TToolButton.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QSet>
#include <QTableWidget>
#include <QTemporaryDir>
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

// A button's tool tip is its hint (the part before '|'), else the caption of its action, else
// for a drop-down button the caption of its menu's default item; a button of no action, no hint
// and no default item has none. Without ShowHint only a button showing just its image has one.
TEST_F(RendererTest, ToolTipIsTheHintElseTheActionsCaption)
{
    vcl::TToolButton* loose = AddButton("btLoose", vcl::tbsDropDown);
    action->SetCaption("&Repo-browser");
    auto* menu = new vcl::TPopupMenu(form.get());
    auto* other = new vcl::TMenuItem(form.get());
    other->SetCaption("&About");
    auto* refresh = new vcl::TMenuItem(form.get());
    refresh->SetCaption("&Refresh");
    menu->Items()->Add(other);
    menu->Items()->Add(refresh);
    vcl::TBitmap red(16, 16);
    const int image = images->Add(red);
    const struct {
        vcl::TToolButton* button;
        const char* hint;
        bool showHint;
        bool imageOnly;
        bool menuDefault;
        const char* toolTip;
    } cases[] = {
        {button, "", true, false, false, "Repo-browser"},   {button, "Up", true, false, false, "Up"},
        {button, "Up|Goes up", true, false, false, "Up"},   {button, "Up", false, false, false, ""},
        {button, "Up", false, true, false, "Up"},           {button, "", false, true, false, "Repo-browser"},
        {loose, "", true, false, false, ""},                {loose, "Tools", true, false, true, "Tools"},
        {loose, "", true, false, true, "Refresh"},          {loose, "", false, false, true, ""},
        {loose, "", false, true, true, "Refresh"},          {loose, "", true, true, false, ""},
    };
    for (const auto& c : cases) {
        if (c.button->Action())
            c.button->Action()->SetHint(c.hint);
        else
            c.button->SetHint(c.hint);
        refresh->SetDefault(c.menuDefault);
        loose->SetDropdownMenu(menu);
        // The bar's images hold one picture; a button without captions shows just that.
        bar->SetShowCaptions(!c.imageOnly);
        if (c.button->Action())
            c.button->Action()->SetImageIndex(image);
        else
            c.button->SetImageIndex(image);
        c.button->SetShowHint(c.showHint);
        EXPECT_EQ(widgetOf(c.button->Name().c_str())->toolTip(), QString::fromLatin1(c.toolTip))
            << c.button->Name() << " hint '" << c.hint << "' ShowHint " << c.showHint << " image only "
            << c.imageOnly << " default item " << c.menuDefault;
    }
}

// The border style decides the window: a dialog has exactly the form's client size and only a
// close button; only sizeable borders can be resized.
TEST_F(RendererTest, BorderStyleDecidesTheWindow)
{
    const struct {
        vcl::TFormBorderStyle style;
        Qt::WindowType type;
        bool fixed;
    } cases[] = {
        {vcl::bsDialog, Qt::Dialog, true},   {vcl::bsSingle, Qt::Window, true},
        {vcl::bsSizeable, Qt::Window, false}, {vcl::bsToolWindow, Qt::Tool, true},
    };
    for (const auto& c : cases) {
        auto window = vcl::CreateForm<vcl::TForm>();
        window->SetBorderStyle(c.style);
        window->SetClientWidth(303);
        window->SetClientHeight(117);
        FormView& view = renderer.formView(*window);
        view.showWindow();
        QWidget* widget = view.widget();
        EXPECT_EQ(widget->windowType(), c.type) << int(c.style);
        EXPECT_EQ(widget->size(), QSize(303, 117)) << int(c.style);
        EXPECT_EQ(widget->minimumSize() == widget->maximumSize(), c.fixed) << int(c.style);
        if (c.style == vcl::bsDialog) {
            EXPECT_TRUE(widget->windowFlags().testFlag(Qt::WindowCloseButtonHint));
            EXPECT_FALSE(widget->windowFlags().testAnyFlags(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        }
        view.hideWindow();
    }
}

// A link label shows its own font (height, blue, underlined) and the pointing hand; a left
// click raises OnClick, another button does not.
TEST_F(RendererTest, LinkLabelShowsItsFontAndCursor)
{
    auto* link = new vcl::TLabel(form.get());
    link->SetName("lbUrl");
    link->SetCaption("example.org");
    link->Font().SetHeight(-16);
    link->Font().SetColor(vcl::clBlue);
    link->Font().SetStyle(vcl::TFontStyles{vcl::fsUnderline});
    link->SetCursor(vcl::crHandPoint);
    int clicks = 0;
    link->OnClick = [&](vcl::TObject*) { ++clicks; };
    link->SetParent(form.get());
    auto* label = renderer.formView(*form).widget()->findChild<QLabel*>(QStringLiteral("lbUrl"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("example.org"));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_TRUE(label->font().underline());
    EXPECT_EQ(label->font().pixelSize(), 16);
    EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(label, Qt::RightButton);
    EXPECT_EQ(clicks, 0);
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    link->Font().SetColor(vcl::clRed);
    link->SetCursor(vcl::crDefault);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_FALSE(label->testAttribute(Qt::WA_SetCursor));
}

// The form's icon file is its window's icon, in the sizes the file holds; no data or data that
// is no icon file gives none.
TEST_F(RendererTest, FormIconIsTheWindowsIcon)
{
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(QColor(255, 0, 0));
    QByteArray ico;
    QBuffer buffer(&ico);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(red.save(&buffer, "ICO"));
    QWidget* window = renderer.formView(*form).widget();
    EXPECT_TRUE(window->windowIcon().isNull());
    form->SetIconData(std::vector<std::uint8_t>(ico.begin(), ico.end()));
    ASSERT_FALSE(window->windowIcon().isNull());
    EXPECT_EQ(window->windowIcon().availableSizes(), QList<QSize>{QSize(16, 16)});
    EXPECT_EQ(window->windowIcon().pixmap(16, 16).toImage().pixel(8, 8), 0xFFFF0000u);
    form->SetIconData({'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'c', 'o', 'n'});
    EXPECT_TRUE(window->windowIcon().isNull());
    form->SetIconData({});
    EXPECT_TRUE(window->windowIcon().isNull());
}

// A shell tree over a real folder: "sub" holds a file, so its row has a button to open it.
class ShellTreeBranchesTest : public RendererTest {
protected:
    ShellTreeBranchesTest()
    {
        QDir(folder.path()).mkpath(QStringLiteral("sub"));
        QFile(folder.path() + QStringLiteral("/sub/a.pas")).open(QIODevice::WriteOnly);
        host::TOSServices os = host::OS();
        os.Namespace = &shell;
        previousOS = host::SetOS(os);
        tree = new shellctrls::TShellTreeView(form.get());
        tree->SetName("Tree");
        tree->SetObjectTypes({shellctrls::otFolders, shellctrls::otNonFolders});
        tree->SetAlign(vcl::alClient);
        tree->SetParent(form.get());
        tree->SetRoot(folder.path().toStdString());
        renderer.formView(*form).widget()->resize(300, 200);
        renderer.formView(*form).widget()->show();
        widget = renderer.formView(*form).widget()->findChild<ShellTreeWidget*>(QStringLiteral("Tree"));
    }
    ~ShellTreeBranchesTest() override
    {
        form.reset();
        host::SetOS(previousOS);
    }
    QModelIndex sub() const { return widget->shellModel()->index(0, 0, widget->shellModel()->index(0, 0)); }
    // The part of the row left of the item, where its branch is drawn.
    QRect branchArea(const QModelIndex& index) const
    {
        const QRect item = widget->visualRect(index);
        return QRect(0, item.top(), item.left(), item.height());
    }
    int coloursIn(const QRect& area) const
    {
        const QImage image = widget->viewport()->grab(area).toImage();
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                colours.insert(image.pixel(x, y));
        return static_cast<int>(colours.size());
    }

    QTemporaryDir folder;
    posix::TShellNamespace shell;
    host::TOSServices previousOS;
    shellctrls::TShellTreeView* tree = nullptr;
    ShellTreeWidget* widget = nullptr;
};

// Without ShowRoot the root item has no branch; without ShowButtons a folder's row shows no
// button and a click where it would be opens nothing, while a double click still does.
TEST_F(ShellTreeBranchesTest, ShowRootAndShowButtonsShapeTheBranches)
{
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(sub().isValid());
    EXPECT_TRUE(widget->rootIsDecorated());
    tree->SetShowRoot(false);
    EXPECT_FALSE(widget->rootIsDecorated());
    EXPECT_EQ(widget->visualRect(widget->shellModel()->index(0, 0)).left(), 0);

    EXPECT_GT(coloursIn(branchArea(sub())), 1);
    tree->SetShowButtons(false);
    EXPECT_EQ(coloursIn(branchArea(sub())), 1);
    const QPoint arrow = branchArea(sub()).center() + QPoint(branchArea(sub()).width() / 4, 0);
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, arrow);
    QTest::qWait(20);
    EXPECT_FALSE(widget->shellModel()->node(sub())->Expanded());
    QTest::mouseDClick(widget->viewport(), Qt::LeftButton, {}, widget->visualRect(sub()).center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return widget->shellModel()->node(sub())->Expanded(); }, 1000));

    // With buttons the same click closes it again.
    tree->SetShowButtons(true);
    EXPECT_GT(coloursIn(branchArea(sub())), 1);
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, arrow);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !widget->shellModel()->node(sub())->Expanded(); }, 1000));
}

} // namespace
} // namespace workbench::test
