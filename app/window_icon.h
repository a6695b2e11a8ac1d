// The program's icon on its windows, made from pixel tables built into the
// program: no picture is decoded at start-up.
#pragma once

namespace lunavel {

// Sets the application's window icon (every window shows it).
void SetWindowIcon();

} // namespace lunavel
