#!/usr/bin/env python3
"""resources_check.py PROGRAM.exe MASK_PICTURE.dib: the resources of vesperdial.exe are the ones
the program and Explorer rely on: bitmap 800 (language 1033) byte for byte the mask picture the
Linux build embeds, an icon of its own, the version record, and a manifest declaring per-monitor
DPI awareness (v2)."""
import sys

import pefile

RT_BITMAP, RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 2, 3, 14, 16, 24


def resources(pe):
    """{(type, id, language): bytes} of every resource in the file."""
    found = {}
    directory = getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None)
    for kind in directory.entries if directory else []:
        for name in kind.directory.entries:
            for language in name.directory.entries:
                entry = language.data.struct
                data = pe.get_data(entry.OffsetToData, entry.Size)
                found[(kind.id, name.id, language.id)] = data
    return found


def main():
    program, mask_path = sys.argv[1:3]
    pe = pefile.PE(program)
    found = resources(pe)
    failures = []
    mask = open(mask_path, "rb").read()
    if found.get((RT_BITMAP, 800, 1033)) != mask:
        failures.append("bitmap 800 (language 1033) is not the mask picture")
    if not any(key[0] == RT_GROUP_ICON for key in found) or not any(key[0] == RT_ICON for key in found):
        failures.append("no icon")
    strings = {}
    for info in getattr(pe, "FileInfo", []):
        for block in info:
            for table in getattr(block, "StringTable", []):
                strings.update({k.decode(): v.decode("cp1252") for k, v in table.entries.items()})
    expected = {"ProductName": "Vesperdial", "ProductVersion": "1.01", "FileVersion": "1.01",
                "CompanyName": "KV & Zavik", "OriginalFilename": "vesperdial.exe"}
    for key, value in expected.items():
        if strings.get(key) != value:
            failures.append(f"version record {key} is {strings.get(key)!r}, expected {value!r}")
    manifest = found.get((RT_MANIFEST, 1, 1033), b"").decode("utf-8", "replace")
    if "PerMonitorV2" not in manifest:
        failures.append("the manifest does not declare per-monitor DPI awareness v2")
    for failure in failures:
        print("FAIL:", failure, file=sys.stderr)
    if not failures:
        print("bitmap 800 is the mask picture; icon, version record", strings.get("ProductVersion"),
              "and manifest present")
    return 1 if failures else 0


sys.exit(main())
