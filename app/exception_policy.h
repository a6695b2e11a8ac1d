// How exceptions reach the user. Every event handler runs through RunHandler:
// the silent abort (EAbort) is swallowed, any other exception is shown in one
// error box with the application's title as caption, and the program goes on.
// No exception ever crosses the Qt event loop.
#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <utility>

namespace lunavel {

// The message as the error box shows it: a full stop is added unless the
// message is empty or its last character sorts at or before ".".
QString WithFullStop(const QString& message);

// Shows an error box with the message (full stop rule applied).
void ShowException(const QString& message);

// Deals with the exception: EAbort silently, anything else through ShowException.
void HandleException(std::exception_ptr error) noexcept;

template <class Handler> void RunHandler(Handler&& handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        HandleException(std::current_exception());
    }
}

// Replaces the message box (tests): it gets the caption and the text.
using MessageBoxHook = std::function<void(const QString& caption, const QString& text)>;
void SetMessageBoxHook(MessageBoxHook hook);

} // namespace lunavel
