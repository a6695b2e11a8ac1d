// Window icon; see window_icon.h.
#include "window_icon.h"

#include "icon_pixels.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace lunavel {

void SetWindowIcon()
{
    QIcon icon;
    for (const IconPicture& picture : IconPictures()) {
        // The image reads the built-in table in place; each picture becomes one more size of the
        // same icon.
        const QImage image(reinterpret_cast<const uchar*>(picture.pixels), picture.width, picture.height,
                           QImage::Format_ARGB32_Premultiplied);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    // Set on the application, so windows made later show it too.
    QApplication::setWindowIcon(icon);
}

} // namespace lunavel
