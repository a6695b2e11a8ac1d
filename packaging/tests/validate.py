#!/usr/bin/env python3
"""Runs a validator (desktop-file-validate, appstreamcli validate ...) and fails
on any error, warning, info or pedantic hint it reports, not only on its exit
status. Exits 77 (skipped) only when the validator is not installed.

Usage: validate.py TOOL [ARGUMENT...]"""
import re
import shutil
import subprocess
import sys

SKIP = 77
# desktop-file-validate: "FILE: error|warning|hint: ..."; appstreamcli: "E: ...",
# "W: ...", "I: ...", "P: ..." and a closing "Validation failed: ..." line.
ISSUE = re.compile(r"(: (error|warning|hint): )|(^\s*[EWIP]: )|(^Validation failed)")


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    tool = sys.argv[1]
    if shutil.which(tool) is None:
        print(f"{tool} is not installed: skipped")
        return SKIP
    result = subprocess.run(sys.argv[1:], capture_output=True, text=True)
    output = result.stdout + result.stderr
    print(output, end="")
    issues = [line for line in output.splitlines() if ISSUE.search(line)]
    if result.returncode != 0 or issues:
        print(f"FAIL: {tool} exited with {result.returncode} and reported {len(issues)} issue(s)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
