// The skin's colours and painters; see skin_look.h.
#include "skin_look.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QToolTip>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace skin {
namespace {

// One row of the lookup table below: the exact text a control's "skinSection" property must hold
// to get that section, compared case for case.
struct Named {
    const char* name;
    Section section;
};
// Searched from the start by SectionOf(); Section::None has no row, so any text not listed here
// gives None.
constexpr Named kSections[] = {
    {"FORM", Section::Form},           {"BUTTON", Section::Button},     {"PANEL", Section::Panel},
    {"STATUSBAR", Section::StatusBar}, {"GAUGE", Section::Gauge},       {"EDIT", Section::Edit},
    {"FIELD", Section::Field},         {"GROUPBOX", Section::GroupBox}, {"LABEL", Section::Label},
    {"WEBLABEL", Section::WebLabel},
};

// The variant that Current() and CurrentVariant() report; only Use() changes it, so painters use
// the light colours until it is called.
Variant g_variant = Variant::Light;

// Top to bottom of whatever it fills.
QLinearGradient Vertical(QRgb top, QRgb bottom)
{
    // Runs from (0,0) to (0,1) in bounding-box units, so the gradient stretches over the full
    // height of whatever rectangle it fills: on a 24-pixel-high button the top colour sits at its
    // first row and the bottom colour at its last, wherever the button is.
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
    // Saved and restored so the antialiasing, pen and brush set here do not carry over into the
    // caller's later drawing.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side puts the one-pixel pen, which is centred on the path, wholly on
    // the outer pixel rows and columns: a rect from x 0 to 99 becomes 0.5 to 99.5, so the border
    // covers exactly pixels 0 and 99.
    const QRectF box = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter->setPen(QPen(QColor(border), 1));
    painter->setBrush(fill);
    painter->drawRoundedRect(box, radius, radius);
    painter->restore();
}

// Like RoundedBox but with no border: the fill covers all of rect, with antialiased corners of the
// given radius.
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

Variant CurrentVariant()
{
    return g_variant;
}

const Colours& Current()
{
    // Any variant other than Dark gets the light colours.
    return g_variant == Variant::Dark ? kDark : kLight;
}

// Starts from a fresh QPalette; setColor with a role and no group sets that role in every colour
// group, so Active, Inactive and Disabled start out alike before the disabled overrides at the
// end.
QPalette Palette(Variant variant)
{
    const Colours& c = variant == Variant::Dark ? kDark : kLight;
    QPalette palette;
    const auto set = [&palette](QPalette::ColorRole role, QRgb color) {
        // fromRgba keeps each value's alpha byte, so roles whose colours carry an alpha below
        // 0xff, such as the placeholder text, stay see-through.
        palette.setColor(role, QColor::fromRgba(color));
    };
    set(QPalette::Window, c.window);
    set(QPalette::WindowText, c.windowText);
    set(QPalette::Base, c.base);
    set(QPalette::AlternateBase, c.alternateBase);
    set(QPalette::Text, c.text);
    set(QPalette::PlaceholderText, c.placeholderText);
    set(QPalette::Button, c.button);
    set(QPalette::ButtonText, c.buttonText);
    set(QPalette::BrightText, 0xffffffff);
    set(QPalette::Light, c.light);
    set(QPalette::Midlight, c.midlight);
    set(QPalette::Dark, c.dark);
    set(QPalette::Mid, c.mid);
    set(QPalette::Shadow, c.shadow);
    set(QPalette::Highlight, c.highlight);
    set(QPalette::HighlightedText, c.highlightedText);
    set(QPalette::Link, c.link);
    set(QPalette::LinkVisited, c.linkVisited);
    set(QPalette::ToolTipBase, c.toolTipBase);
    set(QPalette::ToolTipText, c.toolTipText);
    // Only these four roles and the three below differ for a disabled control; every other role
    // keeps its active colour in the Disabled group.
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::Dark})
        palette.setColor(QPalette::Disabled, role, QColor::fromRgba(c.disabledText));
    // A disabled control's Base takes the window colour, not Base, so its background matches the
    // window around it.
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor::fromRgba(c.window));
    palette.setColor(QPalette::Disabled, QPalette::Shadow, QColor::fromRgba(c.disabledShadow));
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor::fromRgba(c.disabledHighlight));
    return palette;
}

// The variant is stored first, so anything drawn as a result of the palette change reads the new
// colours from Current(); QToolTip keeps a palette of its own, so it is set as well.
void Use(Variant variant)
{
    g_variant = variant;
    const QPalette palette = Palette(variant);
    QApplication::setPalette(palette);
    QToolTip::setPalette(palette);
}

// A null widget, a missing property and an unknown name all give None; the property is compared as
// text after QVariant::toString().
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

// Starts at the parent, never the widget itself, and stops before the top-level window, so the
// window's own section is never checked; sections other than Panel and StatusBar on the way, such
// as a group box, are passed over.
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

