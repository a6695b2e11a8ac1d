// A start-up probe for any Qt Widgets program, loaded with LD_PRELOAD: it
// watches for the first paint of a top-level window and ends the process
// right after that paint has been delivered (and flushed to the screen), so
// the process's run time is its time to first paint. The program itself is
// not changed. With LUNAVEL_PROBE_MEMORY set it prints the peak resident
// memory (VmHWM, KiB) before it ends.
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QMetaObject>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

namespace {

long PeakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toLong();
    return -1;
}

class FirstPaint final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!fired_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            fired_ = true;
            // Queued: runs once this paint, the children's and the flush are done.
            QMetaObject::invokeMethod(
                this,
                [] {
                    if (qEnvironmentVariableIsSet("LUNAVEL_PROBE_MEMORY"))
                        std::printf("%ld\n", PeakKiB());
                    std::fflush(stdout);
                    _exit(0);
                },
                Qt::QueuedConnection);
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
