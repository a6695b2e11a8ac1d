// Session bus choice; see session_bus.h.
#include "session_bus.h"

#include <cstdio>
#include <cstdlib>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/stat.h>
#endif

namespace platform {
namespace {

// A path as a D-Bus address value: bytes outside the always-safe set escaped.
std::string AddressValue(const std::string& path)
{
    std::string out;
    for (const char c : path) {
        // Taken as unsigned so that bytes of 0x80 and above compare correctly and print as two hex
        // digits.
        const auto b = static_cast<unsigned char>(c);
        if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || c == '-' ||
            c == '_' || c == '/' || c == '.' || c == '\\' || c == '*') {
            out += c;
        } else {
            // Four bytes hold "%", two hex digits and the terminator. For example, "/tmp/a b/bus"
            // becomes "/tmp/a%20b/bus".
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", b);
            out += escaped;
        }
    }
    return out;
}

bool IsSocket(const std::string& path)
{
#if defined(__unix__) || defined(__APPLE__)
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
#else
    (void)path;
    return false;
#endif
}

} // namespace

// Three outcomes: nothing when an address is set, a unix:path to the runtime dir's bus socket when
// one exists, and "disabled:" otherwise.
std::optional<std::string> SessionBusAddressToSet(const char* address, const char* runtimeDir)
{
    // Only null counts as unset; an empty value is left as it is.
    if (address)
        return std::nullopt; // the session said which bus to use, or none
    if (runtimeDir && *runtimeDir) {
        const std::string socket = std::string(runtimeDir) + "/bus";
        // stat follows links. A path that exists but is not a socket falls through to "disabled:".
        if (IsSocket(socket))
            return "unix:path=" + AddressValue(socket);
    }
    return std::string("disabled:");
}

void KeepToTheSessionBus()
{
#if defined(__unix__) && !defined(__APPLE__)
    // Only on non-Apple Unix. setenv's overwrite flag is set, though a value comes back only when
    // the variable was unset.
    if (const auto value =
            SessionBusAddressToSet(std::getenv("DBUS_SESSION_BUS_ADDRESS"), std::getenv("XDG_RUNTIME_DIR")))
        ::setenv("DBUS_SESSION_BUS_ADDRESS", value->c_str(), 1);
#endif
}

} // namespace platform
