// The items of a keyword list box: master-list positions, shown as their
// keywords. Either the whole master list, or positions added one by one or a
// run at a time; inside a batch update the view is told once, at its end. A
// keyword becomes a QString only when a view asks for its row, so a list of
// any length costs nothing until its rows are drawn.
#pragma once

#include "dreambook/dictionary.h"

#include <QAbstractListModel>

#include <cstdint>
#include <span>
#include <vector>

namespace ui {

class KeywordListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    KeywordListModel(const dreambook::Dictionary& dictionary, QObject* parent);

    // The view asks for an index for every row each time it lays itself out.
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void AssignWholeMasterList();
    void BeginUpdate();
    void EndUpdate();
    void Clear();
    void Append(std::uint32_t position);
    void Append(std::span<const std::uint32_t> positions);
    bool IsWholeMasterList() const { return whole_; }

    std::uint32_t PositionAt(int row) const;
    // The row of a master-list position, or -1 when the list lacks it. (Every
    // list is in master-list order: the filter's slice, the search's matches.)
    int RowOf(std::uint32_t position) const;
    std::string_view KeywordAt(int row) const; // Windows-1251

private:
    template <class Change> void Reset(Change&& change);

    const dreambook::Dictionary& dictionary_;
    std::vector<std::uint32_t> positions_;
    bool whole_ = false;
    int updateDepth_ = 0;
    bool changed_ = false;
};

} // namespace ui
