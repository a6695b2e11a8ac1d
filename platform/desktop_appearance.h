// Whether the desktop asks programs for a dark look, as the freedesktop
// settings portal tells it ("org.freedesktop.appearance" "color-scheme": 1
// prefers dark, 2 prefers light, 0 says nothing). Asked on the session bus
// the program keeps to (see session_bus.h): never when there is none, never
// starting the portal or a bus, and never waiting long for the answer.
#pragma once

#include <chrono>
#include <optional>

namespace platform {

inline constexpr std::chrono::milliseconds kPortalTimeout{150};

// True for dark, false for light or no preference; nothing when the
// question could not be asked or was not answered in time.
std::optional<bool> PortalPrefersDark(std::chrono::milliseconds timeout = kPortalTimeout);

} // namespace platform
