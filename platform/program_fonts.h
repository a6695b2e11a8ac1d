// The fonts the program draws with, made known to fontconfig before the
// toolkit looks for any (Linux). The windows name only a few installed
// families (Liberation Sans and Mono, Z003, with DejaVu standing in should one
// be missing), so instead of the desktop's whole configuration (dozens of XML
// files and every installed font, the largest part of start-up) fontconfig gets
// one made of the folders of these fonts, with Debian's rendering defaults and
// the user's own font settings still read. If any of the families is missing,
// or the user has named a configuration of their own (FONTCONFIG_FILE),
// nothing changes and that configuration is used. Elsewhere this does
// nothing.
//
// Should the windows find no font at all for one of their families (nor for
// its stand-in), the program says so once on stderr and goes on: without it
// every character would be an empty box, with nothing saying why.
#pragma once

#include <QString>

#include <array>
#include <string>
#include <vector>

namespace platform {

// The families the windows are drawn with, each with the installed family
// that stands in for it should it be missing.
struct WindowFamily {
    const char* family;
    const char* standIn;
};
inline constexpr std::array<WindowFamily, 3> kWindowFamilies = {{
    {"Liberation Sans", "DejaVu Sans"},
    {"Liberation Mono", "DejaVu Sans Mono"},
    {"Z003", "DejaVu Serif"},
}};

struct FontFolders {
    std::vector<std::string> folders;  // font folders (their fontconfig caches are used)
    std::vector<std::string> families; // every one must be found in them
};

// The folders and families of the program's fonts on this system.
FontFolders ProgramFontFolders();

// Makes a fontconfig configuration of these folders the current one. Returns
// false, changing nothing, when it cannot be built or lacks a family.
bool UseFontFolders(const FontFolders& fonts);

// UseFontFolders(ProgramFontFolders()), once per process, before the
// application object exists (its font database is filled on first use).
void UseProgramFonts();

// With the application object made: the warning that names each window family
// found neither itself nor in its stand-in, or nothing when every one is found.
QString MissingFontsWarning();
// Prints that warning, if any, on stderr; once per process. Nothing to do
// where the program's own configuration is in use: it holds every family.
void WarnAboutMissingFonts();

} // namespace platform
