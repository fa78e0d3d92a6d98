#include "BranchStyle.h"

#include <QStyleOption>

namespace workbench {

void BranchStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const
{
    if (element != PE_IndicatorBranch || !option || (m_showLines && m_showButtons)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // The branch's state says what to draw: Item and Sibling the lines, Children (and Open) the
    // button.
    QStyleOption branch(*option);
    if (!m_showLines)
        branch.state &= ~(State_Item | State_Sibling);
    if (!m_showButtons)
        branch.state &= ~(State_Children | State_Open);
    QProxyStyle::drawPrimitive(element, &branch, painter, widget);
}

QRect BranchStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const
{
    // The tree view asks where a node's button is to decide whether a press opens the node.
    if (element == SE_TreeViewDisclosureItem && !m_showButtons)
        return {};
    return QProxyStyle::subElementRect(element, option, widget);
}

} // namespace workbench
