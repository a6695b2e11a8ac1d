// Window icon; see window_icon.h.
#include "window_icon.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QPointer>
#include <QWidget>

namespace lunavel {
namespace {

void SetWindowIcon()
{
    // The sizes window managers show; larger ones come from the desktop
    // entry's icon theme.
    QIcon icon;
    for (const int size : {16, 32, 64})
        icon.addFile(QStringLiteral(":/icons/lunavel-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
}

// Watches one window for its first paint, then sets the icon and goes.
class FirstPaintWatch final : public QObject {
public:
    explicit FirstPaintWatch(QWidget& window) : QObject(&window) { window.installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // After the paint in progress, not inside it.
            QMetaObject::invokeMethod(
                qApp, [] { SetWindowIcon(); }, Qt::QueuedConnection);
            deleteLater();
        }
        return false;
    }
};

} // namespace

void SetWindowIconAfterFirstPaint(QWidget& window)
{
    new FirstPaintWatch(window); // owned by the window
}

} // namespace lunavel
