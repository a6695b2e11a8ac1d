// Program fonts; see program_fonts.h.
#include "program_fonts.h"

#ifdef LUNAVEL_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <QFontDatabase>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace platform {

FontFolders ProgramFontFolders()
{
    return {
        {"/usr/share/fonts/truetype/liberation2", "/usr/share/fonts/opentype/urw-base35",
         "/usr/share/fonts/truetype/dejavu"},
        {"Liberation Sans", "Liberation Mono", "Z003", "DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif"}};
}

#ifdef LUNAVEL_HAVE_FONTCONFIG
namespace {

// Escapes only &, < and >. The result goes into element text, never an attribute, so quotes stay
// as they are. For example, "a&b" becomes "a&amp;b".
std::string Escaped(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The configuration: the folders with the system's caches, the rendering the
// desktop's own configuration gives by default, generic names for the toolkit's
// own texts, and whatever the user has configured.
std::string Configuration(const FontFolders& fonts)
{
    // The folders come first. The selectfont block then accepts only the named files and rejects
    // every other file, and the user's files are included last. The rendering edits use mode
    // append, so they rank after any value the pattern already carries.
    std::string xml = "<?xml version=\"1.0\"?>\n<fontconfig>\n";
    for (const auto& folder : fonts.folders)
        xml += "  <dir>" + Escaped(folder) + "</dir>\n";
    xml += R"(  <selectfont>
    <acceptfont>
      <glob>*/LiberationSans-Regular.ttf</glob><glob>*/LiberationSans-Bold.ttf</glob>
      <glob>*/LiberationMono-Regular.ttf</glob><glob>*/LiberationMono-Bold.ttf</glob>
      <glob>*/Z003-MediumItalic.otf</glob>
      <glob>*/DejaVuSans.ttf</glob><glob>*/DejaVuSans-Bold.ttf</glob>
      <glob>*/DejaVuSansMono.ttf</glob><glob>*/DejaVuSerif.ttf</glob>
    </acceptfont>
    <rejectfont><glob>*</glob></rejectfont>
  </selectfont>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
  <match target="pattern">
    <edit name="antialias" mode="append"><bool>true</bool></edit>
    <edit name="hinting" mode="append"><bool>true</bool></edit>
    <edit name="hintstyle" mode="append"><const>hintslight</const></edit>
    <edit name="rgba" mode="append"><const>none</const></edit>
    <edit name="lcdfilter" mode="append"><const>lcddefault</const></edit>
  </match>
  <alias><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias><family>serif</family><prefer><family>DejaVu Serif</family></prefer></alias>
  <alias><family>monospace</family><prefer><family>DejaVu Sans Mono</family></prefer></alias>
  <include ignore_missing="yes" prefix="xdg">fontconfig/conf.d</include>
  <include ignore_missing="yes" prefix="xdg">fontconfig/fonts.conf</include>
</fontconfig>
)";
    return xml;
}

// Lists every font the configuration knows, using an empty pattern that matches all. It collects
// each family name a font carries, since a font may carry several, by index n. Each wanted name
// must then appear exactly, case included. An empty list gives true.
bool HasFamilies(FcConfig* config, const std::vector<std::string>& families)
{
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* set = FcFontList(config, pattern, objects);
    std::vector<std::string> found;
    // FcFontList may return null; the guard then skips the loop and no family is found.
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* family = nullptr;
        for (int n = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, n, &family) == FcResultMatch; ++n)
            found.emplace_back(reinterpret_cast<const char*>(family));
    }
    if (set)
        FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    // Example: if only "Z003" is absent from found, all_of stops there and returns false.
    return std::all_of(families.begin(), families.end(), [&](const std::string& f) {
        return std::find(found.begin(), found.end(), f) != found.end();
    });
}

} // namespace

// Order matters: parse (complain off), build, check the families, and only then make the
// configuration current. Any failure destroys the new configuration, leaving the current one as it
// was.
bool UseFontFolders(const FontFolders& fonts)
{
    FcConfig* config = FcConfigCreate();
    if (!config)
        return false;
    const std::string xml = Configuration(fonts);
    const bool usable =
        FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.c_str()), FcFalse) &&
        FcConfigBuildFonts(config) && HasFamilies(config, fonts.families);
    // A refused FcConfigSetCurrent is treated like an unusable configuration.
    if (!usable || !FcConfigSetCurrent(config)) {
        FcConfigDestroy(config);
        return false;
    }
    FcConfigDestroy(config); // the current configuration keeps its own reference
    return true;
}
#else
// Without fontconfig this is always false, so programFontsInUse stays false and the missing-fonts
// warning still runs.
bool UseFontFolders(const FontFolders&)
{
    return false;
}
#endif

namespace {
// Written only by UseProgramFonts and read by WarnAboutMissingFonts.
bool programFontsInUse = false; // the program's own configuration, with every family
} // namespace

void UseProgramFonts()
{
    // A set but empty FONTCONFIG_FILE counts as unset.
    const char* own = std::getenv("FONTCONFIG_FILE");
    // The static is evaluated on the first call only; later calls reuse that result even if the
    // environment has changed since.
    static const bool used = !(own && *own) && UseFontFolders(ProgramFontFolders());
    programFontsInUse = used;
}

QString MissingFontsWarning()
{
    // Needs the application object, since the font database is filled on first use.
    const QStringList installed = QFontDatabase::families();
    const auto has = [&](const char* family) {
        return installed.contains(QString::fromLatin1(family), Qt::CaseInsensitive);
    };
    QStringList missing;
    for (const WindowFamily& f : kWindowFamilies)
        if (!has(f.family) && !has(f.standIn))
            missing << QStringLiteral("%1 (or %2)").arg(QLatin1String(f.family), QLatin1String(f.standIn));
    if (missing.isEmpty())
        return {};
    // With two families missing, the text reads "A (or B), C (or D) are missing"; with one, "is
    // missing".
    return QStringLiteral("lunavel: no font for the window's text: %1 %2 missing, so letters may show as "
                          "empty boxes. Install the fonts (Debian: fonts-liberation2, fonts-urw-base35, "
                          "fonts-dejavu-core).\n")
        .arg(missing.join(QStringLiteral(", ")),
             missing.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"));
}

void WarnAboutMissingFonts()
{
    if (programFontsInUse)
        return; // nothing missing, and no need to list every family to know it
    // The lambda runs once per process, and it returns true whether or not anything was printed.
    static const bool warned = [] {
        const QString warning = MissingFontsWarning();
        if (!warning.isEmpty())
            std::fputs(warning.toLocal8Bit().constData(), stderr);
        return true;
    }();
    (void)warned;
}

} // namespace platform
