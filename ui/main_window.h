// The main window: the keyword filter and its result list, the full-text
// search, the day note, and the interpretation view, which marks the places a
// search matched and steps Back and Forward through the entries read (Alt+Left,
// Alt+Right, the mouse's back and forward buttons). Its controls come from
// main_window.ui; its handlers drive the dictionary core through the FilterWindow
// and SearchWindow interfaces, converting Windows-1251 text at this boundary.
// What a screen reader cannot read from a control (a search's outcome, the day
// note at start-up) it is told through an announcer.
#pragma once

#include "about_window.h"
#include "dreambook/filter.h"
#include "dreambook/reading_history.h"
#include "dreambook/search.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QMenu;

namespace Ui {
class MainWindow;
}
namespace ui {
class Announcer;
class KeywordListModel;
class RussianTyping;
} // namespace ui

class MainWindow final : public QMainWindow,
                         private dreambook::FilterWindow,
                         private dreambook::SearchWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The about window that "О нас..." shows (owned by its Qt parent).
    void setAboutWindow(AboutWindow* about) { aboutWindow_ = about; }

    // Handlers: what the user did.
    void onCreate();
    void onFirstShow();
    void onFilterEdited();
    void onFilterClicked();
    void onFilterToList(); // Down or Enter in the filter
    void onResultChosen();
    void onBack();
    void onForward();
    void onSearch();
    void onSearchKeyPress(char16_t key);
    void onSearchClicked();
    void onFontSizeChanged();
    void onCopy();
    void onAbout();
    void onQuit();

    // The text of the status bar's one panel.
    QString statusPanelText() const;
    dreambook::FullTextSearch& search() { return *search_; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // FilterWindow
    std::string FilterText() const override;
    void SetLoweredFilter(const std::string& text) override;
    std::string LoweredFilter() const override;
    void AssignWholeMasterList() override;
    void BeginResultUpdate() override;
    void ClearResults() override;
    void AddResult(std::uint32_t masterPosition) override;
    void EndResultUpdate() override;
    // SearchWindow (ClearResults and AddResult are shared)
    std::string SearchText() const override;
    void AddResults(std::span<const std::uint32_t> masterPositions) override;
    void SetProgress(int position) override;
    void ProcessMessages() override;

    // Centres the window in its frame in the screen's available area, or,
    // where it does not fit, keeps its title bar and menu there and lets the
    // view get shorter.
    void placeOnScreen(const QMargins& frame);
    void setWindowHeight(int height);
    void runFilterPass();
    // Shows the entry at a master-list position: its keyword and its text,
    // with the places the listed search matched marked.
    void showEntry(std::uint32_t position);
    void markMatches(std::string_view text);
    void clearMarks();
    // Chooses a row of the result list (showing its entry again from the top
    // when it is chosen already).
    void chooseRow(int row);
    // Shows an entry Back or Forward led to, choosing its row where the list
    // has it.
    void followHistory(std::optional<std::uint32_t> position);
    void showDayNote(const QString& note);
    void sayDayNote();
    // Puts the search's matches and progress gathered since the last time on
    // the screen.
    void showSearchState();
    int currentRow() const; // the selected row of the result list, or -1
    template <class Signal, class Sender>
    void bind(Sender* sender, Signal signal, void (MainWindow::*handler)());

    std::unique_ptr<Ui::MainWindow> ui_;
    QPointer<AboutWindow> aboutWindow_;
    QLabel* statusPanel_ = nullptr;
    ui::Announcer* announcer_ = nullptr;
    QMenu* viewContextMenu_ = nullptr;
    ui::KeywordListModel* results_ = nullptr;
    ui::KeywordListModel* master_ = nullptr;
    ui::RussianTyping* russianTyping_ = nullptr;
    std::unique_ptr<dreambook::FullTextSearch> search_;
    dreambook::ReadingHistory history_;
    bool shown_ = false;
    bool noteSaid_ = false; // said when the window first became active
    int selectionBeforeClick_ = -1;
    // What the search found between its yields, shown at most once a frame
    // (and when it ends), so that a fast search is not slowed down by
    // repainting the list and the progress bar in every yield.
    std::vector<std::uint32_t> pendingResults_;
    std::optional<int> pendingProgress_;
    QElapsedTimer searchShown_;
};
