#!/usr/bin/env python3
"""Compiles the program's Windows resource script with windres into a .res and
reads the compiled version record and icon back, field by field.

Exits 77 (skipped) only when no windres is installed."""
import argparse
import os
import shutil
import struct
import subprocess
import sys

SKIP = 77
RT_ICON, RT_GROUP_ICON, RT_VERSION = 3, 14, 16
LANG_RUSSIAN = 0x0419
CODE_PAGE_1251 = 1251
VS_FF_PRERELEASE = 0x2
VOS_NT_WINDOWS32 = 0x40004
VFT_APP = 0x1
ICON_SIZES = {16, 24, 32, 48, 64, 128, 256}


def expected_strings(version, web_address):
    return {
        "CompanyName": web_address,
        "FileDescription": "",
        "FileVersion": version,
        "InternalName": "Lunavel",
        "LegalCopyright": "",
        "LegalTrademarks": "",
        "OriginalFilename": "Lunavel",
        "ProductName": f"Сонник Lunavel v. {version}",
        "ProductVersion": version,
        "Comments": "Толкователь снов",
    }


def align4(n):
    return (n + 3) & ~3


def read_sz(data, pos):
    """A NUL-terminated UTF-16LE string at pos; returns it and the position after."""
    end = pos
    while data[end:end + 2] != b"\0\0":
        end += 2
    return data[pos:end].decode("utf-16-le"), end + 2


def read_id(data, pos):
    """A resource type or name: an ordinal (0xFFFF, n) or a string."""
    (first,) = struct.unpack_from("<H", data, pos)
    if first == 0xFFFF:
        return struct.unpack_from("<H", data, pos + 2)[0], pos + 4
    return read_sz(data, pos)


def read_res(data):
    """All resources of a .res file as (type, name, language, bytes)."""
    resources = []
    pos = 0
    while pos + 8 <= len(data):
        data_size, header_size = struct.unpack_from("<II", data, pos)
        rtype, p = read_id(data, pos + 8)
        name, p = read_id(data, p)
        p = align4(p)
        _data_version, _memory_flags, language = struct.unpack_from("<IHH", data, p)
        body = data[pos + header_size:pos + header_size + data_size]
        if len(body) != data_size:
            raise ValueError(f"resource {rtype}/{name} is cut short")
        if not (rtype == 0 and data_size == 0):  # the leading empty entry
            resources.append((rtype, name, language, body))
        pos = align4(pos + header_size + data_size)
    return resources


def read_version_node(data, pos):
    """One node of a VS_VERSIONINFO tree: (key, type, value bytes, children)."""
    length, value_length, value_type = struct.unpack_from("<HHH", data, pos)
    end = pos + length
    key, p = read_sz(data, pos + 6)
    p = align4(p)
    value_size = value_length * 2 if value_type == 1 else value_length
    value = data[p:p + value_size]
    p = align4(p + value_size)
    children = []
    while p < end:
        child, child_end = read_version_node(data, p)
        children.append(child)
        p = align4(child_end)
    return (key, value_type, value, children), end


def text(value):
    return value.decode("utf-16-le").rstrip("\0")


class Checks:
    def __init__(self):
        self.failures = []

    def equal(self, what, actual, expected):
        if actual != expected:
            self.failures.append(f"{what}: {actual!r}, expected {expected!r}")

    def true(self, what, condition):
        if not condition:
            self.failures.append(what)


