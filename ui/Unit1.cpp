// Main window; see Unit1.h.
#include "Unit1.h"

#include "Unit2.h"
#include "accessibility.h"
#include "keyword_list_model.h"
#include "skin_manager.h"
#include "spin_edit.h"
#include "text_codec.h"

#include "generated_forms.h"

#include "app/application.h"
#include "app/exception_policy.h"
#include "dreambook/day_notes.h"
#include "platform/keyboard_layout.h"
#include "platform/local_time.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTextCursor>

#include <algorithm>

TForm1* Form1 = nullptr;

namespace {
constexpr int kClientWidth = 792;
constexpr int kClientHeight = 546;
constexpr char16_t kEnter = 13;
// A TAB in the view advances to the next half inch, as in the old rich-edit view.
constexpr qreal kTabStopPixels = 48;
// How often a running search shows what it has found: once a frame.
constexpr qint64 kFrameMilliseconds = 16;

// One character more than the longest keyword or interpretation: a longer
// filter or query can match nothing, so a field cut there after a huge paste
// finds exactly what the whole paste would, and no keystroke waits for the
// layout of megabytes of text.
int FieldLength(const dreambook::Dictionary& dictionary)
{
    std::size_t longest = 0;
    for (std::uint32_t i = 0; i < dictionary.masterList.size(); ++i)
        longest = std::max({longest, dictionary.masterList[i].size(), dictionary.TextAt(i).size()});
    return static_cast<int>(std::min(longest, dreambook::kInterpretBufferSize - 1)) + 1;
}
} // namespace

template <class Signal, class Sender>
void TForm1::Bind(Sender* sender, Signal signal, void (TForm1::*handler)())
{
    connect(sender, signal, this, [this, handler] { lunavel::RunHandler([&] { (this->*handler)(); }); });
}

// Fixed size, minimise but no maximise. Given at construction: changing the
// flags later would re-parent and restyle every control.
constexpr Qt::WindowFlags kFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                   Qt::WindowCloseButtonHint;

TForm1::TForm1(QWidget* parent) : QMainWindow(parent, kFlags), ui_(std::make_unique<Ui::TForm1>())
{
    TsSkinManager::InstallFonts();
    ui::InstallAccessibility();
    sSkinManager1 = new TsSkinManager(this);
    sSkinManager1->setObjectName(QStringLiteral("sSkinManager1"));
    sSkinManager1->Apply(this);
    ui_->setupUi(this);
    ui_->clientArea->setFixedSize(kClientWidth, kClientHeight);
    // The captions size themselves to their text.
    ui_->sLabel3->adjustSize();
    ui_->sLabel4->adjustSize();
    setFixedSize(kClientWidth, kClientHeight + ui_->MainMenu1->sizeHint().height());

    const dreambook::Dictionary& dictionary = dreambook::BuiltinDictionary();
    master_ = new ui::KeywordListModel(dictionary, this);
    master_->AssignWholeMasterList();
    // The hidden list gets its items when it is first shown: until then a list
    // view would lay out every keyword for nothing.
    ui_->sListBox2->installEventFilter(this);
    results_ = new ui::KeywordListModel(dictionary, this);
    ui_->sListBox1->setModel(results_);
    ui_->ProgressBar1->setMaximum(std::max(0, static_cast<int>(dictionary.masterList.size()) - 1));
    const int fieldLength = FieldLength(dictionary);
    for (QLineEdit* field : {ui_->sEdit1, ui_->Edit2, ui_->Edit1})
        field->setMaxLength(fieldLength);

    statusPanel0_ = new QLabel(ui_->sStatusBar1);
    statusPanel0_->setObjectName(QStringLiteral("sStatusBar1Panel0"));
    ui_->sStatusBar1->addWidget(statusPanel0_, 1);

    ui_->sMemo1->setTabStopDistance(kTabStopPixels);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(ui_->N2);
    connect(ui_->sMemo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->exec(ui_->sMemo1->viewport()->mapToGlobal(pos)); });

    Bind(ui_->sEdit1, &QLineEdit::textChanged, &TForm1::sEdit1Change);
    // A keyword is shown when the selection changes (mouse, arrow keys,
    // type-ahead) and again on a click on the keyword already chosen.
    Bind(ui_->sListBox1->selectionModel(), &QItemSelectionModel::selectionChanged, &TForm1::sListBox1Click);
    connect(ui_->sListBox1, &QAbstractItemView::pressed, this,
            [this] { selectionBeforeClick_ = CurrentRow(); });
    connect(ui_->sListBox1, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.row() == selectionBeforeClick_)
            lunavel::RunHandler([this] { sListBox1Click(); });
    });
    Bind(ui_->sButton1, &QPushButton::clicked, &TForm1::sButton1Click);
    Bind(ui_->sSpinEdit1, &TsSpinEdit::changed, &TForm1::sSpinEdit1Change);
    Bind(ui_->N2, &QAction::triggered, &TForm1::N2Click);
    Bind(ui_->N6, &QAction::triggered, &TForm1::N6Click);
    Bind(ui_->N1, &QAction::triggered, &TForm1::N1Click);
    // F10 opens the menu from the keyboard, as Alt does.
    connect(new QShortcut(QKeySequence(Qt::Key_F10), this), &QShortcut::activated, this,
            [this] { ui_->MainMenu1->setActiveAction(ui_->N4->menuAction()); });
    // Clicks into the edits, Enter in the search field and Ctrl+C in the view.
    for (QObject* o : {static_cast<QObject*>(ui_->sEdit1), static_cast<QObject*>(ui_->Edit1),
                       static_cast<QObject*>(ui_->sMemo1), static_cast<QObject*>(ui_->sListBox1)})
        o->installEventFilter(this);

    search_ = std::make_unique<dreambook::FullTextSearch>(dictionary, dreambook::InterpretationCache,
                                                          dreambook::CacheBuilt);
    dreambook::CacheBuilt = false;
    lunavel::RunHandler([this] { FormCreate(); });
}

