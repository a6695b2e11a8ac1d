// Web address opener; see url_opener.h.
#include "url_opener.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {
namespace {
std::function<bool(const QUrl&)>& Handler()
{
    static std::function<bool(const QUrl&)> handler;
    return handler;
}
} // namespace

bool OpenWebAddress(const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != "http" && scheme != "https") || url.host().isEmpty())
        return false;
    // A handler set by SetUrlHandler replaces the desktop call; an empty one falls back to it.
    return Handler() ? Handler()(url) : QDesktopServices::openUrl(url);
}

void SetUrlHandler(std::function<bool(const QUrl&)> handler)
{
    Handler() = std::move(handler);
}

} // namespace platform
