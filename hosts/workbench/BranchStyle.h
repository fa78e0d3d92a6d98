#pragma once
// The style of a shell tree's widget: the application's style, with the branch area drawn as
// the tree's ShowLines and ShowButtons say. Without buttons no expand arrow is drawn and the
// place where it would be takes no clicks (a double click still opens and closes a node);
// without lines the style is not asked for the lines between siblings. Lines are the style's
// own: Fusion (the default style on Linux) draws none, so ShowLines changes nothing there,
// while the Windows style draws dotted ones.
#include <QProxyStyle>

namespace workbench {

class BranchStyle : public QProxyStyle {
    Q_OBJECT

public:
    BranchStyle() = default;

    void setShowLines(bool show) { m_showLines = show; }
    void setShowButtons(bool show) { m_showButtons = show; }
    bool showLines() const { return m_showLines; }
    bool showButtons() const { return m_showButtons; }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override;

private:
    bool m_showLines = true;
    bool m_showButtons = true;
};

} // namespace workbench
