// The window definitions generated from Unit1.ui and Unit2.ui. Their setup
// code names its parameter after the window object (Form1, Form2), like the
// program's window pointers, so the shadowing warning is off here alone.
#pragma once

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#endif
#include "ui_Unit1.h"
#include "ui_Unit2.h"
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
