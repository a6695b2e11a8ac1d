// What a screen reader gets from the windows beyond Qt's own accessibility:
//  - controls a window keeps hidden for its own use (marked with the property
//    "accessibilityIgnored") are left out of the accessibility tree: their
//    container reports only its other children;
//  - the web address of the about window is a link that can be pressed;
//  - the result list gives its rows on demand (list_box_accessible.h);
//  - an announcer is a notification, spoken wherever the focus is
//    (announcer.h).
// The names of the controls come from the window definitions (label buddies
// and accessibleName) and from the windows as their content changes.
#pragma once

namespace ui {

// Installs the program's accessibility factory once; safe to call again.
void InstallAccessibility();

} // namespace ui
