// Skin manager; see skin_manager.h.
#include "skin_manager.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QWidget>

TsSkinManager::TsSkinManager(QObject* parent) : QObject(parent)
{
    QFile file(QStringLiteral(":/skins/NextAlpha.qss"));
    if (file.open(QIODevice::ReadOnly))
        sheet_ = QString::fromUtf8(file.readAll());
    active_ = !sheet_.isEmpty();
}

void TsSkinManager::Apply(QWidget* window) const
{
    if (active_)
        window->setStyleSheet(sheet_);
}

void TsSkinManager::InstallFontSubstitutions()
{
    static const bool installed = [] {
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                                   {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
        QFont::insertSubstitutions(QStringLiteral("Courier"),
                                   {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
        QFont::insertSubstitutions(QStringLiteral("Courier New"),
                                   {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
        QFont::insertSubstitutions(QStringLiteral("Monotype Corsiva"),
                                   {QStringLiteral("Z003"), QStringLiteral("DejaVu Serif")});
        // Every font above holds all of Windows-1251, so the windows never
        // need glyphs from fallback fonts; not merging them saves most of the
        // start-up time that finding fallbacks for each family would cost.
        QFont base = QApplication::font();
        base.setStyleStrategy(QFont::NoFontMerging);
        QApplication::setFont(base);
        return true;
    }();
    (void)installed;
}
