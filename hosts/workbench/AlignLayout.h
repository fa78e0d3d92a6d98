#pragma once
// Lays out the child controls of a windowed control as the class library aligns them: the
// top-aligned controls stacked from the top in order, then the bottom, left and right ones, the
// client-aligned one in what remains, and unaligned ones at their own bounds. Margins count for
// controls that align with margins; hidden controls take no room.
#include <QLayout>
#include <QList>

namespace workbench {

class ComponentView;

class AlignLayout : public QLayout {
public:
    explicit AlignLayout(QWidget* parent);
    ~AlignLayout() override;

    // The child's view, in the order of the parent's controls.
    void addView(ComponentView* view);
    void removeView(ComponentView* view);

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return static_cast<int>(m_entries.size()); }
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Entry {
        QLayoutItem* item;
        ComponentView* view;
    };
    QList<Entry> m_entries;
};

} // namespace workbench
