// The program's style: the desktop's own, with the skin (skin_look.h) on the
// controls that carry a skin section, painted by the style itself rather than
// by a style sheet, which would have every control of every window matched
// against its rules as it is first shown. Besides the skin, two things differ
// from the desktop's style. The icon of a menu bar's overflow button, which
// the program's one-item menu bar never shows, is none (its pictures would be
// decoded for nothing at start-up). And a scroll bar is painted in small
// tiles: the raster painter hands any fill or line of about a hundred spans or
// more (a line is one span per pixel) to helper threads in parts and waits for
// them all, and a scroll bar's gradients and edges are so little work that
// those hand-offs cost far more than the painting. Each tile
// is painted on an image of its own that starts as a copy of the pixels under
// it and goes back in their place, all on the window's thread. The look is the
// same, but where a tile's edge cuts the slider the painter shades a pixel or
// two of its rounded corners a few levels of grey apart. Painters that are not
// raster images at one pixel per point paint the usual way.
//
// The fonts: the window definitions name installed families that stand for
// the Windows fonts of the original look ("Liberation Sans" for MS Sans Serif,
// "Liberation Mono" for Courier and Courier New, "Z003" for Monotype Corsiva),
// each a font with every Windows-1251 letter, so no font is ever looked for
// under a name this system does not have.
#pragma once

#include <QProxyStyle>

class SkinStyle final : public QProxyStyle {
    Q_OBJECT
public:
    // The application's own font (tooltips, message boxes) is the windows'
    // font, and glyphs are never sought in other fonts. Once per run, before
    // the first window.
    static void InstallFonts();

    // Over the desktop's style, or over the given one (owned from then on).
    SkinStyle() = default;
    explicit SkinStyle(QStyle* base) : QProxyStyle(base) {}

    static constexpr int kTile = 32;

    void polish(QWidget* widget) override;
    using QProxyStyle::polish;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
    QIcon standardIcon(StandardPixmap pixmap, const QStyleOption* option,
                       const QWidget* widget) const override;

private:
    bool PaintInTiles(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                      const QWidget* widget) const;
};
