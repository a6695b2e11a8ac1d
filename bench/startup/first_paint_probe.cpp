// A start-up probe for any Qt Widgets program, loaded with LD_PRELOAD: it
// watches for the first paint of a top-level window and ends the process
// right after that paint has been delivered (and flushed to the screen), so
// the process's run time is its time to first paint. The program itself is
// not changed.
#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>

#include <unistd.h>

namespace {

class FirstPaint final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!fired_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            qobject_cast<QWidget*>(watched)->isWindow()) {
            fired_ = true;
            // Queued: runs once this paint, the children's and the flush are done.
            QMetaObject::invokeMethod(
                this, [] { _exit(0); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool fired_ = false;
};

void InstallProbe()
{
    QCoreApplication::instance()->installEventFilter(new FirstPaint(QCoreApplication::instance()));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallProbe)

#include "first_paint_probe.moc"
