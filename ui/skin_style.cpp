// The style under the skin; see skin_style.h.
#include "skin_style.h"

#include "skin_look.h"

#include "platform/program_fonts.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEngine>
#include <QPainter>
#include <QStyleOption>

#include <algorithm>

using skin::Section;

// Registers, for each entry of platform::kWindowFamilies, the family Qt is to use when the named
// one is missing, then makes an 8-point Liberation Sans the application's font.
void SkinStyle::InstallFonts()
{
    // Should a family be missing after all, a font of the same kind stands in.
    for (const platform::WindowFamily& f : platform::kWindowFamilies)
        QFont::insertSubstitution(QString::fromLatin1(f.family), QString::fromLatin1(f.standIn));
    // Every font the windows use holds all of Windows-1251, so the windows
    // never need glyphs from fallback fonts; not merging them saves the
    // start-up time that finding fallbacks for each font would cost.
    QFont base(QStringLiteral("Liberation Sans"), 8);
    // NoFontMerging stops Qt from searching other fonts for glyphs this one lacks; PreferNoShaping
    // lets it skip text shaping where the font needs none.
    base.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferNoShaping));
    QApplication::setFont(base);
}

namespace {

// The menu bar of a skinned window.
bool SkinnedMenuBar(const QWidget* widget)
{
    // Decided by the window's section, not the bar's own: a menu bar counts as skinned when its
    // top-level window carries FORM.
    return qobject_cast<const QMenuBar*>(widget) && skin::SectionOf(widget->window()) == Section::Form;
}

// A field the skin draws the border of.
bool SkinFramed(const QWidget* widget)
{
    // A fieldFrame of 0, as in the light variant, leaves every field's frame to the underlying
    // style; otherwise only FIELD controls get the skin's border.
    return skin::Current().fieldFrame != 0 && skin::SectionOf(widget) == Section::Field;
}

bool IsMenu(const QWidget* widget)
{
    return qobject_cast<const QMenu*>(widget) != nullptr;
}

// Skips setPalette when the role already holds that colour as a brush set on the widget, so
// polishing it again changes nothing; the colour alone would not tell an inherited colour from one
// set here.
void SetColor(QWidget* widget, QPalette::ColorRole role, QRgb color)
{
    QPalette palette = widget->palette();
    if (palette.color(role) == QColor(color) && palette.isBrushSet(QPalette::Active, role))
        return;
    // setColor without a group sets the role in every colour group of the widget's palette.
    palette.setColor(role, QColor(color));
    widget->setPalette(palette);
}

// Follows the style's SH_UnderlineShortcut hint, so '&' mnemonics are underlined or hidden as in
// the rest of the style.
int MnemonicFlag(const QStyle* style, const QStyleOption* option, const QWidget* widget)
{
    return style->styleHint(QStyle::SH_UnderlineShortcut, option, widget) ? Qt::TextShowMnemonic
                                                                          : Qt::TextHideMnemonic;
}

// Text in one of the skin's inks, greyed when the control is disabled.
void DrawText(const QStyle* style, QPainter* painter, const QRect& rect, int flags,
              const QStyleOption* option, QRgb ink, const QString& text)
{
    // The pen is set here and drawItemText gets NoRole, which makes it draw with the painter's
    // pen, so the given ink is used in place of a palette role; when disabled, the palette's
    // disabled WindowText is used instead.
    painter->save();
    const bool enabled = option->state & QStyle::State_Enabled;
    painter->setPen(enabled ? QColor(ink) : option->palette.color(QPalette::Disabled, QPalette::WindowText));
    style->drawItemText(painter, rect, flags, option->palette, enabled, text, QPalette::NoRole);
    painter->restore();
}

} // namespace

