// Work that can wait until a window is on screen: AfterFirstPaint runs a
// function once, on the event loop, right after the window's first paint has
// been delivered. Start-up uses it for what nobody can ask for before the
// main window shows (the about window), so the main window shows sooner.
#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace lunavel {

class AfterFirstPaint final : public QObject {
    Q_OBJECT
public:
    // Owned by the window; deleted once the function has run.
    static void Run(QWidget* window, std::function<void()> work);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AfterFirstPaint(QWidget* window, std::function<void()> work);
    std::function<void()> work_;
    bool queued_ = false;
};

} // namespace lunavel
