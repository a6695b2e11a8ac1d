// Main window; see main_window.h.
#include "main_window.h"

#include "about_window.h"
#include "accessibility.h"
#include "announcer.h"
#include "keyword_list_model.h"
#include "russian_typing.h"
#include "skin_look.h"
#include "spin_edit.h"
#include "spoken_text.h"
#include "text_codec.h"
#include "window_placement.h"

#include "generated_forms.h"

#include "app/exception_policy.h"
#include "dreambook/day_notes.h"
#include "lunavel/product.h"
#include "platform/keyboard_layout.h"
#include "platform/local_time.h"
#include "platform/window_frame.h"

#include <QAccessible>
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
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <functional>

namespace {
constexpr int kClientWidth = 792;
constexpr int kClientHeight = 546;
// On a screen too low for the whole window the interpretation view gets
// shorter, down to a few lines.
constexpr int kLeastViewHeight = 64;
constexpr char16_t kEnter = 13;
// A TAB in the view advances to the next half inch.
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

// Down, or Enter on either key, with nothing held.
bool IsDownOrEnter(const QKeyEvent* key)
{
    const Qt::KeyboardModifiers held = key->modifiers() & ~Qt::KeypadModifier;
    return held == Qt::NoModifier &&
           (key->key() == Qt::Key_Down || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter);
}

// The mouse's back and forward buttons, pressed anywhere in a window, step
// through its history; they do nothing else there (a list would choose the
// row under them). An application-wide filter, as the control under the
// pointer would otherwise take the press.
class HistoryButtons final : public QObject {
public:
    HistoryButtons(QWidget* window, std::function<void(bool forward)> step)
        : QObject(window), window_(window), step_(std::move(step))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
            type != QEvent::MouseButtonDblClick)
            return false;
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        if (button != Qt::BackButton && button != Qt::ForwardButton)
            return false;
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != window_)
            return false;
        if (type == QEvent::MouseButtonPress)
            step_(button == Qt::ForwardButton);
        return true;
    }

private:
    QWidget* window_;
    std::function<void(bool forward)> step_;
};
} // namespace

template <class Signal, class Sender>
void MainWindow::bind(Sender* sender, Signal signal, void (MainWindow::*handler)())
{
    connect(sender, signal, this, [this, handler] { lunavel::RunHandler([&] { (this->*handler)(); }); });
}

