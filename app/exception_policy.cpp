// Exception policy; see exception_policy.h.
#include "exception_policy.h"

#include "lunavel/product.h"

#include "dreambook/abort.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

namespace lunavel {
namespace {
MessageBoxHook& Hook()
{
    static MessageBoxHook hook;
    return hook;
}
} // namespace

QString WithFullStop(const QString& message)
{
    if (message.isEmpty() || message.back() <= QChar('.'))
        return message;
    return message + QChar('.');
}

void ShowException(const QString& message)
{
    const QString caption = QStringLiteral(LUNAVEL_TITLE);
    const QString text = WithFullStop(message);
    if (Hook()) {
        Hook()(caption, text);
        return;
    }
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // Before the application object exists there is no box to show.
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(caption), qUtf8Printable(text));
        return;
    }
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

void HandleException(std::exception_ptr error) noexcept
{
    try {
        try {
            std::rethrow_exception(error);
        } catch (const dreambook::EAbort&) {
            // the silent abort: nothing to show
        } catch (const std::exception& e) {
            ShowException(QString::fromUtf8(e.what()));
        } catch (...) {
            ShowException(QString());
        }
    } catch (...) {
        // Showing the box failed (out of memory, say): nothing more can be done.
    }
}

void SetMessageBoxHook(MessageBoxHook hook)
{
    Hook() = std::move(hook);
}

} // namespace lunavel
