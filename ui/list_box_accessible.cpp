// List box accessibility; see list_box_accessible.h.
#include "list_box_accessible.h"

#include "list_box.h"
#include "spoken_text.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QWindow>

#include <unordered_map>

namespace ui {
namespace {

// One row: its keyword as name, chosen (selected) and current (focused) as
// the view has them. It follows its row while rows are added after it, and
// is invalid once the list is replaced.
class RowInterface final : public QAccessibleInterface {
public:
    // The QPointer turns null when the view is deleted, and the persistent index is invalidated
    // when the model resets, so a stale row reports itself invalid rather than reading freed data.
    RowInterface(ListBox* view, const QModelIndex& index) : view_(view), index_(index) {}

    // A row is valid only while its view lives, its index survives and the view still shows the
    // model the index belongs to.
    bool isValid() const override { return view_ && index_.isValid() && index_.model() == view_->model(); }
    // A row has no QObject of its own; it is identified by the id registered for it.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return view_ ? QAccessible::queryAccessibleInterface(view_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid())
            return {};
        // The accessible text is preferred, with the display text as a fallback when a model gives
        // none.
        const QVariant spoken = index_.data(Qt::AccessibleTextRole);
        return spoken.isValid() ? spoken.toString() : index_.data(Qt::DisplayRole).toString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        // ListBox::visualRect lays out the whole list if this row has no place yet, so the
        // rectangle is never empty merely because of batching.
        const QRect r = view_->visualRect(index_);
        return {view_->viewport()->mapToGlobal(r.topLeft()), r.size()};
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.focusable = true;
        s.selectable = true;
        s.selected = view_->selectionModel() && view_->selectionModel()->isSelected(index_);
        // The row is focused only while the view itself has keyboard focus and this is its current
        // row.
        s.focused = view_->hasFocus() && view_->currentIndex() == index_;
        s.invisible = !view_->isVisible();
        // The row the view moves to is scrolled into sight after it is
        // announced: it is never reported out of sight.
        if (!s.focused && !view_->viewport()->rect().intersects(view_->visualRect(index_)))
            s.offscreen = true;
        return s;
    }

    int row() const { return index_.row(); }
    const ListBox* view() const { return view_; }

private:
    QPointer<ListBox> view_;
    QPersistentModelIndex index_;
};

// Besides the list role it offers a one-column table, through which a screen reader reads the row
// count and reaches any row by its number.
class ListInterface final : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit ListInterface(ListBox* view) : QAccessibleWidget(view, QAccessible::List) {}
    ~ListInterface() override { forgetRows(); }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        // The description is the row count in words, made by WordCount.
        if (t == QAccessible::Description)
            return WordCount(rowCount());
        return QAccessibleWidget::text(t);
    }

    // The rows are reached by number, never by counting.
    int childCount() const override { return 0; }
    // The child number is taken as the row number.
    QAccessibleInterface* child(int row) const override { return rowInterface(row); }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto* row = dynamic_cast<const RowInterface*>(child);
        // Only a valid row of this same view has an index; anything else gives -1.
        return row && row->view() == view() && row->isValid() ? row->row() : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // A point outside the viewport, such as one on a scroll bar, gives no row.
        const QPoint p = view()->viewport()->mapFromGlobal(QPoint(x, y));
        if (!view()->viewport()->rect().contains(p))
            return nullptr;
        const QModelIndex index = view()->indexAt(p);
        return index.isValid() ? rowInterface(index.row()) : nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        // While the view has focus the focused child is its current row; otherwise Qt's default
        // answer is used.
        if (view()->hasFocus() && view()->currentIndex().isValid())
            return rowInterface(view()->currentIndex().row());
        return QAccessibleWidget::focusChild();
    }

    // The table: one column of rows.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        return column == 0 ? rowInterface(row) : nullptr;
    }
    // With one column, each selected row is exactly one selected cell.
    int selectedCellCount() const override { return selectedRowCount(); }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        QList<QAccessibleInterface*> cells;
        for (const int row : selectedRows())
            cells << rowInterface(row);
        return cells;
    }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
    int columnCount() const override { return 1; }
    int rowCount() const override
    {
        return view()->model() ? view()->model()->rowCount(view()->rootIndex()) : 0;
    }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override
    {
        QList<int> rows;
        if (const QItemSelectionModel* selection = view()->selectionModel())
            for (const QModelIndex& index : selection->selectedRows())
                rows << index.row();
        return rows;
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override
    {
        return view()->selectionModel() && view()->selectionModel()->isRowSelected(row, view()->rootIndex());
    }
    // Selecting a row replaces the whole selection, while unselecting removes that row only.
    bool selectRow(int row) override { return select(row, QItemSelectionModel::ClearAndSelect); }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override { return select(row, QItemSelectionModel::Deselect); }
    bool unselectColumn(int) override { return false; }
    // Any change to the table drops every cached row interface, so rows are made again against the
    // new contents.
    void modelChange(QAccessibleTableModelChangeEvent*) override { forgetRows(); }

private:
    ListBox* view() const { return static_cast<ListBox*>(widget()); }

    bool select(int row, QItemSelectionModel::SelectionFlags how)
    {
        QItemSelectionModel* selection = view()->selectionModel();
        // A view without a selection model, or a row outside the list, fails with false.
        if (!selection || row < 0 || row >= rowCount())
            return false;
        selection->select(view()->model()->index(row, 0, view()->rootIndex()), how);
        return true;
    }

    // The interface of a row, made when first asked for and kept (with its
    // id) until the list changes; one made for a list since replaced is
    // replaced in turn.
    QAccessibleInterface* rowInterface(int row) const
    {
        if (row < 0 || row >= rowCount())
            return nullptr;
        // A cached id is reused only if its row is still valid and still on the same row number;
        // after a reset the old interface's index is invalid, so asking for row 5 deletes it and
        // registers a new one.
        if (const auto known = rows_.find(row); known != rows_.end()) {
            const auto* cached = dynamic_cast<RowInterface*>(QAccessible::accessibleInterface(known->second));
            if (cached && cached->isValid() && cached->row() == row)
                return QAccessible::accessibleInterface(known->second);
            QAccessible::deleteAccessibleInterface(known->second);
            rows_.erase(known);
        }
        auto* made = new RowInterface(view(), view()->model()->index(row, 0, view()->rootIndex()));
        // Registering gives the row the id screen readers refer to; rows_ keeps that id so the
        // interface can be deleted later.
        rows_[row] = QAccessible::registerAccessibleInterface(made);
        return made;
    }

    void forgetRows()
    {
        // Every registered row interface is deleted, both when the list interface is destroyed and
        // on any model change.
        for (const auto& [row, id] : rows_)
            QAccessible::deleteAccessibleInterface(id);
        rows_.clear();
    }

    // Mutable because rows are made lazily from const queries such as child and cellAt.
    mutable std::unordered_map<int, QAccessible::Id> rows_;
};

} // namespace

QAccessibleInterface* ListBoxInterface(ListBox* list)
{
    // The accessibility factory calls this for each ListBox.
    return new ListInterface(list);
}

} // namespace ui
