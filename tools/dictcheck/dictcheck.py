#!/usr/bin/env python3
"""Content check of the dream dictionary source (data/dictionary/*.jsonl).

Reads every entry of the given files (all of them together: the faults it
looks for lie between entries) and fails, naming file, line and keyword, on:

  * a sentence of 40 characters or more that two entries share;
  * two entries of different symbols that share a run of six or more words,
    unless every word of the run lies inside a set phrase listed in
    allowed_phrases.txt (beside this script, each with its reason);
  * two entries of different symbols with a sentence of eight or more words
    that differs only in one or two neighbouring words (a template with the
    symbol swapped: «Пустой бидон — к ...» / «Пустое блюдо — к ...»);
  * a numbered keyword («ананас3») without its bare keyword, or a gap in the
    numbers;
  * a reference entry («Смотрите «гриб». ») whose target is missing or is
    itself a reference, and a text that starts like a reference but is not one;
  * a named authority or tradition-holder (authorities.txt beside this script);
  * the text form: the first line at the margin, further paragraphs after
    twelve spaces and a TAB, list items after thirteen spaces, one space at the
    end of every line that holds text; keywords without «ё», capitals, or a
    space at either end.

It then reports, without failing, figures per initial letter: entries,
references, bytes (Windows-1251), the share of sentences in the «— к ...»
frame, entries with «к тому, что» more than once, entries where more than
half of the lines use the frame, voice-3 entries opening «Девушке» or «Для
любви», voice-4 entries opening «Сей сон», voice-5 entries naming nights of
the week. A figure over the bar the dictionary keeps is marked with «!».

Usage: dictcheck.py [--only LETTERS] [--quiet] FILE...
  --only LETTERS  show only the faults that involve a keyword beginning with
                  one of these letters (the whole dictionary is still read)
  --quiet         no report, only the faults
Exit status: 0 when there is no fault, 1 when there is one, 2 on bad usage.
"""

import json
import re
import sys
from collections import defaultdict
from pathlib import Path

HERE = Path(__file__).resolve().parent

WORD = re.compile(r"[0-9a-zа-яё]+(?:-[0-9a-zа-яё]+)*")
SENTENCE_END = re.compile(r"(?<=[.!?…])\s+")
FRAME = re.compile(r"[—–-]\s+ко?\s")
TO_WHAT = re.compile(r"к тому, что")
WEEK_NIGHTS = re.compile(
    r"понедельник|вторник|сред[уы]\b|четверг|пятниц|суббот|воскресень", re.IGNORECASE)
REFERENCE = re.compile(r"^Смотрите «([^«»]+)»\. $")
NUMBER = re.compile(r"^(.*?)(\d+)$")
PARAGRAPH = " " * 12 + "\t"
ITEM = " " * 13

MIN_SHARED_SENTENCE = 40
RUN_WORDS = 6
TEMPLATE_WORDS = 8


def load_list(name):
    """Lines of a list beside the script: 'text | reason'; '#' comments."""
    items = []
    for number, line in enumerate((HERE / name).read_text(encoding="utf-8").splitlines(), 1):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        text, sep, reason = line.partition("|")
        if not sep or not reason.strip():
            raise SystemExit(f"{HERE / name}:{number}: every line needs ' | reason'")
        items.append(text.strip())
    return items


class Entry:
    __slots__ = ("keyword", "lines", "file", "line", "symbol", "number", "reference", "letter")

    def __init__(self, keyword, lines, file, line):
        self.keyword = keyword
        self.lines = lines
        self.file = file
        self.line = line
        m = NUMBER.match(keyword)
        self.symbol, self.number = (m.group(1), int(m.group(2))) if m else (keyword, 1)
        ref = REFERENCE.match(lines[0]) if len(lines) == 1 else None
        self.reference = ref.group(1) if ref else None
        self.letter = keyword[:1]

    def where(self):
        return f"{self.file}:{self.line}: «{self.keyword}»"


class Check:
    def __init__(self, only):
        self.only = only
        self.faults = []

    def fault(self, message, *entries):
        if self.only and not any(e.letter in self.only for e in entries):
            return
        self.faults.append(f"{entries[0].where()}: {message}")


def read_entries(files, check):
    entries = []
    for file in files:
        for number, raw in enumerate(Path(file).read_text(encoding="utf-8").split("\n"), 1):
            stripped = raw.strip()
            if not stripped or stripped.startswith("#"):
                continue
            try:
                obj = json.loads(raw)
                keyword, lines = obj["keyword"], obj["lines"]
                if not isinstance(keyword, str) or not isinstance(lines, list):
                    raise ValueError("keyword must be a string and lines a list")
            except (ValueError, KeyError, TypeError) as e:
                check.faults.append(f"{file}:{number}: not an entry: {e}")
                continue
            entries.append(Entry(keyword, lines, file, number))
    return entries


