// AfterFirstPaint; see after_first_paint.h.
#include "after_first_paint.h"

#include "exception_policy.h"

#include <QEvent>
#include <QWidget>

namespace lunavel {

AfterFirstPaint::AfterFirstPaint(QWidget* window, std::function<void()> work)
    : QObject(window), work_(std::move(work))
{
}

void AfterFirstPaint::Run(QWidget* window, std::function<void()> work)
{
    window->installEventFilter(new AfterFirstPaint(window, std::move(work)));
}

bool AfterFirstPaint::eventFilter(QObject* watched, QEvent* event)
{
    if (!queued_ && event->type() == QEvent::Paint) {
        queued_ = true;
        watched->removeEventFilter(this);
        // Queued: it runs once this paint, the children's and the flush are done.
        QMetaObject::invokeMethod(
            this,
            [this] {
                RunHandler(work_);
                deleteLater();
            },
            Qt::QueuedConnection);
    }
    return false;
}

} // namespace lunavel
