// Skin manager; see skin_manager.h.
#include "skin_manager.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionComplex>
#include <QWidget>

#include <algorithm>

namespace {
// The style under the skin: the desktop's own, but for the icon of a menu
// bar's overflow button, which the program's one-item menu bar never shows
// (its pictures would be decoded for nothing at start-up), and for the way a
// scroll bar is painted.
class SkinBaseStyle final : public QProxyStyle {
public:
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        if (control == CC_ScrollBar && PaintInTiles(control, option, painter, widget))
            return;
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

    QIcon standardIcon(StandardPixmap pixmap, const QStyleOption* option, const QWidget* widget) const override
    {
        if (pixmap == SP_ToolBarHorizontalExtensionButton)
            return {};
        return QProxyStyle::standardIcon(pixmap, option, widget);
    }

private:
    // The raster painter hands any fill or line of about a hundred spans or
    // more to helper threads in parts and waits for them all; a line is one
    // span per pixel. A scroll bar's gradients and edges are so little work
    // that the hand-offs cost far more: some 80 of them, about 3 ms, on the
    // first paint of the main window, and more with every repaint of a bar.
    // So a bar is painted in tiles of at most kTile by kTile pixels, each on
    // an image of its own that starts as a copy of the pixels under it and
    // goes back in their place, all on the window's thread. The look is the
    // same (where the painter clips a line at a tile's edge it may round a
    // pixel or two one or a few levels of grey apart). Painters that are not
    // raster images at one pixel per point paint the bar the usual way.
    static constexpr int kTile = 32;

    bool PaintInTiles(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                      const QWidget* widget) const
    {
        const QRect whole = option->rect;
        QPaintEngine* engine = painter ? painter->paintEngine() : nullptr;
        if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
            engine->paintDevice()->devType() != QInternal::Image)
            return false;
        const QImage& target = *static_cast<const QImage*>(engine->paintDevice());
        const QTransform toDevice = painter->deviceTransform();
        if (target.devicePixelRatio() != 1 || toDevice.type() > QTransform::TxTranslate || painter->opacity() != 1 ||
            painter->compositionMode() != QPainter::CompositionMode_SourceOver)
            return false;
        for (int top = whole.top(); top <= whole.bottom(); top += kTile) {
            for (int left = whole.left(); left <= whole.right(); left += kTile) {
                const QRect tile(left, top, std::min(kTile, whole.right() + 1 - left),
                                 std::min(kTile, whole.bottom() + 1 - top));
                QImage pixels = target.copy(toDevice.mapRect(tile));
                {
                    QPainter tilePainter(&pixels);
                    tilePainter.setRenderHints(painter->renderHints());
                    tilePainter.setFont(painter->font());
                    tilePainter.translate(-tile.left(), -tile.top());
                    QProxyStyle::drawComplexControl(control, option, &tilePainter, widget);
                }
                painter->save();
                painter->setCompositionMode(QPainter::CompositionMode_Source);
                painter->drawImage(tile.topLeft(), pixels);
                painter->restore();
            }
        }
        return true;
    }
};
} // namespace

TsSkinManager::TsSkinManager(QObject* parent) : QObject(parent)
{
    QFile file(QStringLiteral(":/skins/NextAlpha.qss"));
    if (file.open(QIODevice::ReadOnly))
        sheet_ = QString::fromUtf8(file.readAll());
    active_ = !sheet_.isEmpty();
}

void TsSkinManager::Apply(QWidget*) const
{
    // One skin for the whole program, as the skin manager always had: set on
    // the application once, it is read once for every window.
    if (active_ && qApp->styleSheet() != sheet_) {
        QApplication::setStyle(new SkinBaseStyle); // the application owns it
        qApp->setStyleSheet(sheet_);
    }
}

void TsSkinManager::InstallFonts()
{
    static const bool installed = [] {
        // Should a family be missing after all, a font of the same kind stands in.
        QFont::insertSubstitution(QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"));
        QFont::insertSubstitution(QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono"));
        QFont::insertSubstitution(QStringLiteral("Z003"), QStringLiteral("DejaVu Serif"));
        // Every font the windows use holds all of Windows-1251, so the windows
        // never need glyphs from fallback fonts; not merging them saves the
        // start-up time that finding fallbacks for each font would cost.
        QFont base(QStringLiteral("Liberation Sans"), 8);
        base.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferNoShaping));
        QApplication::setFont(base);
        return true;
    }();
    (void)installed;
}
