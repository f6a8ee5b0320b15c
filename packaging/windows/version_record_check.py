#!/usr/bin/python3
"""version_record_check.py PROGRAM.exe KEY=VALUE ...: the version record of a Windows program
reads back as expected. KEY is a string of the record (CompanyName, FileVersion, ...), or
Translation (language and code page, "0409 04B0") or Numbers (the numeric file and product
version, "1.1.0.0")."""
import sys

import pefile


def read_record(path):
    """{key: value} of the record's strings, plus Translation and Numbers."""
    pe = pefile.PE(path, fast_load=True)
    pe.parse_data_directories(
        directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]])
    record = {}
    for info in getattr(pe, "FileInfo", []):
        for block in info:
            for table in getattr(block, "StringTable", []):
                record.update({k.decode(): v.decode("utf-8", "replace")
                               for k, v in table.entries.items()})
            for var in getattr(block, "Var", []):
                for key, value in var.entry.items():
                    if key == b"Translation" or key == "Translation":
                        words = value.split() if isinstance(value, str) else value.decode().split()
                        record["Translation"] = " ".join(f"{int(w, 16):04X}" for w in words)
    fixed = getattr(pe, "VS_FIXEDFILEINFO", None)
    if fixed:
        f = fixed[0]
        numbers = lambda ms, ls: f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}"
        file_numbers = numbers(f.FileVersionMS, f.FileVersionLS)
        product_numbers = numbers(f.ProductVersionMS, f.ProductVersionLS)
        record["Numbers"] = file_numbers if file_numbers == product_numbers else \
            f"file {file_numbers}, product {product_numbers}"
    return record


def main():
    path, expected = sys.argv[1], dict(arg.split("=", 1) for arg in sys.argv[2:])
    record = read_record(path)
    wrong = [f"{key} is {record.get(key)!r}, expected {value!r}"
             for key, value in expected.items() if record.get(key) != value]
    for line in wrong:
        print(f"FAIL: version record of {path}: {line}", file=sys.stderr)
    if not wrong:
        print(f"ok: version record of {path.rsplit('/', 1)[-1]}: " +
              ", ".join(f"{key} {value}" for key, value in expected.items()))
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
