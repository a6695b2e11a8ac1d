// The style under the skin; see skin_style.h.
#include "skin_style.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QStyleOptionComplex>

#include <algorithm>

void TsSkinStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     QPainter* painter, const QWidget* widget) const
{
    if (control == CC_ScrollBar && PaintInTiles(control, option, painter, widget))
        return;
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

QIcon TsSkinStyle::standardIcon(StandardPixmap pixmap, const QStyleOption* option,
                                const QWidget* widget) const
{
    if (pixmap == SP_ToolBarHorizontalExtensionButton)
        return {};
    return QProxyStyle::standardIcon(pixmap, option, widget);
}

bool TsSkinStyle::PaintInTiles(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                               const QWidget* widget) const
{
    const QRect whole = option->rect;
    QPaintEngine* engine = painter ? painter->paintEngine() : nullptr;
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
        engine->paintDevice()->devType() != QInternal::Image)
        return false;
    const QImage& target = *static_cast<const QImage*>(engine->paintDevice());
    const QTransform toDevice = painter->deviceTransform();
    if (target.devicePixelRatio() != 1 || toDevice.type() > QTransform::TxTranslate ||
        painter->opacity() != 1 || painter->compositionMode() != QPainter::CompositionMode_SourceOver)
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
