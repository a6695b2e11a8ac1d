// Skin manager; see skin_manager.h.
#include "skin_manager.h"

#include "skin_style.h"

#include <QApplication>
#include <QFont>
#include <QWidget>

TsSkinManager::TsSkinManager(QObject* parent) : QObject(parent)
{
}

void TsSkinManager::Apply(QWidget*) const
{
    // One skin for the whole program, as the skin manager always had: set on
    // the application once, it reaches every window.
    if (!dynamic_cast<TsSkinStyle*>(QApplication::style()))
        QApplication::setStyle(new TsSkinStyle); // the application owns it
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
