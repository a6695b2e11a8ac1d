// What a screen reader gets from a ListBox: a list that tells its size and
// hands out its rows on demand, so that entering it costs the same for ten
// keywords as for fifty thousand.
//
// A screen reader that meets a list counts its children one by one: Orca asks
// every child for its role, two round trips per row, and says nothing until
// it is done (seconds for thousands of keywords, while the program's key
// events wait for it and time out). So the list reports no children of its
// own and marks itself as managing its descendants (Qt's bridge does that for
// any object with a table interface); it says how many keywords it holds in
// its description («5727 слов»); and it gives any row by its number: as
// child(row), as the table's cell (row, 0), and as the row under a point. The
// view's focus and selection events name their row by number too, so every
// move in the list reaches the screen reader as the row it lands on.
#pragma once

class ListBox;
class QAccessibleInterface;

namespace ui {

QAccessibleInterface* ListBoxInterface(ListBox* list);

} // namespace ui
