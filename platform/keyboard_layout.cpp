// Keyboard layout switch; see keyboard_layout.h.
#include "keyboard_layout.h"

#include <QGuiApplication>

#include <utility>

#if defined(_WIN32)
#include <windows.h>
#elif defined(LUNAVEL_HAVE_X11)
#include <X11/XKBlib.h>
#include <cstdlib>
#include <cstring>
#include <string>
#endif

namespace platform {

#if defined(_WIN32)

static bool SystemSwitch()
{
    // KL_NAMELENGTH holds the eight hex digits plus the terminating NUL that the layout name
    // needs.
    char name[KL_NAMELENGTH];
    wsprintfA(name, "%.8X", 1049); // "00000419"
    const HKL layout = LoadKeyboardLayoutA(name, 0);
    // True only when both loading and activating succeed.
    return layout && ActivateKeyboardLayout(layout, 0);
}

#elif defined(LUNAVEL_HAVE_X11)

namespace {
// The group index of layout "ru" in an XKB symbols name such as
// "pc+us+ru:2+inet(evdev)", or -1.
int RussianGroup(const std::string& symbols)
{
    int group = 0;
    std::size_t pos = 0;
    // The <= lets the loop handle the last part; pos then passes the end by one and the loop
    // stops.
    while (pos <= symbols.size()) {
        std::size_t end = symbols.find('+', pos);
        if (end == std::string::npos)
            end = symbols.size();
        std::string part = symbols.substr(pos, end - pos);
        pos = end + 1;
        int index = -1;
        if (const auto colon = part.find(':'); colon != std::string::npos) {
            // ":N" names the group explicitly, counted from 1, so it is turned into a 0-based
            // index.
            index = std::atoi(part.c_str() + colon + 1) - 1;
            part.resize(colon);
        }
        if (const auto paren = part.find('('); paren != std::string::npos)
            part.resize(paren);
        // "pc", "inet" and empty parts are not layouts and do not take a group number.
        if (part == "pc" || part == "inet" || part.empty())
            continue;
        if (index < 0)
            index = group;
        ++group;
        // Example: "pc+us+ru:2+inet(evdev)" skips pc, counts us as group 0, and returns 1 from
        // ru:2.
        if (part == "ru")
            return index;
    }
    return -1;
}
} // namespace

static bool SystemSwitch()
{
    // Without an application object, or outside X11, there is no display, and the switch reports
    // failure.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return false;
    XkbDescPtr desc = XkbAllocKeyboard();
    if (!desc)
        return false;
    int group = -1;
    if (XkbGetNames(display, XkbSymbolsNameMask, desc) == Success && desc->names && desc->names->symbols) {
        if (char* symbols = XGetAtomName(display, desc->names->symbols)) {
            group = RussianGroup(symbols);
            XFree(symbols);
        }
    }
    // This frees the description together with the names fetched above.
    XkbFreeKeyboard(desc, 0, True);
    if (group < 0)
        return false;
    const bool ok = XkbLockGroup(display, XkbUseCoreKbd, static_cast<unsigned>(group));
    // The lock request is sent to the server before its result is reported.
    XSync(display, False);
    return ok;
}

#else

static bool SystemSwitch()
{
    return false;
}

#endif

namespace {
std::function<bool()>& Replacement()
{
    // Empty until SetRussianLayoutSwitch gives one; all calls in the process share it.
    static std::function<bool()> replacement;
    return replacement;
}
} // namespace

bool ActivateRussianLayout()
{
    // A replacement, once set, is called instead of the system switch; setting an empty function
    // brings the system switch back.
    return Replacement() ? Replacement()() : SystemSwitch();
}

void SetRussianLayoutSwitch(std::function<bool()> activate)
{
    Replacement() = std::move(activate);
}

} // namespace platform