def check_form(entries, check):
    for e in entries:
        k = e.keyword
        if k != k.strip() or "  " in k:
            check.fault("a keyword has no space at either end and no double space", e)
        if "ё" in k or k != k.lower():
            check.fault("a keyword is written in small letters, with «е» for «ё»", e)
        for i, line in enumerate(e.lines, 1):
            try:
                line.encode("cp1251")
            except UnicodeEncodeError as err:
                check.fault(f"line {i}: «{line[err.start]}» has no Windows-1251 byte", e)
            body = line.strip(" \t")
            if not body:
                continue
            if i == 1:
                if line[0] in " \t":
                    check.fault("line 1 starts at the margin", e)
            elif not (line.startswith(PARAGRAPH) or line.startswith(ITEM)) or line[13] in " \t":
                check.fault(f"line {i} starts with twelve spaces and a TAB (paragraph) "
                            "or thirteen spaces (list item)", e)
            if not line.endswith(" ") or line.endswith("  "):
                check.fault(f"line {i} ends with exactly one space", e)


def check_numbers_and_references(entries, check):
    by_keyword = {e.keyword: e for e in entries}
    numbers = defaultdict(set)
    for e in entries:
        numbers[e.symbol].add(e.number)
    for e in entries:
        if e.number > 1:
            if e.number == 1 or e.symbol not in by_keyword:
                check.fault(f"a further source without its bare keyword «{e.symbol}»", e)
            missing = [n for n in range(2, e.number) if n not in numbers[e.symbol]]
            if missing:
                check.fault(f"a gap in the numbers: «{e.symbol}{missing[0]}» is missing", e)
        if e.reference is not None:
            target = by_keyword.get(e.reference)
            if e.number > 1:
                check.fault("a reference is never a numbered keyword", e)
            if target is None:
                check.fault(f"refers to «{e.reference}», which is not in the dictionary", e)
            elif target.reference is not None:
                check.fault(f"refers to «{e.reference}», which is itself a reference", e)
            elif target is e:
                check.fault("refers to itself", e)
        elif e.lines and e.lines[0].lstrip().startswith(("Смотрите", "См.")):
            check.fault("a reference is one line: Смотрите «keyword». (with a space at the end)", e)


def check_authorities(entries, check, authorities):
    pattern = re.compile(r"(?<![а-яёА-ЯЁa-zA-Z])(" + "|".join(authorities) + r")")
    for e in entries:
        for line in e.lines:
            m = pattern.search(line)
            if m:
                check.fault(f"names «{m.group(0)}»: the texts are this dictionary's own voices", e)
                break


def sentences(entry):
    for line in entry.lines:
        for s in SENTENCE_END.split(line.strip(" \t")):
            if s:
                yield s


def covered(words, phrases):
    """Positions of words that lie inside an allowed phrase."""
    cover = [False] * len(words)
    for phrase in phrases:
        n = len(phrase)
        first = phrase[0]
        for i in range(len(words) - n + 1):
            if words[i] == first and tuple(words[i:i + n]) == phrase:
                for j in range(i, i + n):
                    cover[j] = True
    return cover


def near_copy(a, b):
    """Same length, differing only inside two neighbouring words."""
    diff = [i for i, (x, y) in enumerate(zip(a, b)) if x != y]
    return bool(diff) and diff[-1] - diff[0] <= 1


