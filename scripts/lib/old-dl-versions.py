#!/usr/bin/env python3
"""Binds a shared library's dynamic loading calls to the C library's first
version, so that it loads on a glibc older than 2.34.

    old-dl-versions.py LIBRARY BASE_VERSION

glibc 2.34 moved dlopen, dlsym, dlclose and dlerror from libdl.so.2 into
libc.so.6 under the version GLIBC_2.34, and kept their first versions
(GLIBC_2.17 on aarch64, GLIBC_2.4 on 32-bit ARM) in both. A library linked
on a newer glibc asks libc.so.6 for GLIBC_2.34, which an older one lacks.
This rewrites that need of the library's version needs table in place to
BASE_VERSION (the name and its hash; the name must already be in the
dynamic string table, as every library's base version is), so that the
calls bind to the first versions: from libdl.so.2 on the old C libraries
(patchelf --add-needed libdl.so.2 makes it loaded), from libc.so.6's
compatibility symbols on the new ones. It refuses, changing nothing, when a
symbol other than those four asks for the version, or when the ELF file is
not one it can read: scripts/check-device-abi --port checks the result.
"""

import struct
import sys

DL_CALLS = {b"dlopen", b"dlsym", b"dlclose", b"dlerror"}
MOVED_VERSION = b"GLIBC_2.34"
SHT_DYNSYM = 11
SHT_GNU_VERNEED = 0x6FFFFFFE
SHT_GNU_VERSYM = 0x6FFFFFFF


def elf_hash(name):
    value = 0
    for byte in name:
        value = ((value << 4) + byte) & 0xFFFFFFFF
        high = value & 0xF0000000
        if high:
            value ^= high >> 24
        value &= ~high & 0xFFFFFFFF
    return value


def fail(message):
    print(f"old-dl-versions: {message}", file=sys.stderr)
    sys.exit(1)


def main():
    if len(sys.argv) != 3:
        print("usage: old-dl-versions.py LIBRARY BASE_VERSION", file=sys.stderr)
        sys.exit(2)
    path, base = sys.argv[1], sys.argv[2].encode()
    data = bytearray(open(path, "rb").read())
    if data[:4] != b"\x7fELF" or data[5] != 1:
        fail(f"{path}: not a little-endian ELF file")
    wide = data[4] == 2
    if wide:
        shoff, = struct.unpack_from("<Q", data, 0x28)
        shentsize, shnum = struct.unpack_from("<HH", data, 0x3A)
    else:
        shoff, = struct.unpack_from("<I", data, 0x20)
        shentsize, shnum = struct.unpack_from("<HH", data, 0x2E)

    sections = []
    for index in range(shnum):
        at = shoff + index * shentsize
        if wide:
            _, kind, _, _, offset, size, link, _, _, entsize = struct.unpack_from("<IIQQQQIIQQ", data, at)
        else:
            _, kind, _, _, offset, size, link, _, _, entsize = struct.unpack_from("<IIIIIIIIII", data, at)
        sections.append((kind, offset, size, link, entsize))

    def section_of(kind):
        found = [section for section in sections if section[0] == kind]
        if len(found) != 1:
            fail(f"{path}: {len(found)} sections of type {kind:#x}, not one")
        return found[0]

    _, need_offset, _, strings_index, _ = section_of(SHT_GNU_VERNEED)
    strings_offset = sections[strings_index][1]

    def string_at(offset):
        start = strings_offset + offset
        return bytes(data[start:data.index(0, start)])

    # The need of GLIBC_2.34 from libc.so.6, and the version index it gives.
    moved = None
    at = need_offset
    while True:
        _, count, file_name, aux, following = struct.unpack_from("<HHIII", data, at)
        aux_at = at + aux
        for _ in range(count):
            _, _, other, name, aux_following = struct.unpack_from("<IHHII", data, aux_at)
            if string_at(file_name) == b"libc.so.6" and string_at(name) == MOVED_VERSION:
                moved = (aux_at, other)
            aux_at += aux_following
        if following == 0:
            break
        at += following
    if moved is None:
        print(f"old-dl-versions: {path}: asks for no {MOVED_VERSION.decode()}; unchanged")
        return
    aux_at, version_index = moved

    # Every symbol that asks for it must be one of the dynamic loading calls.
    _, symbols_offset, symbols_size, symbol_strings_index, symbol_size = section_of(SHT_DYNSYM)
    _, versions_offset, _, _, _ = section_of(SHT_GNU_VERSYM)
    symbol_strings_offset = sections[symbol_strings_index][1]
    for index in range(symbols_size // symbol_size):
        version, = struct.unpack_from("<H", data, versions_offset + 2 * index)
        if version & 0x7FFF != version_index:
            continue
        name_offset, = struct.unpack_from("<I", data, symbols_offset + index * symbol_size)
        start = symbol_strings_offset + name_offset
        name = bytes(data[start:data.index(0, start)])
        if name not in DL_CALLS:
            fail(f"{path}: {name.decode()} asks for {MOVED_VERSION.decode()}, and is no dynamic loading call")

    # BASE_VERSION's name in the string table.
    table = bytes(data[strings_offset:strings_offset + sections[strings_index][2]])
    found = table.find(b"\0" + base + b"\0")
    if found < 0:
        fail(f"{path}: no {base.decode()} in its dynamic string table")
    struct.pack_into("<I", data, aux_at, elf_hash(base))
    struct.pack_into("<I", data, aux_at + 8, found + 1)
    open(path, "wb").write(data)
    print(f"old-dl-versions: {path}: dlopen and the rest bound to {base.decode()}")


main()
