// The about window: the program's name and version and a link to the maker's
// web site. Created hidden at start-up as a child of the main window (which
// owns it and is its transient parent), shown modally from the main menu.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class AboutWindow;
}

class AboutWindow final : public QDialog {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent = nullptr);
    ~AboutWindow() override;

    // Shows the window modally, centred on `owner`, until it is closed.
    int showModal(QWidget* owner);

    void onOk();
    // Opens the web address; when the desktop cannot, a message box says so
    // and gives the address to copy.
    void onOpenLink();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showLinkFailure(const QString& address);

    std::unique_ptr<Ui::AboutWindow> ui_;
    bool linkPlaced_ = false;
};