// The bar's last pixel row is painted over in menuLine after the gradient; bar.bottom() is the
// last row inside bar, so the line stays within it.
void PaintMenuBar(QPainter* painter, const QRect& bar)
{
    const Colours& c = Current();
    painter->fillRect(bar, Vertical(c.menuBarTop, c.menuBarBottom));
    painter->fillRect(QRect(bar.left(), bar.bottom(), bar.width(), 1), QColor(c.menuLine));
}

void PaintMenuBarSelection(QPainter* painter, const QRect& item)
{
    RoundedFill(painter, item, 3, QColor(Current().menuSelected));
}

void PaintMenuPanel(QPainter* painter, const QRect& rect)
{
    painter->fillRect(rect, QColor(Current().menuBackground));
}

// Shrunk by one on the right and bottom because a one-pixel pen outlining an integer QRect draws
// one pixel past it there: for a 100-wide rect from x 0 the sides land on x 0 and 99.
void PaintMenuFrame(QPainter* painter, const QRect& rect)
{
    painter->save();
    painter->setPen(QColor(Current().menuLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

void PaintMenuSelection(QPainter* painter, const QRect& item)
{
    painter->fillRect(item, QColor(Current().menuSelected));
}

// Pressed beats hover for the fill, while focus beats hover for the border, so a focused button
// under the mouse gets the hover fill and the focus border.
void PaintButton(QPainter* painter, const QRect& rect, ButtonState state)
{
    const Colours& c = Current();
    QBrush fill = state.pressed ? QBrush(QColor(c.buttonPressed))
                  : state.hover ? QBrush(Vertical(c.buttonTop, c.buttonHoverBottom))
                                : QBrush(Vertical(c.buttonTop, c.buttonBottom));
    const QRgb border = state.focus   ? c.buttonFocusBorder
                        : state.hover ? c.buttonHoverBorder
                                      : c.buttonBorder;
    RoundedBox(painter, rect, 4, fill, border);
}

void PaintPanel(QPainter* painter, const QRect& rect)
{
    const Colours& c = Current();
    RoundedBox(painter, rect, 6, Vertical(c.panelTop, c.panelBottom), c.frame);
}

void PaintStatusBar(QPainter* painter, const QRect& rect)
{
    const Colours& c = Current();
    painter->fillRect(rect, Vertical(c.statusTop, c.statusBottom));
    // Unlike the menu bar, the line is the first pixel row, along the bar's top edge.
    painter->fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), QColor(c.menuLine));
}

// The track is inset by kGaugeMarginY at top and bottom, so a rect no taller than twice that
// margin draws nothing at all.
void PaintGauge(QPainter* painter, const QRect& rect, double fraction)
{
    const QRect track = rect.adjusted(0, kGaugeMarginY, 0, -kGaugeMarginY);
    if (track.height() <= 0)
        return;
    const Colours& c = Current();
    RoundedBox(painter, track, 3, QColor(c.gaugeTrack), c.frame);
    const QRect inside = track.adjusted(1, 1, -1, -1);
    // The fraction is clamped to 0..1 and rounded to whole pixels inside the border: 100 pixels
    // wide and 0.334 give 33.4 + 0.5, truncated to 33; 0.004 gives 0, and no fill is drawn.
    const int width = static_cast<int>(inside.width() * std::clamp(fraction, 0.0, 1.0) + 0.5);
    if (width > 0)
        RoundedFill(painter, QRect(inside.left(), inside.top(), width, inside.height()), 2,
                    Vertical(c.gaugeFillTop, c.gaugeFillBottom));
}

// Paints in two passes: first the whole box with the title's rectangle clipped away, which leaves
// a gap in both border and background, then the background alone under the part of the title
// inside the border, so only the border stays open.
void PaintGroupBox(QPainter* painter, const QRect& frame, const QRect& title)
{
    const Colours& c = Current();
    painter->save();
    if (!title.isEmpty())
        painter->setClipRegion(QRegion(frame).subtracted(QRegion(title)));
    RoundedBox(painter, frame, 6, QColor(c.menuBackground), c.frame);
    painter->restore();
    if (!title.isEmpty()) {
        // The background goes on under the title; only the border stops.
        painter->save();
        // Intersecting with the frame inset by one keeps this fill off the border pixels; the part
        // of the title above the frame's top edge is not filled and shows whatever lies behind the
        // group box.
        painter->setClipRect(title.intersected(frame.adjusted(1, 1, -1, -1)));
        painter->fillRect(frame, QColor(c.menuBackground));
        painter->restore();
    }
}

void PaintLinkFocus(QPainter* painter, const QRect& rect)
{
    RoundedFill(painter, rect, 2, QColor(Current().linkFocus));
}

// rounded gives an antialiased outline with 2-pixel corners, inset half a pixel as in RoundedBox;
// otherwise a plain square outline shrunk on the right and bottom as in PaintMenuFrame.
void PaintFieldFrame(QPainter* painter, const QRect& rect, bool rounded, bool focus)
{
    const Colours& c = Current();
    painter->save();
    painter->setPen(QColor(focus ? c.buttonFocusBorder : c.fieldFrame));
    painter->setBrush(Qt::NoBrush);
    if (rounded) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    } else {
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

} // namespace skin
