// The program's one skin, "NextAlpha (internal)", in a light and a dark
// variant: its colours, the palette it hands every window, and how each
// skinned control is painted. A control carries its skin section in the
// dynamic property "skinSection" (FORM, BUTTON, PANEL, STATUSBAR, GAUGE, EDIT,
// FIELD, GROUPBOX, LABEL, WEBLABEL); SkinStyle asks SectionOf() which control
// it is painting and calls the painter here. Every other colour a window
// shows (the view, the lists' rows, the captions, selections, tooltips, the
// about window) comes from the skin's palette, which Use() puts on the
// application in place of the desktop's, so the windows look the same
// whatever palette the desktop hands over.
#pragma once

#include <QMargins>
#include <QRect>
#include <QRgb>

class QPalette;
class QPainter;
class QString;
class QWidget;
class QFontMetrics;

namespace skin {

enum class Section { None, Form, Button, Panel, StatusBar, Gauge, Edit, Field, GroupBox, Label, WebLabel };

// The section a control carries, or None.
Section SectionOf(const QWidget* widget);
// The section of the nearest skinned panel or status bar around a control.
Section ContainerOf(const QWidget* widget);

enum class Variant { Light, Dark };

// Every colour of one variant.
struct Colours {
    QRgb formBackground;
    QRgb ink;            // menus, buttons, status bar, group titles
    QRgb panelInk;       // the day note
    QRgb labelInk;       // skinned labels, a link under the mouse
    QRgb linkInk;        // a link
    QRgb linkFocus;      // behind a link with the focus
    QRgb menuBackground; // pop-up menus, group boxes
    QRgb menuSelected;
    QRgb editSelection;
    QRgb menuLine; // menu borders and separators, the bars' edges
    QRgb menuBarTop, menuBarBottom;
    QRgb buttonTop, buttonBottom, buttonHoverBottom, buttonPressed;
    QRgb buttonBorder, buttonHoverBorder, buttonFocusBorder;
    QRgb panelTop, panelBottom;
    QRgb frame; // the day note's, the gauge's and the group box's borders
    QRgb statusTop, statusBottom;
    QRgb gaugeTrack, gaugeFillTop, gaugeFillBottom;
    QRgb field;      // behind the filter, its list and the search field
    QRgb fieldFrame; // around them; 0: the desktop style's frame
    // The palette's own roles.
    QRgb window, windowText; // the about window, the captions
    QRgb base, text;         // the view, the lists' rows, the fields' text
    QRgb button, buttonText, light, midlight, dark, mid, shadow; // scroll bars and the spin edit
    QRgb highlight, highlightedText;
    QRgb link, linkVisited, alternateBase, placeholderText, toolTipBase, toolTipText;
    QRgb disabledText, disabledShadow, disabledHighlight; // disabled controls (the rest as when enabled)
    QRgb mark, markInk;                                   // a place the search matched, in the view
};

// The light variant keeps the desktop palette Qt falls back on, but for a
// selection dark enough for white text.
inline constexpr Colours kLight{
    .formBackground = 0xffb0cef1,
    .ink = 0xff1f3550,
    .panelInk = 0xff243e5e,
    .labelInk = 0xff10243c,
    .linkInk = 0xff1d5fb4,
    .linkFocus = 0xffdce8f7,
    .menuBackground = 0xfff7fafe,
    .menuSelected = 0xffc6dcf5,
    .editSelection = 0xff5b95d6,
    .menuLine = 0xff93b4dc,
    .menuBarTop = 0xfff4f8fd,
    .menuBarBottom = 0xffdce8f7,
    .buttonTop = 0xffffffff,
    .buttonBottom = 0xffdfeaf8,
    .buttonHoverBottom = 0xffcfe1f7,
    .buttonPressed = 0xffbcd3f0,
    .buttonBorder = 0xff7fa3cf,
    .buttonHoverBorder = 0xff4f7fb8,
    .buttonFocusBorder = 0xff3d6fae,
    .panelTop = 0xfffbfdff,
    .panelBottom = 0xffe6f0fb,
    .frame = 0xff8eb0da,
    .statusTop = 0xffe9f1fb,
    .statusBottom = 0xffd3e3f6,
    .gaugeTrack = 0xffd6e4f5,
    .gaugeFillTop = 0xff7fb3ea,
    .gaugeFillBottom = 0xff3f7fc8,
    .field = 0xffb0cef1,
    .fieldFrame = 0,
    .window = 0xffefefef,
    .windowText = 0xff000000,
    .base = 0xffffffff,
    .text = 0xff000000,
    .button = 0xffefefef,
    .buttonText = 0xff000000,
    .light = 0xffffffff,
    .midlight = 0xffcacaca,
    .dark = 0xff9f9f9f,
    .mid = 0xffb8b8b8,
    .shadow = 0xff767676,
    .highlight = 0xff2a6aa8,
    .highlightedText = 0xffffffff,
    .link = 0xff0000ff,
    .linkVisited = 0xffff00ff,
    .alternateBase = 0xfff7f7f7,
    .placeholderText = 0x80000000,
    .toolTipBase = 0xffffffdc,
    .toolTipText = 0xff000000,
    .disabledText = 0xffbebebe,
    .disabledShadow = 0xffb1b1b1,
    .disabledHighlight = 0xff919191,
    .mark = 0xffffd75e,
    .markInk = 0xff000000,
};

// The dark variant: the same look by night.
inline constexpr Colours kDark{
    .formBackground = 0xff1e2a3a,
    .ink = 0xffd3e2f4,
    .panelInk = 0xffe9eef7,
    .labelInk = 0xfff2f6fc,
    .linkInk = 0xff8fc1ff,
    .linkFocus = 0xff2f4761,
    .menuBackground = 0xff263447,
    .menuSelected = 0xff3a5878,
    .editSelection = 0xff3567a6,
    .menuLine = 0xff44607f,
    .menuBarTop = 0xff2b3b51,
    .menuBarBottom = 0xff233246,
    .buttonTop = 0xff3a516d,
    .buttonBottom = 0xff2a3c52,
    .buttonHoverBottom = 0xff30465f,
    .buttonPressed = 0xff22364d,
    .buttonBorder = 0xff5a7ca6,
    .buttonHoverBorder = 0xff7598c4,
    .buttonFocusBorder = 0xff94bbea,
    .panelTop = 0xff2a3d56,
    .panelBottom = 0xff213148,
    .frame = 0xff4d6f99,
    .statusTop = 0xff243449,
    .statusBottom = 0xff1c2a3b,
    .gaugeTrack = 0xff1a2738,
    .gaugeFillTop = 0xff6fa6e6,
    .gaugeFillBottom = 0xff3a73b8,
    .field = 0xff172231,
    .fieldFrame = 0xff4d6f99,
    .window = 0xff202a36,
    .windowText = 0xffe6edf6,
    .base = 0xff121a24,
    .text = 0xffe6edf6,
    .button = 0xff2c3a4c,
    .buttonText = 0xffe3ecf8,
    .light = 0xff4b5f78,
    .midlight = 0xff3a4b60,
    .dark = 0xff161f2a,
    .mid = 0xff243142,
    .shadow = 0xff0c1118,
    .highlight = 0xff3567a6,
    .highlightedText = 0xffffffff,
    .link = 0xff8fc1ff,
    .linkVisited = 0xffc59bff,
    .alternateBase = 0xff182230,
    .placeholderText = 0x80e6edf6,
    .toolTipBase = 0xff2a3a4e,
    .toolTipText = 0xffeef3fa,
    .disabledText = 0xff7c8898,
    .disabledShadow = 0xff0c1118,
    .disabledHighlight = 0xff3a4656,
    .mark = 0xff6e5514,
    .markInk = 0xfffff1cc,
};

// The variant in use and its colours (the light one until Use() is called).
Variant CurrentVariant();
const Colours& Current();
// The palette of a variant, every role of every group set.
QPalette Palette(Variant variant);
// Makes a variant the one in use: its colours for the painters, its palette
// for the application and its tooltips. Once before the windows are made:
// windows that exist already keep the colours they were polished with.
void Use(Variant variant);

// Spacing the skin gives its controls.
inline constexpr int kMenuBarItemPadX = 10, kMenuBarItemPadY = 2;
inline constexpr int kMenuItemPadLeft = 18, kMenuItemPadRight = 22, kMenuItemPadY = 4;
inline constexpr int kMenuShortcutGap = 12; // between an item's text and its shortcut
inline constexpr int kPanelLabelPadX = 8, kPanelLabelPadY = 4;
inline constexpr int kStatusLabelPadLeft = 4;
inline constexpr int kGaugeMarginY = 6;
inline constexpr int kGroupBoxMarginTop = 7, kGroupBoxTitleLeft = 10;
inline constexpr QMargins kGroupBoxContents{3, 11, 3, 3}; // within the frame, clear of the title

// The menu bar of a skinned window: a light gradient with a line below.
// Painted whole or, for one item, clipped to it (items are see-through).
void PaintMenuBar(QPainter* painter, const QRect& bar);
void PaintMenuBarSelection(QPainter* painter, const QRect& item);
// A pop-up menu's panel and border, and the band behind a chosen item.
void PaintMenuPanel(QPainter* painter, const QRect& rect);
void PaintMenuFrame(QPainter* painter, const QRect& rect);
void PaintMenuSelection(QPainter* painter, const QRect& item);

struct ButtonState {
    bool hover = false;
    bool pressed = false;
    bool focus = false;
};
void PaintButton(QPainter* painter, const QRect& rect, ButtonState state);
// The frame of the day note.
void PaintPanel(QPainter* painter, const QRect& rect);
void PaintStatusBar(QPainter* painter, const QRect& rect);
// The gauge: a thin track across the middle of its place, filled from the
// left by `fraction` (0..1).
void PaintGauge(QPainter* painter, const QRect& rect, double fraction);
// A group box's frame below its title, the border left open where the
// title crosses it.
void PaintGroupBox(QPainter* painter, const QRect& frame, const QRect& title);
void PaintLinkFocus(QPainter* painter, const QRect& rect);
// A field's border, where the skin draws one (Colours::fieldFrame): a line
// edit's rounded, a list's square; in the focus colour while it has the focus.
void PaintFieldFrame(QPainter* painter, const QRect& rect, bool rounded, bool focus);

} // namespace skin
