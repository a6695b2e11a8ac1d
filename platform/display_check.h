// Whether the window has a display to go to, found out before the
// application object is made. The toolkit aborts the whole program (a core
// dump, and advice to reinstall) when its platform cannot connect, so the
// program first makes the same connection itself and, when it fails, says in
// its own words which display it tried and the likely cause.
//
// The platforms are worked out as the toolkit picks them: the last -platform
// argument, else QT_QPA_PLATFORM, else xcb, with wayland before it in a
// Wayland session (XDG_SESSION_TYPE) that is not GNOME's. X11 is tried with
// xcb_connect on the same display (the last -display argument, else DISPLAY)
// and the same XAUTHORITY; Wayland by connecting to the compositor's socket.
// The first platform that connects wins; a platform the program does not know
// how to try (offscreen, vnc, eglfs …) is left to the toolkit.
//
// The X connection the check made is kept open until the toolkit has its own:
// an X server with no client left resets itself (Xvfb does, unless started
// with -noreset), and a connection made while it resets is refused.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace platform {

// What decides the toolkit's platform.
struct PlatformChoice {
    std::string argument;    // the last -platform argument's value, or empty
    std::string environment; // QT_QPA_PLATFORM
    std::string sessionType; // XDG_SESSION_TYPE
    std::string desktops;    // XDG_CURRENT_DESKTOP and XDG_SESSION_DESKTOP
};

// The platform names the toolkit will try, in order, without their options
// ("wayland", "xcb" for "wayland;xcb:nograb").
std::vector<std::string> PlatformsToTry(const PlatformChoice& choice);

// The check, made on construction from this process's command line and
// environment.
class DisplayCheck {
public:
    DisplayCheck(int argc, const char* const* argv);
    ~DisplayCheck();
    DisplayCheck(const DisplayCheck&) = delete;
    DisplayCheck& operator=(const DisplayCheck&) = delete;

    // Empty when the window has somewhere to go, or its platform is one the
    // program does not try; otherwise the lines to print (each ending in '\n').
    const std::string& problem() const { return problem_; }

    // Closes the check's own connection, once the toolkit has connected.
    void release();

private:
    std::string problem_;
    xcb_connection_t* connection_ = nullptr;
};

} // namespace platform
