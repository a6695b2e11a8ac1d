#!/usr/bin/python3
"""The program heard through Orca, the screen reader, driven by the keyboard.

Run by tests/orca_test.sh, inside a private session bus:
    dbus-run-session -- /usr/bin/python3 tests/orca_test.py \\
        --program build/app/lunavel --large-program build/bench/lunavel_50000

Starts an X server of its own (Xvfb -noreset, with the us and ru layouts),
openbox, and Orca, speaking Russian through speech-dispatcher and espeak-ng to
a null audio device; Orca's debug output, written line by line, tells what it
says and when. Then it starts the program, presses keys with xdotool and
checks what Orca says:
  1. at start-up the window's title, then the day note in Russian letters;
  2. Tab into the list: its name, «список» and its size, within half a second
     (the time from the key to the first word is measured, three times);
  3. the first Down names the first keyword, the next Down the second;
  4. a search says how many keywords it found, or that none were;
  5. Tab into the list of the search's results, timed as in 2;
  6. the About window says its text;
  7. Enter on its web address, with no browser to open it: a message box
     says so and gives the address, and Orca reads it.
The same Tab into the list is then timed in the program built with a
dictionary of 50,000 entries. What the program's accessibility tree holds
(the list's rows, their number) is read over the bus with pyatspi to know
what Orca should say.

Prints what Orca said at each step, with the time after the step's key,
and the list-entry times. Exit 0 when everything is heard, 1 when not, 77
when something this needs is not installed. Every process it starts ends
when it ends, on a failure too.
"""
import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from collections import Counter
from datetime import datetime

try:
    import pyatspi
except ImportError:
    pyatspi = None

TITLE = "СОННИК Lunavel"
LIST_ENTRY_LIMIT = 0.5  # seconds from Tab to Orca's first word about the list
ENTRIES = 3  # list entries timed for each list

SPEECHD_CONF = """AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
DefaultLanguage "ru"
Timeout 5
"""

# Orca, started so that its debug file is written line by line (Orca opens it
# block-buffered): the path of that file, then Orca's own arguments.
ORCA_LAUNCHER = """
import builtins, runpy, sys
debug_file = sys.argv[1]
plain_open = builtins.open
def open_line_buffered(file, mode="r", buffering=-1, *args, **kwargs):
    if str(file) == debug_file and ("w" in mode or "a" in mode):
        buffering = 1
    return plain_open(file, mode, buffering, *args, **kwargs)
builtins.open = open_line_buffered
sys.argv = ["/usr/bin/orca", "--debug-file=" + debug_file, "--replace"]
runpy.run_path("/usr/bin/orca", run_name="__main__")
"""

