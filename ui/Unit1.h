// The main window: the keyword filter and its result list, the full-text
// search, the day note, and the interpretation view. Its controls come from
// Unit1.ui; its handlers drive the dictionary core through the FilterWindow
// and SearchWindow interfaces, converting Windows-1251 text at this boundary.
#pragma once

#include "dreambook/filter.h"
#include "dreambook/search.h"

#include <QElapsedTimer>
#include <QMainWindow>

#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QMenu;
class TsSkinManager;
namespace Ui {
class TForm1;
}
namespace ui {
class KeywordListModel;
}

class TForm1 final : public QMainWindow, private dreambook::FilterWindow, private dreambook::SearchWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Handlers, named after their control and event.
    void FormCreate();
    void FormShow();
    void sEdit1Change();
    void sEdit1Click();
    void sListBox1Click();
    void sButton1Click();
    void Edit1KeyPress(char16_t key);
    void Edit1Click();
    void sSpinEdit1Change();
    void N2Click();
    void N6Click();
    void N1Click();

    // The text of status panel 0.
    QString StatusPanelText() const;
    dreambook::FullTextSearch& Search() { return *search_; }

protected:
    void showEvent(QShowEvent* event) override;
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

    void RunFilterPass();
    // Puts the search's matches and progress gathered since the last time on
    // the screen.
    void ShowSearchState();
    int CurrentRow() const; // the selected row of the result list, or -1
    template <class Signal, class Sender> void Bind(Sender* sender, Signal signal, void (TForm1::*handler)());

    std::unique_ptr<Ui::TForm1> ui_;
    TsSkinManager* sSkinManager1 = nullptr;
    QLabel* statusPanel0_ = nullptr;
    QMenu* PopupMenu1 = nullptr;
    ui::KeywordListModel* results_ = nullptr;
    ui::KeywordListModel* master_ = nullptr;
    std::unique_ptr<dreambook::FullTextSearch> search_;
    bool shown_ = false;
    int selectionBeforeClick_ = -1;
    // What the search found between its yields, shown at most once a frame
    // (and when it ends), so that a fast search is not slowed down by
    // repainting the list and the progress bar in every yield.
    std::vector<std::uint32_t> pendingResults_;
    std::optional<int> pendingProgress_;
    QElapsedTimer searchShown_;
};

// The main window of the running program.
extern TForm1* Form1;
