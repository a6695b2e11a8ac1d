// Window frame; see window_frame.h.
#include "window_frame.h"

#include <QGuiApplication>
#include <QWindow>

#if defined(LUNAVEL_HAVE_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cmath>
#endif

namespace platform {

#if defined(LUNAVEL_HAVE_X11)
namespace {

// The extents (left, right, top, bottom, in the server's pixels), if the
// window manager has set them.
bool ReadFrameExtents(Display* display, unsigned long window, long (&extents)[4])
{
    const Atom name = XInternAtom(display, "_NET_FRAME_EXTENTS", True);
    if (name == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool read = XGetWindowProperty(display, window, name, 0, 4, False, XA_CARDINAL, &type, &format,
                                         &count, &after, &data) == Success &&
                      data && type == XA_CARDINAL && format == 32 && count == 4;
    if (read) // format 32 comes as longs
        for (int i = 0; i < 4; ++i)
            extents[i] = reinterpret_cast<const long*>(data)[i];
    if (data)
        XFree(data);
    return read;
}

} // namespace
#endif

QMargins FrameMargins(const QWindow& window)
{
#if defined(LUNAVEL_HAVE_X11)
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    long extents[4] = {};
    if (x11 && x11->display() && ReadFrameExtents(x11->display(), window.winId(), extents)) {
        // Rounded up: the whole frame must fit wherever the window is placed.
        const qreal ratio = window.devicePixelRatio();
        const auto side = [ratio](long pixels) { return static_cast<int>(std::ceil(pixels / ratio)); };
        return {side(extents[0]), side(extents[2]), side(extents[1]), side(extents[3])};
    }
#endif
    return window.frameMargins();
}

} // namespace platform
