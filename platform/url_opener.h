// Opens a web address in the desktop's browser. Only http and https
// addresses are ever opened; anything else is refused.
#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace platform {

// True if the address was handed to the desktop.
bool OpenWebAddress(const QString& address);

// Replaces the desktop's URL handler (tests); empty restores it.
void SetUrlHandler(std::function<bool(const QUrl&)> handler);

} // namespace platform
