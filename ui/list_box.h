// The result list: a list view that lays out a long list in batches, so that
// a list of tens of thousands of keywords never holds up a paint or a
// keystroke, while a list that fits in one batch is laid out at once, as a
// click right after a change needs.
#pragma once

#include <QListView>

class TsListBox : public QListView {
    Q_OBJECT
public:
    explicit TsListBox(QWidget* parent = nullptr);

    // Rows laid out in one go; a longer list is laid out a batch at a time.
    static constexpr int kBatchRows = 1000;

public slots:
    void doItemsLayout() override;
};
