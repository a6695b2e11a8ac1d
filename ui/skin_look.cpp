// The skin's colours and painters; see skin_look.h.
#include "skin_look.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace skin {
namespace {

struct Named {
    const char* name;
    Section section;
};
constexpr Named kSections[] = {
    {"FORM", Section::Form},           {"BUTTON", Section::Button}, {"PANEL", Section::Panel},
    {"STATUSBAR", Section::StatusBar}, {"GAUGE", Section::Gauge},   {"EDIT", Section::Edit},
    {"GROUPBOX", Section::GroupBox},   {"LABEL", Section::Label},   {"WEBLABEL", Section::WebLabel},
};

// Top to bottom of whatever it fills.
QLinearGradient Vertical(QRgb top, QRgb bottom)
{
    QLinearGradient gradient(0, 0, 0, 1);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, QColor(top));
    gradient.setColorAt(1, QColor(bottom));
    return gradient;
}

// A rounded box with a one-pixel border inside `rect`, as a style sheet
// draws a border with a radius: the border's centre half a pixel in.
void RoundedBox(QPainter* painter, const QRect& rect, qreal radius, const QBrush& fill, QRgb border)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter->setPen(QPen(QColor(border), 1));
    painter->setBrush(fill);
    painter->drawRoundedRect(box, radius, radius);
    painter->restore();
}

void RoundedFill(QPainter* painter, const QRect& rect, qreal radius, const QBrush& fill)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    painter->drawRoundedRect(QRectF(rect), radius, radius);
    painter->restore();
}

} // namespace

Section SectionOf(const QWidget* widget)
{
    if (!widget)
        return Section::None;
    const QVariant value = widget->property("skinSection");
    if (!value.isValid())
        return Section::None;
    const QString name = value.toString();
    for (const Named& named : kSections)
        if (name == QLatin1String(named.name))
            return named.section;
    return Section::None;
}

Section ContainerOf(const QWidget* widget)
{
    for (const QWidget* w = widget ? widget->parentWidget() : nullptr; w && !w->isWindow();
         w = w->parentWidget()) {
        const Section section = SectionOf(w);
        if (section == Section::Panel || section == Section::StatusBar)
            return section;
    }
    return Section::None;
}

void PaintMenuBar(QPainter* painter, const QRect& bar)
{
    painter->fillRect(bar, Vertical(0xfff4f8fd, 0xffdce8f7));
    painter->fillRect(QRect(bar.left(), bar.bottom(), bar.width(), 1), QColor(kMenuLine));
}

void PaintMenuBarSelection(QPainter* painter, const QRect& item)
{
    RoundedFill(painter, item, 3, QColor(kMenuSelected));
}

void PaintMenuPanel(QPainter* painter, const QRect& rect)
{
    painter->fillRect(rect, QColor(kMenuBackground));
}

void PaintMenuFrame(QPainter* painter, const QRect& rect)
{
    painter->save();
    painter->setPen(QColor(kMenuLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

void PaintMenuSelection(QPainter* painter, const QRect& item)
{
    painter->fillRect(item, QColor(kMenuSelected));
}

void PaintButton(QPainter* painter, const QRect& rect, ButtonState state)
{
    QBrush fill = state.pressed ? QBrush(QColor(0xffbcd3f0))
                  : state.hover ? QBrush(Vertical(0xffffffff, 0xffcfe1f7))
                                : QBrush(Vertical(0xffffffff, 0xffdfeaf8));
    const QRgb border = state.focus ? 0xff3d6fae : state.hover ? 0xff4f7fb8 : 0xff7fa3cf;
    RoundedBox(painter, rect, 4, fill, border);
}

void PaintPanel(QPainter* painter, const QRect& rect)
{
    RoundedBox(painter, rect, 6, Vertical(0xfffbfdff, 0xffe6f0fb), 0xff8eb0da);
}

void PaintStatusBar(QPainter* painter, const QRect& rect)
{
    painter->fillRect(rect, Vertical(0xffe9f1fb, 0xffd3e3f6));
    painter->fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), QColor(kMenuLine));
}

void PaintGauge(QPainter* painter, const QRect& rect, double fraction)
{
    const QRect track = rect.adjusted(0, kGaugeMarginY, 0, -kGaugeMarginY);
    if (track.height() <= 0)
        return;
    RoundedBox(painter, track, 3, QColor(0xffd6e4f5), 0xff8eb0da);
    const QRect inside = track.adjusted(1, 1, -1, -1);
    const int width = static_cast<int>(inside.width() * std::clamp(fraction, 0.0, 1.0) + 0.5);
    if (width > 0)
        RoundedFill(painter, QRect(inside.left(), inside.top(), width, inside.height()), 2,
                    Vertical(0xff7fb3ea, 0xff3f7fc8));
}

void PaintGroupBox(QPainter* painter, const QRect& frame, const QRect& title)
{
    painter->save();
    if (!title.isEmpty())
        painter->setClipRegion(QRegion(frame).subtracted(QRegion(title)));
    RoundedBox(painter, frame, 6, QColor(kMenuBackground), 0xff8eb0da);
    painter->restore();
    if (!title.isEmpty()) {
        // The background goes on under the title; only the border stops.
        painter->save();
        painter->setClipRect(title.intersected(frame.adjusted(1, 1, -1, -1)));
        painter->fillRect(frame, QColor(kMenuBackground));
        painter->restore();
    }
}

void PaintLinkFocus(QPainter* painter, const QRect& rect)
{
    RoundedFill(painter, rect, 2, QColor(kLinkFocus));
}

} // namespace skin
