// The fonts the program draws with, made known to fontconfig before the
// toolkit looks for any (Linux). The windows name only a few installed
// families (Liberation Sans and Mono, Z003, with DejaVu standing in should one
// be missing), so instead of the desktop's whole configuration (dozens of XML
// files and every installed font, the largest part of start-up) fontconfig gets
// one made of the folders of these fonts, with Debian's rendering defaults and
// the user's own font settings still read. If any of the families is missing,
// nothing changes and the desktop's configuration is used.
// Elsewhere this does nothing.
#pragma once

#include <string>
#include <vector>

namespace platform {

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

} // namespace platform
