#!/usr/bin/python3
"""The program as a screen reader sees it over the real accessibility bus.

Run inside a private session bus and an X server (the test command does
`dbus-run-session -- xvfb-run ... accessibility_bus.py --program lunavel
--title CAPTION`):
starts the program with Qt's AT-SPI bridge on, finds its window through the
accessibility registry, and checks that every control is there with its name
and nothing the window keeps hidden is, and that the list tells its size
and hands out its rows by number (through its table) rather than as children
to count; then types into the filter through the bus, clicks a keyword where
the bus says it is, reads the view, and quits through the menu. Exit 77 (skipped) when pyatspi or xdotool is missing."""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

try:
    import pyatspi
except ImportError:
    print("pyatspi is not installed: skipped")
    sys.exit(77)

FILTER = "Фильтр слов"
SEARCH = "Поиск слова в толкованиях (лучше 1 слово)"


def wait_for(what, probe, seconds=20.0):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = probe()
        if value:
            return value
        time.sleep(0.1)
    raise AssertionError(f"timed out waiting for {what}")


def find_window(title):
    for app in pyatspi.Registry.getDesktop(0):
        if app is None:
            continue
        for child in app:
            if child is not None and child.getRoleName() == "frame" and child.name == title:
                return child
    return None


def rows(table_object):
    """The names of a list's rows, asked for by number."""
    table = table_object.queryTable()
    return [table.getAccessibleAt(r, 0).name for r in range(table.nRows)]


def controls(root):
    """Every object under root, except the items of lists (thousands)."""
    found, stack = [], [root]
    while stack:
        node = stack.pop()
        found.append(node)
        if node.getRoleName() != "list":
            stack.extend(c for c in node if c is not None)
    return found


def by_role(objects, role):
    return [o for o in objects if o.getRoleName() == role]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--program", required=True)
    parser.add_argument("--title", required=True, help="the main window's caption")
    args = parser.parse_args()
    if not shutil.which("xdotool"):
        print("xdotool is not installed: skipped")
        return 77

    home = tempfile.mkdtemp(prefix="lunavel-a11y-")
    runtime = os.path.join(home, "run")
    os.mkdir(runtime, 0o700)
    env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="xcb",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    program = subprocess.Popen([args.program], env=env)
    failures = []

    def expect(what, condition):
        if not condition:
            failures.append(what)

    try:
        window = wait_for("the window on the accessibility bus", lambda: find_window(args.title))
        everything = controls(window)

        lists = by_role(everything, "list")
        expect(f"one list, named «Сны»: {[l.name for l in lists]}", [l.name for l in lists] == ["Сны"])
        texts = sorted(t.name for t in by_role(everything, "text"))
        expect(f"the three text fields by name (no hidden one): {texts}",
               texts == sorted([FILTER, SEARCH, "Толкование"]))
        for role, name in [("push button", "Поиск"), ("progress bar", "Ход поиска"),
                           ("spin button", "Размер шрифта"), ("menu item", "О программе"),
                           ("menu item", "О нас..."), ("menu item", "Выход")]:
            expect(f"a {role} «{name}»", any(o.name == name for o in by_role(everything, role)))
        notes = [o.name for o in by_role(everything, "label") if o.name.strip().startswith("Сны")]
        expect(f"the day note, read in Cyrillic letters: {notes}",
               len(notes) == 1 and not re.search("[A-Za-z]", notes[0]))

        # The list: no children to count, its size said, its rows by number.
        result = lists[0]
        whole = result.queryTable().nRows
        expect(f"the list reports no children to count: {result.childCount}", result.childCount == 0)
        expect("the list manages its descendants",
               result.getState().contains(pyatspi.STATE_MANAGES_DESCENDANTS))
        expect(f"the list tells its size: «{result.description}» for {whole} rows",
               whole > 1000 and re.fullmatch(f"{whole} слов[оа]?", result.description))

        # Type into the filter through the bus: the list follows.
        field = next(t for t in by_role(everything, "text") if t.name == FILTER)
        field.queryEditableText().setTextContents("ана")
        names = wait_for("the filtered list", lambda: (result.queryTable().nRows < whole and rows(result)), 5)
        expect(f"the list holds the keywords beginning «ана»: {names[:5]}…",
               all(n.startswith("ана") for n in names))

        # Click the first keyword where the bus says it is; the view shows it.
        first = result.queryTable().getAccessibleAt(0, 0)
        extents = first.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        x, y = extents.x + extents.width // 2, extents.y + extents.height // 2
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True, env=env)
        view = next(t for t in by_role(everything, "text") if t.name.startswith("Толкование"))
        wait_for("the view to name the keyword", lambda: view.name == "Толкование: " + names[0], 5)
        text = view.queryText()
        expect("the view holds the interpretation", text.getText(0, text.characterCount).strip())

        # Quit through the menu.
        exit_item = next(o for o in by_role(everything, "menu item") if o.name == "Выход")
        action = exit_item.queryAction()
        action.doAction(0)
        code = program.wait(timeout=10)
        expect(f"exit code 0 after «Выход», not {code}", code == 0)
    except Exception as error:  # a failure to find or drive something
        failures.append(f"{type(error).__name__}: {error}")
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()
        shutil.rmtree(home, ignore_errors=True)

    for f in failures:
        print(f"FAIL: {f}")
    if not failures:
        print("the window reads right over the accessibility bus")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
