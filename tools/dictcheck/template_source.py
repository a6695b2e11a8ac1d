#!/usr/bin/env python3
"""Writes a dictionary source of N entries built on one template sentence.

Every entry holds the same nine-word sentence with its middle word swapped, so
the entries share no run of six words and no whole sentence: they are one
family of template sentences and nothing else. It measures how the content
check scales with such a family:

    python3 tools/dictcheck/template_source.py 10000 /tmp/t.jsonl
    /usr/bin/time -v build/tools/dictcheck/lunavel-dictcheck --quiet /tmp/t.jsonl
"""
import sys

LETTERS = "абвгдежзиклмнопрстуфхцчшщэюя"


def code(n: int) -> str:
    """n written in Cyrillic letters, three at least."""
    out = ""
    while True:
        out = LETTERS[n % len(LETTERS)] + out
        n //= len(LETTERS)
        if n == 0 and len(out) >= 3:
            return out


def main() -> None:
    count, path = int(sys.argv[1]), sys.argv[2]
    with open(path, "w", encoding="utf-8") as f:
        for i in range(count):
            word = code(i)
            f.write('{"keyword": "образ %s", "lines": ["Старый дом у реки %s сулит добрые вести издалека. "]}\n'
                    % (word, word))


if __name__ == "__main__":
    main()
