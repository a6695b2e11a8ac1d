#!/usr/bin/env python3
"""Builds the Debian package from the current build with cpack, unpacks it with
dpkg-deb and checks its control fields and the files a desktop needs, its
manual pages and documents, and what lintian says of it."""
import argparse
import glob
import gzip
import os
import re
import shutil
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET

FONTS = ["fonts-liberation2", "fonts-urw-base35", "fonts-dejavu-core"]
# Found by dpkg-shlibdeps from the executable, so with version bounds.
LIBRARIES = ["libqt6core6", "libqt6gui6", "libqt6widgets6", "libc6", "libstdc++6"]


def run(command):
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} exited with {result.returncode}:\n"
                           f"{result.stdout}{result.stderr}")
    return result.stdout


def control_fields(text):
    fields, name = {}, None
    for line in text.splitlines():
        if line[:1] in (" ", "\t") and name:
            fields[name] += "\n" + line.strip()
        elif ":" in line:
            name, value = line.split(":", 1)
            fields[name] = value.strip()
    return fields


def depends(field):
    """Package name -> version bound ("" when none); alternatives count too."""
    result = {}
    for alternative in re.split(r"[,|]", field):
        match = re.fullmatch(r"\s*([a-z0-9][a-z0-9+.-]*)(?::\w+)?\s*(\(([^)]*)\))?\s*", alternative)
        if match:
            result[match.group(1)] = match.group(3) or ""
    return result


