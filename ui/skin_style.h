// The style under the skin: the desktop's own, but for two things. The icon
// of a menu bar's overflow button, which the program's one-item menu bar never
// shows, is none (its pictures would be decoded for nothing at start-up). And
// a scroll bar is painted in small tiles: the raster painter hands any fill or
// line of about a hundred spans or more (a line is one span per pixel) to
// helper threads in parts and waits for them all, and a scroll bar's gradients
// and edges are so little work that those hand-offs cost far more (some 80 of
// them, about 3 ms, on the first paint of the main window, and more with every
// repaint of a bar). Each tile is painted on an image of its own that starts
// as a copy of the pixels under it and goes back in their place, all on the
// window's thread. The look is the same, but where a tile's edge cuts the
// slider the painter shades a pixel or two of its rounded corners a few levels
// of grey apart. Painters that are not raster images at one pixel per point
// paint the usual way.
#pragma once

#include <QProxyStyle>

class TsSkinStyle final : public QProxyStyle {
public:
    // Over the desktop's style, or over the given one (owned from then on).
    TsSkinStyle() = default;
    explicit TsSkinStyle(QStyle* base) : QProxyStyle(base) {}

    static constexpr int kTile = 32;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;
    QIcon standardIcon(StandardPixmap pixmap, const QStyleOption* option,
                       const QWidget* widget) const override;

private:
    bool PaintInTiles(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                      const QWidget* widget) const;
};
