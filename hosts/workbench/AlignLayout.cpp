#include "AlignLayout.h"
#include "QtCompat.h"

#include "ComponentView.h"
#include "vcl/TControl.h"

#include <QWidgetItem>

namespace workbench {

AlignLayout::AlignLayout(QWidget* parent) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
}

AlignLayout::~AlignLayout()
{
    for (const Entry& e : m_entries)
        delete e.item;
}

void AlignLayout::addView(ComponentView* view)
{
    if (!view->widget())
        return;
    addChildWidget(view->widget());
    m_entries.push_back({new QWidgetItem(view->widget()), view});
    invalidate();
}

void AlignLayout::removeView(ComponentView* view)
{
    for (QtSizeType i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].view == view) {
            delete m_entries[i].item;
            m_entries.removeAt(i);
            invalidate();
            return;
        }
}

void AlignLayout::addItem(QLayoutItem* item)
{
    m_entries.push_back({item, nullptr});
}

QLayoutItem* AlignLayout::itemAt(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries[index].item : nullptr;
}

QLayoutItem* AlignLayout::takeAt(int index)
{
    if (index < 0 || index >= m_entries.size())
        return nullptr;
    QLayoutItem* item = m_entries[index].item;
    m_entries.removeAt(index);
    return item;
}

QSize AlignLayout::sizeHint() const
{
    // What the top and bottom bars need, and room for what fills the rest.
    int height = 0;
    int width = 0;
    for (const Entry& e : m_entries) {
        const vcl::TControl* c = e.view ? dynamic_cast<const vcl::TControl*>(&e.view->component()) : nullptr;
        if (!c || !c->Visible())
            continue;
        const QSize size = e.view->preferredSize();
        if (c->Align() == vcl::alTop || c->Align() == vcl::alBottom)
            height += size.height();
        width = std::max(width, size.width());
    }
    return {std::max(width, 120), height + 120};
}

QSize AlignLayout::minimumSize() const
{
    return {60, 60};
}

void AlignLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    QRect free = rect;
    const vcl::TAlign order[] = {vcl::alTop, vcl::alBottom, vcl::alLeft, vcl::alRight, vcl::alClient, vcl::alNone};
    for (vcl::TAlign kind : order)
        for (const Entry& e : m_entries) {
            const vcl::TControl* c = e.view ? dynamic_cast<const vcl::TControl*>(&e.view->component()) : nullptr;
            if (!c || !c->Visible() || c->Align() != kind)
                continue;
            QMargins m;
            if (c->AlignWithMargins())
                m = QMargins(c->Margins().Left(), c->Margins().Top(), c->Margins().Right(), c->Margins().Bottom());
            const QSize size = e.view->preferredSize();
            QRect r;
            switch (kind) {
            case vcl::alTop:
                r = QRect(free.left() + m.left(), free.top() + m.top(), free.width() - m.left() - m.right(), size.height());
                free.setTop(r.bottom() + 1 + m.bottom());
                break;
            case vcl::alBottom:
                r = QRect(free.left() + m.left(), free.bottom() - m.bottom() - size.height() + 1,
                          free.width() - m.left() - m.right(), size.height());
                free.setBottom(r.top() - 1 - m.top());
                break;
            case vcl::alLeft:
                r = QRect(free.left() + m.left(), free.top() + m.top(), size.width(), free.height() - m.top() - m.bottom());
                free.setLeft(r.right() + 1 + m.right());
                break;
            case vcl::alRight:
                r = QRect(free.right() - m.right() - size.width() + 1, free.top() + m.top(), size.width(),
                          free.height() - m.top() - m.bottom());
                free.setRight(r.left() - 1 - m.left());
                break;
            case vcl::alClient:
                r = free.marginsRemoved(m);
                break;
            case vcl::alNone:
                r = QRect(rect.left() + c->Left(), rect.top() + c->Top(), size.width(), size.height());
                break;
            }
            e.item->setGeometry(r);
        }
}

} // namespace workbench