// The base polish runs first; then the widget is coloured by its own section and, if it is a
// label, padded and coloured by the panel or status bar around it, so that ink replaces a LABEL
// section's labelInk.
void SkinStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    const skin::Colours& colours = skin::Current();
    switch (skin::SectionOf(widget)) {
    case Section::Form:
        // Lets the background be painted by the style through PE_Widget, where drawPrimitive fills
        // it with formBackground.
        widget->setAttribute(Qt::WA_StyledBackground);
        break;
    case Section::Button:
        // Needed for State_MouseOver to reach the button's style option, from which drawPrimitive
        // takes the hover look.
        widget->setAttribute(Qt::WA_Hover);
        SetColor(widget, QPalette::ButtonText, colours.ink);
        break;
    case Section::StatusBar:
        SetColor(widget, QPalette::WindowText, colours.ink);
        break;
    case Section::Edit:
        SetColor(widget, QPalette::Highlight, colours.editSelection);
        break;
    case Section::Field:
        SetColor(widget, QPalette::Base, colours.field);
        break;
    case Section::Label:
        SetColor(widget, QPalette::WindowText, colours.labelInk);
        break;
    case Section::WebLabel:
        // The ink follows the "hover" property as it stands when the widget is polished: labelInk
        // while it is set, linkInk otherwise.
        SetColor(widget, QPalette::WindowText,
                 widget->property("hover").toBool() ? colours.labelInk : colours.linkInk);
        break;
    case Section::GroupBox: // its title is painted in the skin's ink, its labels keep theirs
    case Section::Panel:
    case Section::Gauge:
    case Section::None:
        break;
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        // Applies to any QLabel whatever its own section; ContainerOf() returns only Panel,
        // StatusBar or None, and None leaves the label untouched.
        const Section container = skin::ContainerOf(widget);
        if (container == Section::Panel || container == Section::StatusBar) {
            if (container == Section::Panel) {
                label->setContentsMargins(skin::kPanelLabelPadX, skin::kPanelLabelPadY, skin::kPanelLabelPadX,
                                          skin::kPanelLabelPadY);
                SetColor(label, QPalette::WindowText, colours.panelInk);
            } else {
                // A status bar label gets only a left pad; the half-x indent below also applies on
                // its aligned side, so left-aligned text with an x 7 pixels wide sits 4 + 7 / 2 =
                // 7 pixels in.
                label->setContentsMargins(skin::kStatusLabelPadLeft, 0, 0, 0);
                SetColor(label, QPalette::WindowText, colours.ink);
            }
            // A padded label sets its text in by half an "x" on its aligned
            // sides, as a framed label does.
            if (label->indent() < 0)
                label->setIndent(label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2);
        }
    }
}

