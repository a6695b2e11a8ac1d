// The about window: the program's name and version and a link to the maker's
// web site. Created hidden at start-up as a child of the main window (which
// owns it and is its transient parent), shown modally from the main menu.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TForm2;
}

class TForm2 final : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

    // Shows the window modally, centred on `owner`, until it is closed.
    int ShowModal(QWidget* owner);

    void sButton1Click();
    void sWebLabel1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TForm2> ui_;
    bool linkPlaced_ = false;
};

extern TForm2* Form2;