TForm1::~TForm1()
{
    if (search_)
        search_->Cancel();
}

// --- Events -----------------------------------------------------------------

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (event->spontaneous() || shown_)
        return;
    shown_ = true;
    if (const QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
    lunavel::RunHandler([this] { FormShow(); });
}

void TForm1::closeEvent(QCloseEvent* event)
{
    search_->Cancel(); // a running search ends at its next yield
    QMainWindow::closeEvent(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui_->sListBox2 && event->type() == QEvent::Show && !ui_->sListBox2->model())
        ui_->sListBox2->setModel(master_);
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == ui_->sEdit1)
            lunavel::RunHandler([this] { sEdit1Click(); });
        else if (watched == ui_->Edit1)
            lunavel::RunHandler([this] { Edit1Click(); });
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == ui_->Edit1) {
            const char16_t ch = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                                    ? kEnter
                                    : (key->text().isEmpty() ? 0 : key->text().front().unicode());
            if (ch != 0)
                lunavel::RunHandler([this, ch] { Edit1KeyPress(ch); });
            return false; // the key goes on to the edit
        }
        if (watched == ui_->sListBox1 && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) &&
            key->modifiers() == Qt::NoModifier && !ui_->sListBox1->selectionModel()->hasSelection() &&
            results_->rowCount() > 0) {
            // With nothing chosen yet, the first arrow key chooses the first keyword
            // (the list marks its first row as current when it gets the focus).
            const QModelIndex first = results_->index(0, 0);
            ui_->sListBox1->selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect);
            return true;
        }
        if (watched == ui_->sMemo1 && key->matches(QKeySequence::Copy)) {
            lunavel::RunHandler([this] { N2Click(); });
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- Handlers ---------------------------------------------------------------

void TForm1::FormCreate()
{
    statusPanel0_->setText(ui::ToQString(dreambook::DayNote(platform::LocalDayOfMonth())));
}

void TForm1::FormShow()
{
    ui_->sLabel1->setText(StatusPanelText());
    // On screen the note keeps its Latin look-alike letters; read aloud it is Russian.
    ui_->sLabel1->setAccessibleName(
        ui::ToQString(dreambook::DayNoteForSpeech(ui::FromQString(StatusPanelText()))));
    statusPanel0_->setText(ui::ToQString(dreambook::Legend()));
    RunFilterPass();
}

void TForm1::sEdit1Change()
{
    RunFilterPass();
}

void TForm1::sEdit1Click()
{
    platform::ActivateRussianLayout();
    RunFilterPass();
}

int TForm1::CurrentRow() const
{
    const QModelIndexList selected = ui_->sListBox1->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.front().row();
}

void TForm1::sListBox1Click()
{
    const int row = CurrentRow();
    if (row < 0)
        return; // nothing chosen: nothing to show
    const std::string keyword(results_->KeywordAt(row));
    dreambook::InterpretBuffer buffer;
    dreambook::InterpretDream(keyword.c_str(), buffer);
    ui_->sMemo1->setPlainText(ui::ToQString(buffer));
    ui_->sLabel2->setText(ui::ToQString(keyword));
    ui_->sLabel2->adjustSize();
    ui_->sMemo1->setAccessibleName(QStringLiteral("Толкование: ") + ui_->sLabel2->text());
    // Every interpretation starts at its first line.
    ui_->sMemo1->moveCursor(QTextCursor::Start);
    ui_->sMemo1->verticalScrollBar()->setValue(0);
}

void TForm1::sButton1Click()
{
    const auto showTheEnd = qScopeGuard([this] { ShowSearchState(); });
    search_->Run(*this);
}

void TForm1::Edit1KeyPress(char16_t key)
{
    if (key == kEnter)
        sButton1Click();
}

void TForm1::Edit1Click()
{
    platform::ActivateRussianLayout();
}

void TForm1::sSpinEdit1Change()
{
    QFont font = ui_->sMemo1->font();
    // A typed 0 cannot be a font size; the smallest one stands in until the
    // field is left and brings the value into range.
    font.setPointSize(std::max(1, ui_->sSpinEdit1->Value()));
    ui_->sMemo1->setFont(font);
}

void TForm1::N2Click()
{
    const QTextCursor cursor = ui_->sMemo1->textCursor();
    if (!cursor.hasSelection())
        return;
    // Exactly the characters shown: paragraph ends become LF again.
    QString text = cursor.selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    QGuiApplication::clipboard()->setText(text);
}

void TForm1::N6Click()
{
    if (Form2)
        Form2->ShowModal(this);
}

void TForm1::N1Click()
{
    close();
}

// --- What the core sees -------------------------------------------------------

void TForm1::RunFilterPass()
{
    search_->ResultListRebuilt();
    dreambook::RunFilterPass(*this, dreambook::BuiltinDictionary());
}

QString TForm1::StatusPanelText() const
{
    return statusPanel0_->text();
}

std::string TForm1::FilterText() const
{
    return ui::FromQString(ui_->sEdit1->text());
}

void TForm1::SetLoweredFilter(const std::string& text)
{
    ui_->Edit2->setText(ui::ToQString(text));
}

std::string TForm1::LoweredFilter() const
{
    return ui::FromQString(ui_->Edit2->text());
}

void TForm1::AssignWholeMasterList()
{
    pendingResults_.clear();
    if (!results_->IsWholeMasterList()) {
        results_->AssignWholeMasterList();
        return;
    }
    // The list shows the whole master list already: assigning it again would
    // only clear the choice, so clear that without making the list lay out
    // every row again.
    QItemSelectionModel* selection = ui_->sListBox1->selectionModel();
    if (selection->hasSelection() || selection->currentIndex().isValid()) {
        selection->reset();
        ui_->sListBox1->viewport()->update();
    }
}

void TForm1::BeginResultUpdate()
{
    results_->BeginUpdate();
}

void TForm1::ClearResults()
{
    pendingResults_.clear(); // matches of a search whose list is being replaced
    results_->Clear();
}

void TForm1::AddResult(std::uint32_t masterPosition)
{
    results_->Append(masterPosition);
}

void TForm1::EndResultUpdate()
{
    results_->EndUpdate();
}

std::string TForm1::SearchText() const
{
    return ui::FromQString(ui_->Edit1->text());
}

void TForm1::AddResults(std::span<const std::uint32_t> masterPositions)
{
    pendingResults_.insert(pendingResults_.end(), masterPositions.begin(), masterPositions.end());
}

void TForm1::SetProgress(int position)
{
    pendingProgress_ = position;
}

void TForm1::ShowSearchState()
{
    if (!pendingResults_.empty()) {
        results_->Append(pendingResults_);
        pendingResults_.clear();
    }
    if (pendingProgress_) {
        ui_->ProgressBar1->setValue(*pendingProgress_);
        pendingProgress_.reset();
    }
    searchShown_.start();
}

void TForm1::ProcessMessages()
{
    if (!searchShown_.isValid() || searchShown_.elapsed() >= kFrameMilliseconds)
        ShowSearchState();
    lunavel::TApplication::ProcessMessages();
}