// Each case draws only for a widget of the matching kind and returns; anything else falls through
// to QProxyStyle, so unskinned controls keep the base style's look.
void SkinStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const
{
    switch (element) {
    case PE_Widget:
        if (skin::SectionOf(widget) == Section::Form) {
            painter->fillRect(option->rect, QColor(skin::Current().formBackground));
            return;
        }
        break;
    case PE_PanelButtonCommand:
        if (skin::SectionOf(widget) == Section::Button) {
            const bool enabled = option->state & State_Enabled;
            // Hover counts only while enabled, and State_On counts as pressed, so a checked toggle
            // button stays drawn down.
            skin::PaintButton(painter, option->rect,
                              {.hover = enabled && (option->state & State_MouseOver),
                               .pressed = (option->state & (State_Sunken | State_On)) != 0,
                               .focus = (option->state & State_HasFocus) != 0});
            return;
        }
        break;
    case PE_FrameLineEdit:
        if (SkinFramed(widget)) {
            skin::PaintFieldFrame(painter, option->rect, true, option->state & State_HasFocus);
            return;
        }
        break;
    case PE_FrameFocusRect:
        // A skinned button shows the focus by its border.
        if (skin::SectionOf(widget) == Section::Button)
            return;
        break;
    case PE_PanelStatusBar:
        if (skin::SectionOf(widget) == Section::StatusBar) {
            skin::PaintStatusBar(painter, option->rect);
            return;
        }
        break;
    case PE_FrameStatusBarItem: // asked for with the item, a control in the bar
        // Any control whose nearest panel or status bar is a skinned status bar gets no item
        // frame, so the bar's gradient shows around it unbroken.
        if (skin::ContainerOf(widget) == Section::StatusBar)
            return;
        break;
    case PE_PanelMenu:
        // Menus are recognised by type alone, so every QMenu gets the skin's panel, skinned window
        // or not.
        if (IsMenu(widget)) {
            skin::PaintMenuPanel(painter, option->rect);
            return;
        }
        break;
    case PE_FrameMenu:
        if (IsMenu(widget)) {
            skin::PaintMenuFrame(painter, option->rect);
            return;
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void SkinStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const
{
    switch (element) {
    case CE_MenuBarEmptyArea:
        if (SkinnedMenuBar(widget)) {
            // Uses widget->rect(), the same rect each item repaints, so the empty area and the
            // items draw one continuous gradient.
            skin::PaintMenuBar(painter, widget->rect());
            return;
        }
        break;
    case CE_MenuBarItem:
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
            item && SkinnedMenuBar(widget)) {
            skin::PaintMenuBar(painter, widget->rect()); // the item is see-through
            // The band is drawn only for a selected item; the text goes over it in ink either way.
            if (item->state & State_Selected)
                skin::PaintMenuBarSelection(painter, item->rect);
            DrawText(this, painter, item->rect,
                     Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip |
                         MnemonicFlag(this, option, widget),
                     option, skin::Current().ink, item->text);
            return;
        }
        break;
    case CE_MenuItem:
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
            item && IsMenu(widget)) {
            // A separator is one menuLine row through the item's vertical centre, inset by both
            // paddings: in a 200-wide item it is 200 - 18 - 22 = 160 pixels long.
            if (item->menuItemType == QStyleOptionMenuItem::Separator) {
                const int y = item->rect.center().y();
                painter->fillRect(QRect(item->rect.left() + skin::kMenuItemPadLeft, y,
                                        item->rect.width() - skin::kMenuItemPadLeft - skin::kMenuItemPadRight,
                                        1),
                                  QColor(skin::Current().menuLine));
                return;
            }
            // A disabled item under the mouse shows no band.
            if ((item->state & State_Selected) && (item->state & State_Enabled))
                skin::PaintMenuSelection(painter, item->rect);
            const QRect text = item->rect.adjusted(skin::kMenuItemPadLeft, 0, -skin::kMenuItemPadRight, 0);
            const int flags = Qt::AlignVCenter | Qt::TextSingleLine | MnemonicFlag(this, option, widget);
            // Text after a tab is the shortcut, drawn right-aligned in the same padded rect;
            // without a tab indexOf gives -1, left(-1) returns the whole text and only the first
            // DrawText runs.
            const qsizetype tab = item->text.indexOf(QLatin1Char('\t'));
            DrawText(this, painter, text, flags | Qt::AlignLeft, option, skin::Current().ink,
                     item->text.left(tab));
            if (tab >= 0)
                DrawText(this, painter, text, flags | Qt::AlignRight, option, skin::Current().ink,
                         item->text.mid(tab + 1));
            return;
        }
        break;
    case CE_MenuEmptyArea:
        if (IsMenu(widget))
            return; // the panel is painted already
        break;
    case CE_ShapedFrame:
        switch (skin::SectionOf(widget)) {
        case Section::Field:
            if (SkinFramed(widget)) {
                // Square and never in the focus colour: this is the list's frame, not a line
                // edit's.
                skin::PaintFieldFrame(painter, option->rect, false, false);
                return;
            }
            break;
        case Section::Panel:
            skin::PaintPanel(painter, option->rect);
            return;
        case Section::WebLabel: // a label's frame is painted before its text
            // Draws only the focus band and then falls through, so the base style still paints the
            // label's frame as usual.
            if (option->state & State_HasFocus)
                skin::PaintLinkFocus(painter, option->rect);
            break;
        default:
            break;
        }
        break;
    case CE_ProgressBar:
        if (const auto* bar = qstyleoption_cast<const QStyleOptionProgressBar*>(option);
            bar && skin::SectionOf(widget) == Section::Gauge) {
            // Worked in double so a large range cannot overflow, and an empty or inverted range
            // gives 0; minimum 10, maximum 60 and progress 35 give 25 / 50 = 0.5, and progress
            // below minimum is clamped to 0 by PaintGauge.
            const double span = double(bar->maximum) - bar->minimum;
            skin::PaintGauge(painter, bar->rect,
                             span > 0 ? (double(bar->progress) - bar->minimum) / span : 0.0);
            return;
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void SkinStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                   QPainter* painter, const QWidget* widget) const
{
    if (control == CC_GroupBox && skin::SectionOf(widget) == Section::GroupBox) {
        if (const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option)) {
            // Both rects come from this style's own subControlRect(), so the painting agrees with
            // the skinned geometry given below.
            const QRect title = subControlRect(control, option, SC_GroupBoxLabel, widget);
            skin::PaintGroupBox(painter, subControlRect(control, option, SC_GroupBoxFrame, widget), title);
            DrawText(this, painter, title,
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine |
                         MnemonicFlag(this, option, widget),
                     option, skin::Current().ink, box->text);
            return;
        }
    }
    // Scroll bars go through PaintInTiles when it can handle the painter; when it returns false
    // they are drawn the usual way below.
    if (control == CC_ScrollBar && PaintInTiles(control, option, painter, widget))
        return;
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

QRect SkinStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                                const QWidget* widget) const
{
    if (control == CC_GroupBox && skin::SectionOf(widget) == Section::GroupBox) {
        if (const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option)) {
            // The frame starts kGroupBoxMarginTop below the box's top while the title sits at the
            // top, so the title straddles the frame's top border; the contents lie inside the
            // frame less kGroupBoxContents.
            const QRect frame = box->rect.adjusted(0, skin::kGroupBoxMarginTop, 0, 0);
            switch (sub) {
            case SC_GroupBoxFrame:
                return frame;
            case SC_GroupBoxContents:
                return frame.marginsRemoved(skin::kGroupBoxContents);
            case SC_GroupBoxLabel: {
                // Measured with TextShowMnemonic, so an '&' marking a mnemonic is not counted as a
                // character.
                const QSize text = box->fontMetrics.size(Qt::TextShowMnemonic, box->text);
                return {box->rect.left() + skin::kGroupBoxTitleLeft, box->rect.top(), text.width(),
                        text.height()};
            }
            default:
                // Any other sub-control of a skinned group box, such as a check box, gets an empty
                // rect.
                return {};
            }
        }
    }
    return QProxyStyle::subControlRect(control, option, sub, widget);
}

QSize SkinStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                  const QWidget* widget) const
{
    // Each bar item grows by twice the paddings: a 30x15 text becomes 50x19.
    if (type == CT_MenuBarItem && SkinnedMenuBar(widget))
        return size + QSize(2 * skin::kMenuBarItemPadX, 2 * skin::kMenuBarItemPadY);
    if (type == CT_MenuItem && IsMenu(widget)) {
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
            if (item->menuItemType == QStyleOptionMenuItem::Separator)
                return {size.width(), 2 * skin::kMenuItemPadY + 1};
            // The gap is added only when a shortcut follows a tab, keeping it clear of the item's
            // text.
            const int gap = item->text.contains(QLatin1Char('\t')) ? skin::kMenuShortcutGap : 0;
            return {size.width() + skin::kMenuItemPadLeft + skin::kMenuItemPadRight + gap,
                    size.height() + 2 * skin::kMenuItemPadY};
        }
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

int SkinStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_MenuBarPanelWidth:
    case PM_MenuBarVMargin:
    case PM_MenuBarHMargin:
        // No panel border or margins, so the skinned bar's items start right at its edges.
        if (SkinnedMenuBar(widget))
            return 0;
        break;
    case PM_MenuPanelWidth:
        // One pixel of panel width leaves room for the border PaintMenuFrame draws.
        if (IsMenu(widget))
            return 1;
        break;
    case PM_MenuHMargin:
    case PM_MenuVMargin:
        if (IsMenu(widget))
            return 0;
        break;
    default:
        break;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

QIcon SkinStyle::standardIcon(StandardPixmap pixmap, const QStyleOption* option, const QWidget* widget) const
{
    // An empty icon for this pixmap whatever the widget, skinned or not.
    if (pixmap == SP_ToolBarHorizontalExtensionButton)
        return {};
    return QProxyStyle::standardIcon(pixmap, option, widget);
}

// Draws the control in tiles of at most kTile pixels a side: each tile's pixels are copied from
// the target image, the base style paints over the copy through a translated painter, and the
// result is written back in place. Returns false, drawing nothing, unless the painter draws
// straight into an unscaled QImage at full opacity with SourceOver.
bool SkinStyle::PaintInTiles(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                             const QWidget* widget) const
{
    const QRect whole = option->rect;
    QPaintEngine* engine = painter ? painter->paintEngine() : nullptr;
    // The pixels behind the control are read straight from the image, so only the raster engine
    // painting into a QImage will do.
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
        engine->paintDevice()->devType() != QInternal::Image)
        return false;
    const QImage& target = *static_cast<const QImage*>(engine->paintDevice());
    const QTransform toDevice = painter->deviceTransform();
    // Scaling, rotation, a device pixel ratio other than 1, transparency or another composition
    // mode would keep the copied pixels from matching the tile one to one, so such cases are left
    // to the caller.
    if (target.devicePixelRatio() != 1 || toDevice.type() > QTransform::TxTranslate ||
        painter->opacity() != 1 || painter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    for (int top = whole.top(); top <= whole.bottom(); top += kTile) {
        for (int left = whole.left(); left <= whole.right(); left += kTile) {
            // The last tile in a row or column is cut to what is left: with a right edge at 39 and
            // a tile starting at x 32, the width is 39 + 1 - 32 = 8, if that is less than kTile.
            const QRect tile(left, top, std::min(kTile, whole.right() + 1 - left),
                             std::min(kTile, whole.bottom() + 1 - top));
            // Under a pure translation mapRect gives the tile's device pixels at the same size;
            // the copy keeps what is already painted there as the background the base style draws
            // over.
            QImage pixels = target.copy(toDevice.mapRect(tile));
            {
                // The block ends tilePainter, so its drawing into pixels is finished before they
                // are drawn back.
                QPainter tilePainter(&pixels);
                // The caller's hints and font carry over, so the tile is drawn as that painter
                // would draw it.
                tilePainter.setRenderHints(painter->renderHints());
                tilePainter.setFont(painter->font());
                // Shifts the control, given in the option's coordinates, so the tile's corner maps
                // to the image's origin; only the part inside the tile reaches pixels.
                tilePainter.translate(-tile.left(), -tile.top());
                QProxyStyle::drawComplexControl(control, option, &tilePainter, widget);
            }
            painter->save();
            // Source mode writes the tile's pixels as they are, alpha included, instead of
            // blending them over the pixels they were copied from.
            painter->setCompositionMode(QPainter::CompositionMode_Source);
            painter->drawImage(tile.topLeft(), pixels);
            painter->restore();
        }
    }
    return true;
}