SPEECH = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: '(.*?)' ?\{'established'", re.M | re.S)


def seconds_of_day(hours, minutes, seconds):
    return int(hours) * 3600 + int(minutes) * 60 + float(seconds)


def now():
    t = datetime.now()
    return seconds_of_day(t.hour, t.minute, t.second + t.microsecond / 1e6)


class Speech:
    """What Orca has said, from its debug file: (time of day in seconds, text)."""

    def __init__(self, path):
        self.path = path

    def all(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as f:
                text = f.read()
        except FileNotFoundError:
            return []
        return [(seconds_of_day(h, m, s), said.strip()) for h, m, s, said in SPEECH.findall(text)]

    def since(self, start):
        return [(t, said) for t, said in self.all() if t >= start]

    def wait(self, pattern, since, seconds=10.0):
        """The first thing said since `since` that matches; None after `seconds`."""
        rx = re.compile(pattern, re.S)
        deadline = time.monotonic() + seconds
        while True:
            for t, said in self.since(since):
                if rx.fullmatch(said):
                    return t, said
            if time.monotonic() > deadline:
                return None
            time.sleep(0.05)


class Processes:
    """Everything started here, ended in reverse order, each by its own id."""

    def __init__(self):
        self.started = []

    def start(self, args, env, **kwargs):
        p = subprocess.Popen(args, env=env, stdin=subprocess.DEVNULL, **kwargs)
        self.started.append(p)
        return p

    def stop(self, p):
        if p.poll() is None:
            p.terminate()
            try:
                p.wait(timeout=5)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()

    def stop_all(self):
        for p in reversed(self.started):
            self.stop(p)


def processes_with(marker):
    """Ids of the processes whose environment holds `marker` (here: our HOME)."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as f:
                if marker.encode() in f.read().split(b"\0"):
                    found.append(int(entry))
        except OSError:
            pass
    return found


def end_daemons(marker):
    """speech-dispatcher and its voice module, which Orca spawned and which
    outlive it: found by the home they were started with, ended by id."""
    for _ in range(20):
        left = processes_with(marker)
        if not left:
            return
        for pid in left:
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        time.sleep(0.2)
    for pid in processes_with(marker):
        os.kill(pid, signal.SIGKILL)


class Check:
    def __init__(self):
        self.failures = []
        self.transcript = []
        self.steps = []  # (title, start, end)
        self.late_keys = []  # the steps in which a key event was answered late

    def expect(self, what, ok):
        if not ok:
            self.failures.append(what)
        return ok

    def step(self, title, speech, start, end):
        self.steps.append((title, start, end))
        lines = [f"== {title}"]
        for t, said in speech.since(start):
            if t >= end:
                break
            lines.append(f"  +{(t - start) * 1000:6.0f} ms  «{' '.join(said.split())}»")
        self.transcript.extend(lines)
        print("\n".join(lines), flush=True)


def find_frame(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.get_process_id() != pid:
            continue
        for child in app:
            if child is not None and child.getRoleName() == "frame" and child.name.startswith(TITLE):
                return child
    return None


def find_list(frame):
    stack = [frame]
    while stack:
        node = stack.pop()
        if node.getRoleName() == "list" and node.name == "Сны":
            return node
        if node.getRoleName() != "list":
            stack.extend(c for c in node if c is not None)
    return None


class Session:
    """One program under Orca: its window, its list over the bus, the keys."""

    def __init__(self, env, procs, speech, check, program):
        self.env, self.procs, self.speech, self.check = env, procs, speech, check
        # No browser can be found: an empty PATH for the program, no BROWSER.
        program_env = dict(env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                           PATH=env["LUNAVEL_EMPTY_PATH"], QT_MESSAGE_PATTERN="%{time hh:mm:ss.zzz} %{message}")
        for name in ("BROWSER", "DEFAULT_BROWSER", "XDG_CURRENT_DESKTOP"):
            program_env.pop(name, None)
        self.started_at = now()
        with open(os.path.join(env["HOME"], "program.log"), "w") as log:
            self.process = procs.start([program], program_env, stdout=subprocess.DEVNULL, stderr=log)
        self.window = self.xdotool("search", "--sync", "--onlyvisible", "--name", "^" + TITLE).split()[0]
        self.xdotool("windowactivate", "--sync", self.window)
        frame = None
        deadline = time.monotonic() + 20
        while frame is None and time.monotonic() < deadline:
            frame = find_frame(self.process.pid)
            time.sleep(0.1)
        self.list = find_list(frame) if frame else None
        check.expect("the window and its list on the accessibility bus", self.list is not None)

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, check=True, capture_output=True,
                              text=True, timeout=30).stdout

    def key(self, *keys):
        start = now()
        self.xdotool("key", "--delay", "120", *keys)
        return start

    def type(self, text):
        self.xdotool("type", "--delay", "60", text)

    def rows(self):
        return self.list.queryTable().nRows

    def row(self, r):
        return self.list.queryTable().getAccessibleAt(r, 0).name

    def settle(self, seconds=1.0):
        time.sleep(seconds)

    def enter_list(self, title, enter, leave, times):
        """Into the list with `enter` and out with `leave`, `ENTRIES` times;
        each entry timed from the key to Orca's first word."""
        for n in range(ENTRIES):
            start = self.key(enter)
            heard = self.speech.wait(r"Сны\.", start, 10)
            size = self.speech.wait(r"\d+ слов[оа]?\.", start, 10)
            self.settle(1.0)
            self.check.step(f"{title}, entry {n + 1}", self.speech, start, now())
            if self.check.expect(f"{title}: Orca said «Сны»", heard is not None):
                times.append(heard[0] - start)
                self.check.expect(f"{title}: heard after {heard[0] - start:.3f} s, more than "
                                  f"{LIST_ENTRY_LIMIT} s", heard[0] - start <= LIST_ENTRY_LIMIT)
            rows = self.rows()
            self.check.expect(f"{title}: the size said, {rows} keywords",
                              size is not None and size[1].startswith(f"{rows} "))
            self.check.expect(f"{title}: no row counted one by one («Список с …»)",
                              not any(s.startswith("Список с") for _, s in self.speech.since(start)))
            if n + 1 < ENTRIES:
                self.key(leave)
                self.settle(1.0)

    def close(self):
        self.procs.stop(self.process)
        # Qt hands every key event to the screen reader first and waits 100 ms
        # for its answer; when none comes it logs the time and goes on. Orca
        # still presenting the last move answers late now and then (more so
        # on a busy machine): reported, not failed; a list that kept Orca
        # counting its rows would show here as well as in the entry times.
        with open(os.path.join(self.env["HOME"], "program.log")) as log:
            late = [seconds_of_day(*line.split()[0].split(":")) for line in log if "keyEventError" in line]
        for t in late:
            step = next((title for title, start, end in self.check.steps if start <= t < end), "between steps")
            self.check.late_keys.append(step)


def run(args):
    check = Check()
    procs = Processes()
    root = tempfile.mkdtemp(prefix="lunavel-orca-")
    home = os.path.join(root, "home")
    marker = "HOME=" + home
    entry_times = {}
    try:
        for d in ("home", "config/speech-dispatcher", "cache", "data", "state", "run", "locale", "empty"):
            os.makedirs(os.path.join(root, d), mode=0o700, exist_ok=True)
        with open(os.path.join(root, "config/speech-dispatcher/speechd.conf"), "w") as f:
            f.write(SPEECHD_CONF)
        with open(os.path.join(home, ".asoundrc"), "w") as f:
            f.write("pcm.!default { type null }\n")
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(root, "config"),
                   XDG_CACHE_HOME=os.path.join(root, "cache"), XDG_DATA_HOME=os.path.join(root, "data"),
                   XDG_STATE_HOME=os.path.join(root, "state"), XDG_RUNTIME_DIR=os.path.join(root, "run"),
                   LUNAVEL_EMPTY_PATH=os.path.join(root, "empty"))
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        # A Russian locale, for Orca's words and the program's.
        subprocess.run(["localedef", "-i", "ru_RU", "-f", "UTF-8", os.path.join(root, "locale", "ru_RU.UTF-8")],
                       check=True, capture_output=True)
        env.update(LOCPATH=os.path.join(root, "locale"), LANG="ru_RU.UTF-8", LANGUAGE="ru")
        env.pop("LC_ALL", None)

        # The X server tells its display number on a pipe.
        read_end, write_end = os.pipe()
        procs.start(["Xvfb", "-displayfd", str(write_end), "-noreset", "-nolisten", "tcp",
                     "-screen", "0", "1280x1024x24"], env, pass_fds=(write_end,),
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            display = pipe.readline().strip()
        if not display:
            raise RuntimeError("Xvfb did not start")
        env["DISPLAY"] = ":" + display
        subprocess.run(["setxkbmap", "-layout", "us,ru"], env=env, check=True)
        procs.start(["openbox"], env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        orca_log = os.path.join(root, "orca-debug.txt")
        procs.start(["/usr/bin/python3", "-c", ORCA_LAUNCHER, orca_log], env,
                    stdout=subprocess.DEVNULL, stderr=open(os.path.join(root, "orca.err"), "w"))
        speech = Speech(orca_log)
        if not speech.wait(r"Чтение с экрана включено\.", 0, 60):
            raise RuntimeError("Orca did not start speaking")

        # 1. Start-up: the title, then the day note.
        s = Session(env, procs, speech, check, args.program)
        title = speech.wait(re.escape(TITLE) + r".* рамка\.", s.started_at, 20)
        note = speech.wait(r"уведомление Сны.*", s.started_at, 20)
        s.settle(2.0)
        check.step("start-up", speech, s.started_at, now())
        check.expect("the window's title said", title is not None)
        if check.expect("the day note said", note is not None):
            check.expect(f"the note in Russian letters: «{note[1]}»", not re.search("[A-Za-z]", note[1]))
            check.expect("the note after the title", title is not None and note[0] >= title[0])
        if s.list is None:
            return check

        # 2. Into the whole list, three times (back with Shift+Tab).
        times = entry_times.setdefault(f"the whole list ({s.rows()} keywords)", [])
        s.enter_list("Tab into the whole list", "Tab", "shift+Tab", times)

        # 3. Every move is said, the first Down included.
        first, second = s.row(0), s.row(1)
        for n, expected in enumerate((first, second)):
            start = s.key("Down")
            heard = speech.wait(re.escape(expected) + r"\.?", start, 5)
            s.settle(1.0)
            check.step(f"Down {n + 1}", speech, start, now())
            check.expect(f"Down {n + 1}: «{expected}» said", heard is not None)

        # 4. Searches: from the list, Tab past the view into the search field.
        s.key("Tab", "Tab")
        s.settle(1.0)
        for word in ("вода", "щщщщ"):
            s.key("ctrl+a", "BackSpace")
            s.type(word)
            s.settle(1.0)
            start = s.key("Return")
            heard = speech.wait(r"уведомление (Найдено \d+ слов[оа]?|Ничего не найдено)\.", start, 10)
            s.settle(1.5)
            check.step(f"search for «{word}»", speech, start, now())
            found = s.rows()
            said = f"уведомление Найдено {found} " if found else "уведомление Ничего не найдено."
            check.expect(f"search for «{word}»: «{said}…» said ({heard and heard[1]})",
                         heard is not None and heard[1].startswith(said))
            if word == "вода":
                # 5. Into the search's results: back over the view.
                times = entry_times.setdefault(f"the search's results ({found} keywords)", [])
                s.key("shift+Tab")
                s.settle(0.5)
                s.enter_list("Shift+Tab into the search's results", "shift+Tab", "Tab", times)
                s.key("Tab", "Tab")
                s.settle(1.0)

        # 6. The About window.
        start = s.key("F10", "Down", "Return")
        about = speech.wait(r"О программе\. диалог Подробное описание, лицензия использования.*", start, 10)
        s.settle(1.5)
        check.step("the About window", speech, start, now())
        check.expect("the About window's text said", about is not None)

        # 7. Its link, with no browser to open it.
        start = s.key("Return")
        alert = speech.wait(r"тревога .*", start, 10)
        message = speech.wait(r"Не удалось открыть адрес в браузере\. Скопируйте его:\s*https?://\S+", start, 10)
        s.settle(1.5)
        check.step("Enter on the web address (no browser)", speech, start, now())
        check.expect("the message box announced", alert is not None)
        check.expect("its message and the address said", message is not None)
        s.key("Escape")
        s.settle(0.5)
        s.key("Escape")
        s.settle(0.5)
        s.close()

        # The list of 50,000 keywords.
        if args.large_program:
            s = Session(env, procs, speech, check, args.large_program)
            speech.wait(r"уведомление Сны.*", s.started_at, 20)
            s.settle(1.0)
            if s.list is not None:
                times = entry_times.setdefault(f"50,000 keywords ({s.rows()})", [])
                s.enter_list("Tab into the list of 50,000", "Tab", "shift+Tab", times)
                first = s.row(0)
                start = s.key("Down")
                heard = speech.wait(re.escape(first) + r"\.?", start, 5)
                s.settle(1.0)
                check.step("Down in the list of 50,000", speech, start, now())
                check.expect(f"Down: «{first}» said", heard is not None)
            s.close()
    except Exception as error:  # something could not be started or driven
        check.failures.append(f"{type(error).__name__}: {error}")
    finally:
        procs.stop_all()
        end_daemons(marker)
        if args.keep_log and os.path.exists(os.path.join(root, "orca-debug.txt")):
            shutil.copy(os.path.join(root, "orca-debug.txt"), args.keep_log)
        shutil.rmtree(root, ignore_errors=True)

    if check.late_keys:
        counts = Counter(check.late_keys)
        print("\nKey events Orca answered late (Qt waited 100 ms for each): "
              + "; ".join(f"{step}: {n}" for step, n in counts.items()))
    print("\nList entry, Tab to Orca's first word:")
    for what, seconds in entry_times.items():
        print(f"  {what}: " + ", ".join(f"{s * 1000:.0f} ms" for s in seconds))
    check.entry_times = entry_times
    return check


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True)
    parser.add_argument("--large-program", help="the program built with 50,000 keywords")
    parser.add_argument("--transcript", help="also write what Orca said to this file")
    parser.add_argument("--keep-log", help="copy Orca's whole debug output to this file")
    args = parser.parse_args()
    if pyatspi is None:
        print("pyatspi is not installed (python3-pyatspi)")
        return 77
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        print("run inside a session bus of its own: dbus-run-session -- " + " ".join(sys.argv))
        return 77
    # A signal ends the run through the clean-up like a failure does.
    for sig in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(sig, lambda *_: sys.exit(1))
    started = time.monotonic()
    check = run(args)
    if args.transcript:
        with open(args.transcript, "w", encoding="utf-8") as f:
            f.write("\n".join(check.transcript) + "\n")
    for f in check.failures:
        print(f"FAIL: {f}")
    print(f"orca test: {time.monotonic() - started:.0f} s; "
          + ("everything heard" if not check.failures else f"{len(check.failures)} failures"))
    return 1 if check.failures else 0


if __name__ == "__main__":
    sys.exit(main())