def desktop_entry(path):
    entry = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if "=" in line and not line.startswith("#"):
                key, value = line.rstrip("\n").split("=", 1)
                entry[key] = value
    return entry


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--cpack", required=True)
    parser.add_argument("--config", required=True)
    parser.add_argument("--work-dir", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--web-address", required=True)
    parser.add_argument("--app-id", required=True)
    parser.add_argument("--icon-sizes", required=True, nargs="+", type=int)
    parser.add_argument("--strict-lintian", action="store_true",
                        help="no lintian tag at all, info and pedantic ones included")
    args = parser.parse_args()

    shutil.rmtree(args.work_dir, ignore_errors=True)
    out_dir = os.path.join(args.work_dir, "out")
    root = os.path.join(args.work_dir, "root")
    os.makedirs(root)
    run([args.cpack, "-G", "DEB", "--config", args.config, "-B", out_dir])

    failures = []

    def expect(what, condition):
        if not condition:
            failures.append(what)

    arch = run(["dpkg", "--print-architecture"]).strip()
    debs = sorted(glob.glob(os.path.join(out_dir, "*.deb")))
    expected_name = f"lunavel_{args.version}_{arch}.deb"
    if [os.path.basename(d) for d in debs] != [expected_name]:
        print(f"FAIL: packages {[os.path.basename(d) for d in debs]}, expected [{expected_name}]")
        return 1
    deb = debs[0]

    fields = control_fields(run(["dpkg-deb", "-f", deb]))
    for name, value in [("Package", "lunavel"), ("Version", args.version), ("Architecture", arch),
                        ("Homepage", args.web_address), ("Section", "misc")]:
        expect(f"{name}: {fields.get(name)!r}, expected {value!r}", fields.get(name) == value)
    for name in ("Maintainer", "Description"):
        expect(f"{name} is empty", fields.get(name))
    dependencies = depends(fields.get("Depends", ""))
    for package in FONTS:
        expect(f"Depends lacks {package}: {fields.get('Depends')}", package in dependencies)
    for package in LIBRARIES:
        found = [name for name in dependencies if re.fullmatch(re.escape(package) + r"(t64)?", name)]
        expect(f"Depends lacks {package} with a version bound: {fields.get('Depends')}",
               found and dependencies[found[0]].startswith(">="))

    run(["dpkg-deb", "-x", deb, root])
    files = sorted(os.path.relpath(os.path.join(d, f), root)
                   for d, _, names in os.walk(root) for f in names)
    outside = [f for f in files if not f.startswith("usr/") or f.startswith("usr/local/")]
    expect(f"files outside /usr: {outside}", not outside)

    program = os.path.join(root, "usr/bin/lunavel")
    expect("usr/bin/lunavel is missing or not executable",
           os.path.isfile(program) and os.access(program, os.X_OK))
    if os.path.isfile(program):
        with open(program, "rb") as f:
            expect("usr/bin/lunavel is not an ELF executable", f.read(4) == b"\x7fELF")

    desktop = os.path.join(root, f"usr/share/applications/{args.app_id}.desktop")
    if os.path.isfile(desktop):
        entry = desktop_entry(desktop)
        for key, value in [("Type", "Application"), ("Exec", "lunavel"), ("Icon", "lunavel"),
                           ("Name", "Сонник Lunavel"), ("Name[en]", "Lunavel Dream Book")]:
            expect(f"desktop entry {key}={entry.get(key)!r}, expected {value!r}", entry.get(key) == value)
    else:
        expect(f"{os.path.relpath(desktop, root)} is missing", False)

    metainfo = os.path.join(root, f"usr/share/metainfo/{args.app_id}.metainfo.xml")
    if os.path.isfile(metainfo):
        component = ET.parse(metainfo).getroot()
        for what, actual, value in [
                ("id", component.findtext("id"), args.app_id),
                ("launchable", component.findtext("launchable"), f"{args.app_id}.desktop"),
                ("release", component.find("releases/release").get("version"), args.version),
                ("homepage", component.findtext("url[@type='homepage']"), args.web_address)]:
            expect(f"metainfo {what}: {actual!r}, expected {value!r}", actual == value)
        screenshot = component.findtext("screenshots/screenshot/image") or ""
        expect(f"metainfo screenshot {screenshot!r} is not under {args.web_address}",
               screenshot.startswith(args.web_address.rstrip("/") + "/"))
        for tag in ("developer_name", "content_rating", "summary", "description"):
            expect(f"metainfo lacks <{tag}>", component.find(tag) is not None)
    else:
        expect(f"{os.path.relpath(metainfo, root)} is missing", False)

    icons = os.path.join(root, "usr/share/icons/hicolor")
    for size in args.icon_sizes:
        png = os.path.join(icons, f"{size}x{size}/apps/lunavel.png")
        actual = png_size(png) if os.path.isfile(png) else "missing"
        expect(f"{size}x{size} icon: {actual}", actual == (size, size))
    svg = os.path.join(icons, "scalable/apps/lunavel.svg")
    expect("scalable icon is missing or not SVG",
           os.path.isfile(svg) and ET.parse(svg).getroot().tag == "{http://www.w3.org/2000/svg}svg")

    # The manual pages and the documents Debian asks every package for.
    for page in ("usr/share/man/man1/lunavel.1.gz", "usr/share/man/ru/man1/lunavel.1.gz",
                 "usr/share/doc/lunavel/changelog.gz", "usr/share/doc/lunavel/copyright"):
        expect(f"{page} is missing", page in files)
    # Each names the version the program is built as.
    for page, pattern in (("usr/share/man/man1/lunavel.1.gz", r'\.TH LUNAVEL 1 "[^"]*" "Lunavel (\S+)"'),
                          ("usr/share/man/ru/man1/lunavel.1.gz", r'\.TH LUNAVEL 1 "[^"]*" "Lunavel (\S+)"'),
                          ("usr/share/doc/lunavel/changelog.gz", r"lunavel \((\S+)\) ")):
        if page in files:
            with gzip.open(os.path.join(root, page), "rt", encoding="utf-8") as f:
                match = re.match(pattern, f.readline())
            expect(f"{page} names version {match and match.group(1)!r}, expected {args.version!r}",
                   match and match.group(1) == args.version)

    # Debian's own checker: no error and no warning; with --strict-lintian no
    # tag of any kind (-I --pedantic), but for those the package overrides.
    if shutil.which("lintian"):
        command = ["lintian", "--tag-display-limit", "0"]
        if args.strict_lintian:
            command += ["-I", "--pedantic", "--display-experimental"]
        result = subprocess.run(command + [deb], capture_output=True, text=True)
        shown = r"[EWIPX]: " if args.strict_lintian else r"[EW]: "
        tags = [line for line in result.stdout.splitlines() if re.match(shown, line)]
        expect(f"lintian: exit {result.returncode}, {tags}", result.returncode == 0 and not tags)
    else:
        print("lintian is not installed: the package was not checked by it")

    # AppStream's view of the installed tree: the metainfo together with the
    # desktop entry it launches.
    if shutil.which("appstreamcli"):
        result = subprocess.run(["appstreamcli", "validate-tree", "--no-net", "--pedantic", root],
                                capture_output=True, text=True)
        output = result.stdout + result.stderr
        issues = [line.strip() for line in output.splitlines() if re.match(r"\s*[EWIP]: ", line)]
        expect(f"appstreamcli validate-tree: exit {result.returncode}, {issues}",
               result.returncode == 0 and not issues)
    else:
        print("appstreamcli is not installed: the installed tree was not validated")

    for failure in failures:
        print(f"FAIL: {failure}")
    if failures:
        print("package files:\n  " + "\n  ".join(files))
        return 1
    print(f"{os.path.basename(deb)}: control fields and files as expected\nDepends: {fields['Depends']}")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except RuntimeError as error:
        print(f"FAIL: {error}")
        sys.exit(1)
