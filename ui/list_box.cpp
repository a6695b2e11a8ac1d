// Result list; see list_box.h.
#include "list_box.h"

TsListBox::TsListBox(QWidget* parent) : QListView(parent)
{
    setUniformItemSizes(true);
    setBatchSize(kBatchRows);
}

void TsListBox::doItemsLayout()
{
    // A batch still being laid out for a longer list that came before is
    // finished by the view's own timer; in one pass that timer lays out rows
    // from the first again, never more than a batch, which a short list fits.
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    setLayoutMode(rows > kBatchRows ? Batched : SinglePass);
    QListView::doItemsLayout();
}
