// The skin manager: applies the program's one internal skin ("NextAlpha
// (internal)", painted by TsSkinStyle from skin_look.h) to the program's
// windows (set on the application, it reaches every window). Controls are
// skinned by their skin section (FORM, BUTTON, PANEL, STATUSBAR, GAUGE, EDIT,
// GROUPBOX), so only skinned controls change.
// It also sets up the fonts: the window definitions name the installed
// families that stand for the Windows fonts of the original look ("Liberation
// Sans" for MS Sans Serif, "Liberation Mono" for Courier and Courier New, "Z003"
// for Monotype Corsiva), each a font with every Windows-1251 letter, so no
// font is ever looked for under a name this system does not have.
#pragma once

#include <QObject>
#include <QString>

class QWidget;

class TsSkinManager final : public QObject {
    Q_OBJECT
public:
    explicit TsSkinManager(QObject* parent = nullptr);

    QString SkinName() const { return QStringLiteral("NextAlpha (internal)"); }
    // Call before the window's controls are made, so each is styled once,
    // as it is first shown.
    void Apply(QWidget* window) const;

    // The application's own font (tooltips, message boxes) is the windows'
    // font; glyphs are never sought in other fonts. Once per run.
    static void InstallFonts();
};
