// The result list: a list view that lays out a long list in batches while
// nobody works with it (so that the whole list of tens of thousands of
// keywords, at start-up or after the filter is emptied, never holds up a
// paint), and all at once as soon as the user clicks, scrolls or presses a key
// in it, as soon as anyone asks where a row not yet laid out is, and whenever
// the list fits in one batch: everything the user or a screen reader reaches
// is laid out.
#pragma once

#include <QListView>

class ListBox : public QListView {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);

    // Rows laid out in one go while the list is left alone; the first batch
    // of a layout, which the next paint waits for, only as many as a list
    // as high as a screen shows.
    static constexpr int kBatchRows = 1000;
    static constexpr int kFirstBatchRows = 100;

    QModelIndex indexAt(const QPoint& point) const override;
    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

public slots:
    void doItemsLayout() override;

protected:
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void scrollContentsBy(int dx, int dy) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // Lays out every row now, if a batch is still pending. (Const because the
    // view's geometry queries are; the layout is the view's cache.)
    void LayOutEverything() const;

    mutable bool batching_ = false;
};
