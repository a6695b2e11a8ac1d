// Keyword list model; see keyword_list_model.h.
#include "keyword_list_model.h"

#include "text_codec.h"

#include <map>

namespace ui {

namespace {
// The keywords as the lists show them; both lists of a window share them.
const QStringList& UnicodeKeywords(const dreambook::Dictionary& dictionary)
{
    static std::map<const dreambook::Dictionary*, QStringList> made;
    const auto [it, inserted] = made.try_emplace(&dictionary);
    if (inserted) {
        it->second.reserve(static_cast<qsizetype>(dictionary.masterList.size()));
        for (const std::string_view k : dictionary.masterList)
            it->second.append(ToQString(k));
    }
    return it->second;
}
} // namespace

KeywordListModel::KeywordListModel(const dreambook::Dictionary& dictionary, QObject* parent)
    : QAbstractListModel(parent), dictionary_(dictionary), keywords_(UnicodeKeywords(dictionary))
{
}

int KeywordListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return whole_ ? static_cast<int>(keywords_.size()) : static_cast<int>(positions_.size());
}

QVariant KeywordListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return keywords_[static_cast<qsizetype>(PositionAt(index.row()))];
    return {};
}

std::uint32_t KeywordListModel::PositionAt(int row) const
{
    return whole_ ? static_cast<std::uint32_t>(row) : positions_[static_cast<std::size_t>(row)];
}

std::string_view KeywordListModel::KeywordAt(int row) const
{
    return dictionary_.masterList[PositionAt(row)];
}

template <class Change>
void KeywordListModel::Reset(Change&& change)
{
    // Inside a batch update the view hears of the changes once, at its end.
    if (updateDepth_ > 0) {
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
    if (updateDepth_++ == 0)
        changed_ = false;
}

void KeywordListModel::EndUpdate()
{
    if (--updateDepth_ == 0 && changed_) {
        endResetModel();
        changed_ = false;
    }
}

void KeywordListModel::Clear()
{
    Reset([this] {
        whole_ = false;
        positions_.clear();
    });
}

void KeywordListModel::Append(std::uint32_t position)
{
    if (whole_ || updateDepth_ > 0) {
        Reset([this, position] {
            if (whole_) { // the whole list becomes explicit positions first
                positions_.resize(static_cast<std::size_t>(keywords_.size()));
                for (std::size_t i = 0; i < positions_.size(); ++i)
                    positions_[i] = static_cast<std::uint32_t>(i);
                whole_ = false;
            }
            positions_.push_back(position);
        });
        return;
    }
    const int row = static_cast<int>(positions_.size());
    beginInsertRows({}, row, row);
    positions_.push_back(position);
    endInsertRows();
}

} // namespace ui