def check_shared_text(entries, check, allowed):
    """Shared sentences, shared runs of words and template sentences.

    The work is done in bulk with sets and dicts keyed by word tuples, so that
    only the rare shared piece is looked at word by word."""
    phrases = [tuple(WORD.findall(p.lower())) for p in allowed]
    seen_sentence = {}
    seen_run = {}
    # A sentence of n words that differs from another only inside two
    # neighbouring words keeps either its first or its last (n - 2) // 2 words.
    template_buckets = defaultdict(list)
    reported = set()

    def report(kind, a, b, text):
        key = (kind, id(a), id(b))
        if key not in reported:
            reported.add(key)
            check.fault(f"{kind} with {b.file}:{b.line} «{b.keyword}»: «{text}»", a, b)

    for e in entries:
        if e.reference is not None:
            continue
        grams = {}
        for line in e.lines:
            line_words = []
            for s in SENTENCE_END.split(line.lower().strip(" \t")):
                norm = " ".join(s.split())
                if len(norm) >= MIN_SHARED_SENTENCE:
                    other = seen_sentence.setdefault(norm, e)
                    if other is not e:
                        report("shares a sentence", e, other, norm)
                words = WORD.findall(s)
                line_words += words
                n = len(words)
                if n >= TEMPLATE_WORDS:
                    m = (n - 2) // 2
                    tw = tuple(words)
                    for key in ((n, 0, tw[:m]), (n, 1, tw[n - m:])):
                        bucket = template_buckets[key]
                        for other, other_words in bucket:
                            if other.symbol != e.symbol and near_copy(tw, other_words):
                                report("a template sentence (only a word or two swapped)", e, other, norm)
                        bucket.append((e, tw))
            if len(line_words) >= RUN_WORDS:
                grams.update(dict.fromkeys(zip(*(line_words[i:] for i in range(RUN_WORDS))), line_words))
        shared = grams.keys() & seen_run.keys()
        for gram in shared:
            other = seen_run[gram]
            if other.symbol == e.symbol:
                continue
            if phrases:
                words = grams[gram]
                cover = covered(words, phrases)
                spots = [i for i in range(len(words) - RUN_WORDS + 1)
                         if tuple(words[i:i + RUN_WORDS]) == gram]
                if all(all(cover[i:i + RUN_WORDS]) for i in spots):
                    continue
            report("shares a run of six words", e, other, " ".join(gram))
        seen_run.update(dict.fromkeys(grams.keys() - shared, e))


def letter_report(entries, out):
    class Row:
        def __init__(self):
            self.entries = self.refs = self.bytes = 0
            self.sentences = self.framed = 0
            self.to_what = self.crowded = 0
            self.v3 = self.v3_open = self.v4 = self.v4_sei = self.v5 = self.v5_nights = 0

    rows = defaultdict(Row)
    for e in entries:
        for r in (rows[e.letter], rows["всего"]):
            if e.reference is not None:
                r.refs += 1
                continue
            r.entries += 1
            r.bytes += sum(len(line.encode("cp1251", "replace")) + 1 for line in e.lines)
            text = "\n".join(e.lines)
            for s in sentences(e):
                r.sentences += 1
                r.framed += bool(FRAME.search(s))
            r.to_what += len(TO_WHAT.findall(text)) > 1
            lines = [line for line in e.lines if line.strip()]
            r.crowded += len(lines) > 1 and sum(bool(FRAME.search(line)) for line in lines) * 2 > len(lines)
            opening = e.lines[0] if e.lines else ""
            if e.number == 3:
                r.v3 += 1
                r.v3_open += opening.startswith(("Девушке", "Для любви"))
            elif e.number == 4:
                r.v4 += 1
                r.v4_sei += opening.startswith("Сей сон")
            elif e.number == 5:
                r.v5 += 1
                r.v5_nights += bool(WEEK_NIGHTS.search(text))

    def share(part, whole, bar):
        if not whole:
            return "-"
        mark = "!" if part > whole * bar else ""
        return f"{part}/{whole}{mark}"

    out.write("letter entries refs  bytes   mean  «— к» share  тому>1 crowded  v3-open  v4-Сей  v5-week\n")
    order = sorted(k for k in rows if k != "всего") + ["всего"]
    for k in order:
        r = rows[k]
        frame = f"{100 * r.framed / r.sentences:5.1f}%" if r.sentences else "   - "
        frame += "!" if r.sentences and r.framed > 0.4 * r.sentences else " "
        out.write(f"{k:6} {r.entries:7} {r.refs:4} {r.bytes:7} {r.bytes // max(r.entries, 1):6}  "
                  f"{frame:>11} {r.to_what:7} {r.crowded:7}  {share(r.v3_open, r.v3, 0.2):>7}  "
                  f"{share(r.v4_sei, r.v4, 0.2):>6}  {share(r.v5_nights, r.v5, 0.2):>7}\n")
    total = rows["всего"]
    if total.entries and total.refs > 0.05 * (total.entries + total.refs):
        out.write("! references are more than 5% of all entries\n")


def main(argv):
    args = argv[1:]
    only = set()
    quiet = False
    files = []
    while args:
        a = args.pop(0)
        if a == "--only" and args:
            only = set(args.pop(0))
        elif a == "--quiet":
            quiet = True
        elif a.startswith("--"):
            sys.stderr.write(__doc__)
            return 2
        else:
            files.append(a)
    if not files:
        sys.stderr.write(__doc__)
        return 2
    check = Check(only)
    entries = read_entries(files, check)
    check_form(entries, check)
    check_numbers_and_references(entries, check)
    check_authorities(entries, check, load_list("authorities.txt"))
    check_shared_text(entries, check, load_list("allowed_phrases.txt"))
    for f in check.faults:
        print(f)
    if not quiet:
        letter_report(entries, sys.stdout)
    if check.faults:
        print(f"dictcheck: {len(check.faults)} fault(s)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
