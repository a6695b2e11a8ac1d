// The window definitions generated from main_window.ui and about_window.ui.
// Their setup code names its parameter after the window object (MainWindow,
// AboutWindow), which is also the name of the window's class, so the
// shadowing warning is off here alone.
#pragma once

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#endif
#include "ui_about_window.h"
#include "ui_main_window.h"
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
