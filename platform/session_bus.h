// The D-Bus session bus the program may use. Without one named in the
// environment, the D-Bus library would start its own daemon (dbus-launch),
// which writes under the home folder and outlives the program. Before the
// application object exists, the program names the session's bus (the one a
// systemd user session keeps in $XDG_RUNTIME_DIR/bus) or, failing that, none.
#pragma once

#include <optional>
#include <string>

namespace platform {

// The DBUS_SESSION_BUS_ADDRESS to set, given the current value (null when
// unset) and $XDG_RUNTIME_DIR (null when unset); nothing when it is set already.
std::optional<std::string> SessionBusAddressToSet(const char* address, const char* runtimeDir);

// Applies SessionBusAddressToSet to this process's environment.
void KeepToTheSessionBus();

} // namespace platform
