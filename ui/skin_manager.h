// The skin manager: holds the program's one internal skin ("NextAlpha
// (internal)", a style sheet embedded as a resource) and applies it to a
// window. Rules select controls by their skin section (FORM, BUTTON, PANEL,
// STATUSBAR, GAUGE, EDIT, GROUPBOX), so only skinned controls change.
// It also maps the Windows font families the windows name to installed fonts
// with Cyrillic letters.
#pragma once

#include <QObject>
#include <QString>

class QWidget;

class TsSkinManager final : public QObject {
    Q_OBJECT
public:
    explicit TsSkinManager(QObject* parent = nullptr);

    QString SkinName() const { return QStringLiteral("NextAlpha (internal)"); }
    void Apply(QWidget* window) const;

    // "MS Sans Serif", "Courier", "Courier New", "Monotype Corsiva".
    static void InstallFontSubstitutions();

private:
    QString sheet_;
    bool active_ = true;
};
