// The program's one skin, "NextAlpha (internal)": its colours and how each
// skinned control is painted. A control carries its skin section in the
// dynamic property "skinSection" (FORM, BUTTON, PANEL, STATUSBAR, GAUGE, EDIT,
// GROUPBOX, LABEL, WEBLABEL); only those controls, the labels inside a panel
// or the status bar, a skinned window's menu bar, and the pop-up menus take
// the skin, so the plain edits, the lists and the interpretation view keep
// their own colours. SkinStyle asks SectionOf() which control it is
// painting and calls the painter here; nothing else reads these colours.
#pragma once

#include <QMargins>
#include <QRect>
#include <QRgb>

class QPainter;
class QString;
class QWidget;
class QFontMetrics;

namespace skin {

enum class Section { None, Form, Button, Panel, StatusBar, Gauge, Edit, GroupBox, Label, WebLabel };

// The section a control carries, or None.
Section SectionOf(const QWidget* widget);
// The section of the nearest skinned panel or status bar around a control.
Section ContainerOf(const QWidget* widget);

// Colours of the skin.
inline constexpr QRgb kFormBackground = 0xffb0cef1;
inline constexpr QRgb kInk = 0xff1f3550;            // menus, buttons, status bar, group titles
inline constexpr QRgb kPanelInk = 0xff243e5e;       // the day note
inline constexpr QRgb kLabelInk = 0xff10243c;       // skinned labels, a link under the mouse
inline constexpr QRgb kLinkInk = 0xff1d5fb4;        // a link
inline constexpr QRgb kLinkFocus = 0xffdce8f7;      // behind a link with the focus
inline constexpr QRgb kMenuBackground = 0xfff7fafe; // pop-up menus, group boxes
inline constexpr QRgb kMenuSelected = 0xffc6dcf5;
inline constexpr QRgb kEditSelection = 0xff5b95d6;
inline constexpr QRgb kMenuLine = 0xff93b4dc; // menu borders and separators, the bars' edges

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

} // namespace skin