def check_version(checks, resources, version, web_address):
    records = [r for r in resources if r[0] == RT_VERSION]
    checks.equal("number of version records", len(records), 1)
    if not records:
        return
    _, name, language, body = records[0]
    checks.equal("version record id", name, 1)
    checks.equal("version record language", hex(language), hex(LANG_RUSSIAN))
    (key, value_type, fixed, children), _ = read_version_node(body, 0)
    checks.equal("root key", key, "VS_VERSION_INFO")
    checks.equal("fixed info size", len(fixed), 52)
    (signature, _struct_version, file_ms, file_ls, product_ms, product_ls,
     flags_mask, flags, file_os, file_type, _subtype, _date_ms, _date_ls) = struct.unpack("<13I", fixed)
    parts = [int(p) for p in version.split(".")]
    parts += [0] * (4 - len(parts))
    ms, ls = parts[0] << 16 | parts[1], parts[2] << 16 | parts[3]
    checks.equal("fixed info signature", hex(signature), hex(0xFEEF04BD))
    checks.equal("FILEVERSION", (file_ms, file_ls), (ms, ls))
    checks.equal("PRODUCTVERSION", (product_ms, product_ls), (ms, ls))
    checks.equal("FILEFLAGS", hex(flags), hex(VS_FF_PRERELEASE))
    checks.true("FILEFLAGSMASK covers VS_FF_PRERELEASE", flags_mask & VS_FF_PRERELEASE)
    checks.equal("FILEOS", hex(file_os), hex(VOS_NT_WINDOWS32))
    checks.equal("FILETYPE", file_type, VFT_APP)

    blocks = {child[0]: child for child in children}
    checks.equal("blocks", sorted(blocks), ["StringFileInfo", "VarFileInfo"])
    if "StringFileInfo" in blocks:
        tables = blocks["StringFileInfo"][3]
        checks.equal("string tables", [t[0] for t in tables], ["041904E3"])
        if tables:
            strings = {}
            for key, value_type, value, _ in tables[0][3]:
                checks.equal(f"{key} value type (1 = text)", value_type, 1)
                strings[key] = text(value)
            expected = expected_strings(version, web_address)
            checks.equal("string names", sorted(strings), sorted(expected))
            for key, value in expected.items():
                if key in strings:
                    checks.equal(key, strings[key], value)
    if "VarFileInfo" in blocks:
        variables = {v[0]: v[2] for v in blocks["VarFileInfo"][3]}
        translation = variables.get("Translation", b"")
        checks.equal("Translation", translation, struct.pack("<HH", LANG_RUSSIAN, CODE_PAGE_1251))


def check_icon(checks, resources):
    groups = [r for r in resources if r[0] == RT_GROUP_ICON]
    checks.equal("icon groups", [g[1] for g in groups], ["IDI_ICON1"])
    if not groups:
        return
    images = {r[1]: r[3] for r in resources if r[0] == RT_ICON}
    body = groups[0][3]
    reserved, kind, count = struct.unpack_from("<HHH", body, 0)
    checks.equal("icon group header", (reserved, kind), (0, 1))
    sizes = set()
    for i in range(count):
        width, height, _colors, _reserved, _planes, _bits, size, image_id = \
            struct.unpack_from("<BBBBHHIH", body, 6 + 14 * i)
        width, height = width or 256, height or 256
        sizes.add(width)
        image = images.get(image_id)
        if image is None:
            checks.true(f"icon image {image_id} ({width} px) exists", False)
            continue
        checks.equal(f"{width} px icon image size", len(image), size)
        if image.startswith(b"\x89PNG\r\n\x1a\n"):
            actual = struct.unpack(">II", image[16:24])
        else:
            bitmap_width, bitmap_height = struct.unpack_from("<ii", image, 4)
            actual = (bitmap_width, bitmap_height // 2)
        checks.equal(f"{width} px icon image dimensions", actual, (width, height))
    checks.equal("icon sizes", sorted(sizes), sorted(ICON_SIZES))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--rc", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--web-address", required=True)
    parser.add_argument("--work-dir", required=True)
    args = parser.parse_args()

    windres = next((w for w in ("i686-w64-mingw32-windres", "x86_64-w64-mingw32-windres", "windres")
                    if shutil.which(w)), None)
    if windres is None:
        print("windres is not installed: skipped")
        return SKIP

    with open(args.rc, "rb") as f:
        script = f.read()
    non_ascii = [b for b in script if b >= 0x80]
    if non_ascii:
        print(f"FAIL: {args.rc} has {len(non_ascii)} non-ASCII bytes; it must read the same in any code page")
        return 1

    command = [windres]
    # windres preprocesses with the MinGW gcc of its own prefix; without one,
    # the host's C preprocessor does the same job.
    prefix = windres[:-len("windres")]
    if not shutil.which(prefix + "gcc"):
        cpp = shutil.which("cpp")
        if cpp is None:
            print("FAIL: no C preprocessor for windres (install cpp)")
            return 1
        command.append(f"--preprocessor={cpp}")
    os.makedirs(args.work_dir, exist_ok=True)
    res = os.path.join(args.work_dir, "lunavel.res")
    if os.path.exists(res):
        os.remove(res)
    command += ["-O", "res", "-i", args.rc, "-o", res]
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        print(f"FAIL: {' '.join(command)}\n{result.stdout}{result.stderr}")
        return 1

    with open(res, "rb") as f:
        resources = read_res(f.read())
    checks = Checks()
    check_version(checks, resources, args.version, args.web_address)
    check_icon(checks, resources)
    for failure in checks.failures:
        print(f"FAIL: {failure}")
    if checks.failures:
        return 1
    print(f"{res}: version record and icon as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