// Fixed size, minimise but no maximise. Given at construction: changing the
// flags later would re-parent and restyle every control.
constexpr Qt::WindowFlags kFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                   Qt::WindowCloseButtonHint;

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent, kFlags), ui_(std::make_unique<Ui::MainWindow>())
{
    ui_->setupUi(this);
    setWindowTitle(QStringLiteral(LUNAVEL_MAIN_CAPTION));
    ui_->clientArea->setFixedSize(kClientWidth, kClientHeight);
    // The captions size themselves to their text.
    ui_->searchCaption->adjustSize();
    ui_->filterCaption->adjustSize();
    setFixedSize(kClientWidth, kClientHeight + ui_->mainMenu->sizeHint().height());

    const dreambook::Dictionary& dictionary = dreambook::BuiltinDictionary();
    search_ = std::make_unique<dreambook::FullTextSearch>(dictionary, dreambook::InterpretationCache,
                                                          dreambook::CacheBuilt);
    dreambook::CacheBuilt = false;
    master_ = new ui::KeywordListModel(dictionary, this);
    master_->AssignWholeMasterList();
    // The hidden list gets its items when it is first shown: until then a list
    // view would lay out every keyword for nothing.
    ui_->masterList->installEventFilter(this);
    results_ = new ui::KeywordListModel(dictionary, this);
    ui_->resultList->setModel(results_);
    ui_->searchProgress->setMaximum(std::max(0, static_cast<int>(dictionary.masterList.size()) - 1));
    const int fieldLength = FieldLength(dictionary);
    for (QLineEdit* field : {ui_->filterEdit, ui_->loweredFilterEdit, ui_->searchEdit})
        field->setMaxLength(fieldLength);

    announcer_ = new ui::Announcer(this);
    statusPanel_ = new QLabel(ui_->statusBar);
    statusPanel_->setObjectName(QStringLiteral("statusPanel"));
    ui_->statusBar->addWidget(statusPanel_, 1);

    ui_->interpretationView->setTabStopDistance(kTabStopPixels);
    viewContextMenu_ = new QMenu(this);
    viewContextMenu_->setObjectName(QStringLiteral("viewContextMenu"));
    viewContextMenu_->addAction(ui_->copyAction);
    connect(ui_->interpretationView, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        viewContextMenu_->exec(ui_->interpretationView->viewport()->mapToGlobal(pos));
    });

    bind(ui_->filterEdit, &QLineEdit::textChanged, &MainWindow::onFilterEdited);
    // A keyword is shown when the selection changes (mouse, arrow keys,
    // type-ahead) and again on a click on the keyword already chosen.
    bind(ui_->resultList->selectionModel(), &QItemSelectionModel::selectionChanged,
         &MainWindow::onResultChosen);
    connect(ui_->resultList, &QAbstractItemView::pressed, this,
            [this] { selectionBeforeClick_ = currentRow(); });
    connect(ui_->resultList, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.row() == selectionBeforeClick_)
            lunavel::RunHandler([this] { onResultChosen(); });
    });
    bind(ui_->searchButton, &QPushButton::clicked, &MainWindow::onSearch);
    bind(ui_->fontSizeSpin, &SpinEdit::changed, &MainWindow::onFontSizeChanged);
    bind(ui_->copyAction, &QAction::triggered, &MainWindow::onCopy);
    bind(ui_->aboutAction, &QAction::triggered, &MainWindow::onAbout);
    bind(ui_->quitAction, &QAction::triggered, &MainWindow::onQuit);
    // F10 opens the menu from the keyboard, as Alt does.
    connect(new QShortcut(QKeySequence(Qt::Key_F10), this), &QShortcut::activated, this,
            [this] { ui_->mainMenu->setActiveAction(ui_->programMenu->menuAction()); });
    // Back and Forward: Alt+arrows, the keyboards' own keys and the mouse's buttons.
    auto* back = new QShortcut(this);
    back->setKeys({QKeySequence(Qt::ALT | Qt::Key_Left), QKeySequence(Qt::Key_Back)});
    bind(back, &QShortcut::activated, &MainWindow::onBack);
    auto* forward = new QShortcut(this);
    forward->setKeys({QKeySequence(Qt::ALT | Qt::Key_Right), QKeySequence(Qt::Key_Forward)});
    bind(forward, &QShortcut::activated, &MainWindow::onForward);
    new HistoryButtons(
        this, [this](bool ahead) { lunavel::RunHandler([this, ahead] { ahead ? onForward() : onBack(); }); });
    // Clicks into the edits, Enter in the search field and Ctrl+C in the view.
    for (QObject* o :
         {static_cast<QObject*>(ui_->filterEdit), static_cast<QObject*>(ui_->searchEdit),
          static_cast<QObject*>(ui_->interpretationView), static_cast<QObject*>(ui_->resultList)})
        o->installEventFilter(this);
    // Keys typed into the two fields on a Latin layout give Russian letters
    // until a click has switched the keyboard to the Russian layout (filtered
    // before the window's own filter, which sees the Russian keys).
    russianTyping_ = new ui::RussianTyping(this);
    ui_->filterEdit->installEventFilter(russianTyping_);
    ui_->searchEdit->installEventFilter(russianTyping_);

    lunavel::RunHandler([this] { onCreate(); });
}

MainWindow::~MainWindow()
{
    if (search_)
        search_->Cancel();
}

