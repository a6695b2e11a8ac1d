// Result list; see list_box.h.
//
// Qt's batched layout continues on a timer. Once a list is laid out whole,
// the batch size is made larger than any list: should that timer still fire,
// its pass then covers every row (and stops), instead of laying out the first
// batch again.
#include "list_box.h"

#include <QEvent>

#include <limits>

namespace {
// A batch larger than any list (but for room to add a row number to it).
constexpr int kWholeList = std::numeric_limits<int>::max() / 2;
} // namespace

ListBox::ListBox(QWidget* parent) : QListView(parent)
{
    setUniformItemSizes(true);
}

void ListBox::doItemsLayout()
{
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    batching_ = rows > kBatchRows;
    setLayoutMode(batching_ ? Batched : SinglePass);
    setBatchSize(batching_ ? kFirstBatchRows : kWholeList);
    QListView::doItemsLayout();
}

void ListBox::timerEvent(QTimerEvent* event)
{
    // The batches after the first, on the view's timer, are whole ones.
    if (batching_ && batchSize() < kBatchRows)
        setBatchSize(kBatchRows);
    QListView::timerEvent(event);
    // Once the last row has its place the batches are done, and nothing is
    // left for a click, a key or a question to lay out again.
    if (batching_ && model()) {
        const int rows = model()->rowCount(rootIndex());
        if (rows == 0 || !QListView::visualRect(model()->index(rows - 1, 0, rootIndex())).isEmpty())
            batching_ = false;
    }
}

void ListBox::LayOutEverything() const
{
    if (!batching_)
        return;
    batching_ = false;
    auto* self = const_cast<ListBox*>(this);
    self->setLayoutMode(SinglePass);
    self->setBatchSize(kWholeList);
    self->QListView::doItemsLayout();
}

QModelIndex ListBox::indexAt(const QPoint& point) const
{
    QModelIndex index = QListView::indexAt(point);
    if (!index.isValid() && batching_) {
        LayOutEverything();
        index = QListView::indexAt(point);
    }
    return index;
}

QRect ListBox::visualRect(const QModelIndex& index) const
{
    QRect rect = QListView::visualRect(index);
    if (rect.isEmpty() && index.isValid() && batching_) {
        LayOutEverything();
        rect = QListView::visualRect(index);
    }
    return rect;
}

void ListBox::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (index.isValid() && batching_ && QListView::visualRect(index).isEmpty())
        LayOutEverything();
    QListView::scrollTo(index, hint);
}

QModelIndex ListBox::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    LayOutEverything();
    return QListView::moveCursor(action, modifiers);
}

bool ListBox::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        LayOutEverything();
        break;
    default:
        break;
    }
    return QListView::viewportEvent(event);
}

void ListBox::keyPressEvent(QKeyEvent* event)
{
    LayOutEverything();
    QListView::keyPressEvent(event);
}

void ListBox::scrollContentsBy(int dx, int dy)
{
    LayOutEverything();
    QListView::scrollContentsBy(dx, dy);
}
