// What the explorer window tells a person who looks at it, with the real package: a deep root is
// drawn elided in the middle, so that the folder's own name stays readable, and its row's tool
// tip is the whole path; the tools and Up buttons, which show only their images, tell what they
// do in their tool tips.
#include "ExplorerWindow.h"
#include "ShellTreeModel.h"
#include "ShellTreeWidget.h"
#include "ToolButtonWidget.h"
#include "shellctrls/TShellTreeView.h"
#include "shellctrls/TTreeNode.h"

#include <gtest/gtest.h>

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>

namespace workbench::test {
namespace {

// A paint device that draws nothing and keeps the texts painted on it.
class TextRecorder : public QPaintDevice {
public:
    explicit TextRecorder(QSize size) : m_size(size) {}

    QPaintEngine* paintEngine() const override { return &m_engine; }
    const QStringList& texts() const { return m_engine.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmWidthMM: return m_size.width() * 254 / 960;
        case PdmHeightMM: return m_size.height() * 254 / 960;
        case PdmDepth: return 32;
        case PdmNumColors: return 0x7fffffff;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return 96; // the resolutions
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        // The rest of what is drawn comes down to polygons.
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
        Type type() const override { return User; }

        QStringList texts;
    };

    QSize m_size;
    mutable Engine m_engine;
};

QStringList paintedTexts(QWidget& widget)
{
    TextRecorder recorder(widget.size());
    widget.render(&recorder);
    return recorder.texts();
}

class ExplorerHintsTest : public ExplorerWindowTest {};

// A root too wide for the view shows its beginning and its own name, and tells the whole path.
TEST_F(ExplorerHintsTest, ADeepRootIsElidedInTheMiddle)
{
    const QString name = QStringLiteral("the-project-folder");
    const QString relative = QStringLiteral("a-rather-long-folder-name/and-another-long-folder-name/") + name;
    fixture.writeFile(relative + QStringLiteral("/u.pas"));
    ASSERT_TRUE(start({path(relative)})) << "the explorer window is not there";
    const QModelIndex root = treeWidget->shellModel()->index(0, 0);
    const QString text = QString::fromStdString(tree->Items().GetFirstNode()->Text());
    ASSERT_TRUE(text.startsWith(path(relative))) << text.toStdString();
    ASSERT_GT(treeWidget->fontMetrics().horizontalAdvance(text), treeWidget->visualRect(root).width())
        << "the view is wide enough for the whole path";
    QString drawn;
    for (const QString& painted : paintedTexts(*treeWidget->viewport()))
        if (painted.startsWith(text.left(5)))
            drawn = painted;
    EXPECT_TRUE(drawn.contains(QChar(0x2026))) << drawn.toStdString();
    EXPECT_TRUE(drawn.contains(name)) << drawn.toStdString();
    EXPECT_EQ(treeWidget->shellModel()->data(root, Qt::ToolTipRole).toString(), path(relative));
    expectNoStrayDialogs();
}

// The tools button tells the command its click runs, the Up button its action's hint.
TEST_F(ExplorerHintsTest, ImageButtonsTellWhatTheyDo)
{
    ASSERT_TRUE(start({fixture.files()})) << "the explorer window is not there";
    const struct {
        const char* button;
        const char* toolTip;
    } cases[] = {{"ToolButton1", "Refresh"}, {"ToolButton5", "Up"}};
    for (const auto& c : cases) {
        ToolButtonWidget* widget = button(c.button);
        ASSERT_NE(widget, nullptr) << c.button;
        EXPECT_EQ(widget->toolButtonStyle(), Qt::ToolButtonIconOnly) << c.button;
        EXPECT_EQ(widget->toolTip(), QString::fromLatin1(c.toolTip)) << c.button;
    }
    expectNoStrayDialogs();
}

} // namespace
} // namespace workbench::test