// --- Events -----------------------------------------------------------------

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (event->spontaneous() || shown_)
        return;
    shown_ = true;
    placeOnScreen(windowHandle() ? windowHandle()->frameMargins() : QMargins());
    // A desktop puts its frame around the window only as it shows it: once it
    // is first on screen, a window that does not fit with its frame is placed
    // again for the frame it got.
    if (QWindow* window = windowHandle())
        window->installEventFilter(this);
    lunavel::RunHandler([this] { onFirstShow(); });
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // The day note is said once, when the window first becomes active: after
    // the screen reader has read the window's title and the focused control.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && shown_ && !noteSaid_) {
        noteSaid_ = true;
        QTimer::singleShot(0, this, [this] { lunavel::RunHandler([this] { sayDayNote(); }); });
    }
}

void MainWindow::placeOnScreen(const QMargins& frame)
{
    const QScreen* s = screen();
    if (!s)
        return;
    const int fullHeight = kClientHeight + ui_->mainMenu->sizeHint().height();
    const int leastHeight = height() - ui_->interpretationView->height() + kLeastViewHeight;
    const ui::WindowPlacement place =
        ui::PlaceWindow(s->availableGeometry(), frame, QSize(kClientWidth, fullHeight), leastHeight);
    setWindowHeight(place.height);
    setGeometry(QRect(place.framePosition + QPoint(frame.left(), frame.top()), size()));
}

