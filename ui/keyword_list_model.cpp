// Keyword list model; see keyword_list_model.h.
#include "keyword_list_model.h"

#include "text_codec.h"

#include <algorithm>

namespace ui {

// The model keeps a reference, so the dictionary must outlive it.
KeywordListModel::KeywordListModel(const dreambook::Dictionary& dictionary, QObject* parent)
    : QAbstractListModel(parent), dictionary_(dictionary)
{
}

QModelIndex KeywordListModel::index(int row, int column, const QModelIndex& parent) const
{
    // The list is flat: a negative row, a column other than 0 or any parent index gives an invalid
    // index.
    if (row < 0 || column != 0 || parent.isValid() || row >= rowCount())
        return {};
    return createIndex(row, 0);
}

int KeywordListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // In whole mode nothing is stored: a master list of 30000 keywords gives 30000 rows while
    // positions_ stays empty.
    return whole_ ? static_cast<int>(dictionary_.masterList.size()) : static_cast<int>(positions_.size());
}

QVariant KeywordListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // The text is made only here, per row asked for, and the same keyword serves screen readers.
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return ToQString(KeywordAt(index.row()));
    return {};
}

std::uint32_t KeywordListModel::PositionAt(int row) const
{
    // The row must be below rowCount(); in whole mode the row is the position itself.
    return whole_ ? static_cast<std::uint32_t>(row) : positions_[static_cast<std::size_t>(row)];
}

int KeywordListModel::RowOf(std::uint32_t position) const
{
    if (whole_)
        return position < dictionary_.masterList.size() ? static_cast<int>(position) : -1;
    // The binary search needs positions_ ascending: with {3, 7, 12}, RowOf(7) gives 1, while
    // RowOf(8) lands on 12, which differs, so -1.
    const auto it = std::lower_bound(positions_.begin(), positions_.end(), position);
    return it != positions_.end() && *it == position ? static_cast<int>(it - positions_.begin()) : -1;
}

std::string_view KeywordListModel::KeywordAt(int row) const
{
    return dictionary_.masterList[PositionAt(row)];
}

template <class Change> void KeywordListModel::Reset(Change&& change)
{
    // Inside a batch update the view hears of the changes once, at its end.
    if (updateDepth_ > 0) {
        // Inside a batch the reset is opened at the first change only and closed by EndUpdate, so
        // several changes make one reset; outside a batch each change is its own begin and end
        // pair.
        if (!changed_) {
            beginResetModel();
            changed_ = true;
        }
        change();
        return;
    }
    beginResetModel();
    change();
    endResetModel();
}

void KeywordListModel::AssignWholeMasterList()
{
    Reset([this] {
        whole_ = true;
        positions_.clear();
    });
}

void KeywordListModel::BeginUpdate()
{
    // Batches nest; only the outermost BeginUpdate clears the flag.
    if (updateDepth_++ == 0)
        changed_ = false;
}

void KeywordListModel::EndUpdate()
{
    // Only the outermost end closes the reset, and only if a change opened one: Begin, Begin,
    // Clear, End, End opens it at Clear and closes it at the second End.
    if (--updateDepth_ == 0 && changed_) {
        endResetModel();
        changed_ = false;
    }
}

void KeywordListModel::Clear()
{
    Reset([this] {
        // An empty explicit list, not the whole master list.
        whole_ = false;
        positions_.clear();
    });
}

void KeywordListModel::Append(std::uint32_t position)
{
    Append(std::span<const std::uint32_t>(&position, 1));
}

void KeywordListModel::Append(std::span<const std::uint32_t> positions)
{
    if (positions.empty())
        return;
    // Appending to the whole list must turn it into explicit positions first, and inside a batch a
    // reset is already open, so both take the reset path instead of a row insertion.
    if (whole_ || updateDepth_ > 0) {
        Reset([this, positions] {
            if (whole_) { // the whole list becomes explicit positions first
                // A master list of 5 becomes {0, 1, 2, 3, 4}, and the new positions follow it.
                positions_.resize(dictionary_.masterList.size());
                for (std::size_t i = 0; i < positions_.size(); ++i)
                    positions_[i] = static_cast<std::uint32_t>(i);
                whole_ = false;
            }
            positions_.insert(positions_.end(), positions.begin(), positions.end());
        });
        return;
    }
    // One insertion for the whole run, so the view lays itself out once.
    const int first = static_cast<int>(positions_.size());
    // With 10 rows and 3 appended, the inserted rows are 10 to 12.
    beginInsertRows({}, first, first + static_cast<int>(positions.size()) - 1);
    positions_.insert(positions_.end(), positions.begin(), positions.end());
    endInsertRows();
}

} // namespace ui
