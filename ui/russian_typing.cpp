// Russian typing; see russian_typing.h.
#include "russian_typing.h"

#include "platform/russian_keys.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace ui {

bool RussianTyping::eventFilter(QObject* watched, QEvent* event)
{
    if (!active_ || event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
        return false;
    const std::optional<QChar> letter = platform::RussianLetter(key->nativeScanCode(), key->text());
    if (!letter)
        return false;
    // As the Russian layout sends it: the key is the capital letter's code.
    QKeyEvent russian(QEvent::KeyPress, letter->toUpper().unicode(), key->modifiers(), key->nativeScanCode(),
                      key->nativeVirtualKey(), key->nativeModifiers(), QString(*letter), key->isAutoRepeat(),
                      key->count());
    QCoreApplication::sendEvent(watched, &russian);
    return true;
}

} // namespace ui