void MainWindow::setWindowHeight(int height)
{
    // Only the interpretation view changes its height; the status bar stays
    // under it, at the bottom.
    const int change = height - this->height();
    if (change == 0)
        return;
    QWidget* view = ui_->interpretationView;
    view->resize(view->width(), view->height() + change);
    ui_->statusBar->move(ui_->statusBar->x(), ui_->statusBar->y() + change);
    ui_->clientArea->setFixedHeight(ui_->clientArea->height() + change);
    setFixedHeight(height);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    search_->Cancel(); // a running search ends at its next yield
    QMainWindow::closeEvent(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed()) {
        watched->removeEventFilter(this);
        const QMargins frame = platform::FrameMargins(*windowHandle());
        if (const QScreen* s = screen();
            s && !s->availableGeometry().contains(geometry().marginsAdded(frame)))
            placeOnScreen(frame);
    }
    if (watched == ui_->masterList && event->type() == QEvent::Show && !ui_->masterList->model())
        ui_->masterList->setModel(master_);
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == ui_->filterEdit)
            lunavel::RunHandler([this] { onFilterClicked(); });
        else if (watched == ui_->searchEdit)
            lunavel::RunHandler([this] { onSearchClicked(); });
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == ui_->filterEdit && IsDownOrEnter(key) && results_->rowCount() > 0) {
            lunavel::RunHandler([this] { onFilterToList(); });
            return true;
        }
        if (watched == ui_->searchEdit) {
            const char16_t ch = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                                    ? kEnter
                                    : (key->text().isEmpty() ? 0 : key->text().front().unicode());
            if (ch != 0)
                lunavel::RunHandler([this, ch] { onSearchKeyPress(ch); });
            return false; // the key goes on to the edit
        }
        if (watched == ui_->resultList && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) &&
            key->modifiers() == Qt::NoModifier && !ui_->resultList->selectionModel()->hasSelection() &&
            results_->rowCount() > 0) {
            // With nothing chosen yet, the first arrow key chooses the first keyword
            // (the list marks its first row as current when it gets the focus).
            const QModelIndex first = results_->index(0, 0);
            const bool wasCurrent = ui_->resultList->currentIndex() == first;
            ui_->resultList->selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect);
            if (wasCurrent) {
                // The current row did not move, so the list told nobody:
                // the screen reader hears of the chosen row here.
                QAccessibleEvent focus(ui_->resultList, QAccessible::Focus);
                focus.setChild(first.row());
                QAccessible::updateAccessibility(&focus);
            }
            return true;
        }
        if (watched == ui_->interpretationView && key->matches(QKeySequence::Copy)) {
            lunavel::RunHandler([this] { onCopy(); });
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- Handlers ---------------------------------------------------------------

void MainWindow::onCreate()
{
    statusPanel_->setText(ui::ToQString(dreambook::DayNote(platform::LocalDayOfMonth())));
}

void MainWindow::onFirstShow()
{
    showDayNote(statusPanelText());
    statusPanel_->setText(ui::ToQString(dreambook::Legend()));
    runFilterPass();
}

void MainWindow::showDayNote(const QString& note)
{
    ui_->dayNoteLabel->setText(note);
    // On screen the note keeps its Latin look-alike letters; read aloud it is Russian.
    ui_->dayNoteLabel->setAccessibleName(ui::ToQString(dreambook::DayNoteForSpeech(ui::FromQString(note))));
}

void MainWindow::sayDayNote()
{
    announcer_->say(ui_->dayNoteLabel->accessibleName().trimmed());
}

void MainWindow::onFilterEdited()
{
    runFilterPass();
}

void MainWindow::onFilterClicked()
{
    russianTyping_->setActive(!platform::ActivateRussianLayout());
    runFilterPass();
}

int MainWindow::currentRow() const
{
    const QModelIndexList selected = ui_->resultList->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.front().row();
}

void MainWindow::onFilterToList()
{
    if (results_->rowCount() == 0)
        return;
    ui_->resultList->setFocus(Qt::TabFocusReason);
    chooseRow(0);
}

void MainWindow::onResultChosen()
{
    const int row = currentRow();
    if (row < 0)
        return; // nothing chosen: nothing to show
    const std::uint32_t position = results_->PositionAt(row);
    history_.Visit(position);
    showEntry(position);
}

void MainWindow::onBack()
{
    followHistory(history_.Back());
}

void MainWindow::onForward()
{
    followHistory(history_.Forward());
}

void MainWindow::chooseRow(int row)
{
    const QModelIndex index = results_->index(row, 0);
    const bool chosenAlready = currentRow() == row;
    ui_->resultList->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    ui_->resultList->scrollTo(index);
    if (chosenAlready)
        onResultChosen();
}

void MainWindow::followHistory(std::optional<std::uint32_t> position)
{
    if (!position)
        return;
    if (const int row = results_->RowOf(*position); row >= 0) {
        chooseRow(row); // choosing it shows it
        return;
    }
    ui_->resultList->selectionModel()->clearSelection(); // no row stands for it
    showEntry(*position);
}

void MainWindow::showEntry(std::uint32_t position)
{
    const std::string keyword(dreambook::BuiltinDictionary().masterList[position]);
    dreambook::InterpretBuffer buffer;
    dreambook::InterpretDream(keyword.c_str(), buffer);
    ui_->interpretationView->setPlainText(ui::ToQString(buffer));
    markMatches(buffer);
    ui_->keywordLabel->setText(ui::ToQString(keyword));
    ui_->keywordLabel->adjustSize();
    ui_->interpretationView->setAccessibleName(QStringLiteral("Толкование: ") + ui_->keywordLabel->text());
    // Every interpretation starts at its first line.
    ui_->interpretationView->moveCursor(QTextCursor::Start);
    ui_->interpretationView->verticalScrollBar()->setValue(0);
}

// The marks are the view's extra selections: painted over the text, never
// part of it, so copying copies the plain text. Each character of the text is
// one position of the view's document (a line break included), so the
// search's byte offsets are document positions.
void MainWindow::markMatches(std::string_view text)
{
    QList<QTextEdit::ExtraSelection> marks;
    if (const std::string& query = search_->ListedQuery(); !query.empty()) {
        QTextCharFormat format;
        format.setBackground(QColor::fromRgba(skin::Current().mark));
        format.setForeground(QColor::fromRgba(skin::Current().markInk));
        QTextCursor cursor(ui_->interpretationView->document());
        for (const dreambook::TextSpan& span : dreambook::MatchSpans(text, query)) {
            cursor.setPosition(static_cast<int>(span.from));
            cursor.setPosition(static_cast<int>(span.from + span.length), QTextCursor::KeepAnchor);
            marks.append({cursor, format});
        }
    }
    ui_->interpretationView->setExtraSelections(marks);
}

void MainWindow::clearMarks()
{
    ui_->interpretationView->setExtraSelections({});
}

void MainWindow::onSearch()
{
    {
        const auto showTheEnd = qScopeGuard([this] { showSearchState(); });
        search_->Run(*this);
    }
    // Said once, when the last search asked for has listed all it found
    // (not when the filter took the list over, or the window closed).
    if (!search_->Running() && search_->Listed())
        announcer_->say(ui::SearchOutcome(results_->rowCount()));
}

void MainWindow::onSearchKeyPress(char16_t key)
{
    if (key == kEnter)
        onSearch();
}

void MainWindow::onSearchClicked()
{
    russianTyping_->setActive(!platform::ActivateRussianLayout());
}

void MainWindow::onFontSizeChanged()
{
    QFont font = ui_->interpretationView->font();
    // A typed 0 cannot be a font size; the smallest one stands in until the
    // field is left and brings the value into range.
    font.setPointSize(std::max(1, ui_->fontSizeSpin->Value()));
    ui_->interpretationView->setFont(font);
}

void MainWindow::onCopy()
{
    const QTextCursor cursor = ui_->interpretationView->textCursor();
    if (!cursor.hasSelection())
        return;
    // Exactly the characters shown: paragraph ends become LF again.
    QString text = cursor.selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    QGuiApplication::clipboard()->setText(text);
}

void MainWindow::onAbout()
{
    if (aboutWindow_)
        aboutWindow_->showModal(this);
}

void MainWindow::onQuit()
{
    close();
}

// --- What the core sees -------------------------------------------------------

void MainWindow::runFilterPass()
{
    search_->ResultListRebuilt();
    clearMarks();
    dreambook::RunFilterPass(*this, dreambook::BuiltinDictionary());
}

QString MainWindow::statusPanelText() const
{
    return statusPanel_->text();
}

std::string MainWindow::FilterText() const
{
    return ui::FromQString(ui_->filterEdit->text());
}

void MainWindow::SetLoweredFilter(const std::string& text)
{
    ui_->loweredFilterEdit->setText(ui::ToQString(text));
}

std::string MainWindow::LoweredFilter() const
{
    return ui::FromQString(ui_->loweredFilterEdit->text());
}

void MainWindow::AssignWholeMasterList()
{
    pendingResults_.clear();
    if (!results_->IsWholeMasterList()) {
        results_->AssignWholeMasterList();
        return;
    }
    // The list shows the whole master list already: assigning it again would
    // only clear the choice, so clear that without making the list lay out
    // every row again.
    QItemSelectionModel* selection = ui_->resultList->selectionModel();
    if (selection->hasSelection() || selection->currentIndex().isValid()) {
        selection->reset();
        ui_->resultList->viewport()->update();
    }
}

void MainWindow::BeginResultUpdate()
{
    results_->BeginUpdate();
}

void MainWindow::ClearResults()
{
    clearMarks();            // a new search starts, or the filter rebuilds the list
    pendingResults_.clear(); // matches of a search whose list is being replaced
    results_->Clear();
}

void MainWindow::AddResult(std::uint32_t masterPosition)
{
    results_->Append(masterPosition);
}

void MainWindow::EndResultUpdate()
{
    results_->EndUpdate();
}

std::string MainWindow::SearchText() const
{
    return ui::FromQString(ui_->searchEdit->text());
}

void MainWindow::AddResults(std::span<const std::uint32_t> masterPositions)
{
    pendingResults_.insert(pendingResults_.end(), masterPositions.begin(), masterPositions.end());
}

void MainWindow::SetProgress(int position)
{
    pendingProgress_ = position;
}

void MainWindow::showSearchState()
{
    if (!pendingResults_.empty()) {
        results_->Append(pendingResults_);
        pendingResults_.clear();
    }
    if (pendingProgress_) {
        ui_->searchProgress->setValue(*pendingProgress_);
        pendingProgress_.reset();
    }
    searchShown_.start();
}

void MainWindow::ProcessMessages()
{
    if (!searchShown_.isValid() || searchShown_.elapsed() >= kFrameMilliseconds)
        showSearchState();
    // Lets the window repaint and handle pending input while the search runs.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}
