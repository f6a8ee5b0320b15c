#!/usr/bin/env python3
"""Reads the version record, the icon and the manifest back from the built ledgerly.exe
and checks them against what the program file has to carry.
Usage: version_record_test.py ledgerly.exe"""

import sys

import pefile

EXPECTED_STRINGS = {
    'CompanyName': 'Quarrow',
    'ProductName': 'Ledgerly',
    'FileVersion': '1.01',
    'ProductVersion': '1.01',
    'InternalName': 'ledgerly',
    'OriginalFilename': 'ledgerly.exe',
}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def resources(pe, type_id):
    for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if entry.id == type_id:
            for name in entry.directory.entries:
                for language in name.directory.entries:
                    data = language.data.struct
                    yield name.id, pe.get_data(data.OffsetToData, data.Size)


def main():
    pe = pefile.PE(sys.argv[1])
    fixed = pe.VS_FIXEDFILEINFO[0]
    check((fixed.FileVersionMS, fixed.FileVersionLS) == (0x00010001, 0),
          f'numeric file version {fixed.FileVersionMS:#x} {fixed.FileVersionLS:#x}')
    check((fixed.ProductVersionMS, fixed.ProductVersionLS) == (0x00010001, 0),
          'numeric product version')

    tables, translations = {}, []
    for info in pe.FileInfo[0]:
        if info.Key == b'StringFileInfo':
            for table in info.StringTable:
                tables[table.LangID] = {k.decode(): v.decode() for k, v in table.entries.items()}
        elif info.Key == b'VarFileInfo':
            for var in info.Var:
                translations.append(var.entry.get(b'Translation'))
    check(list(tables) == [b'040904B0'] or list(tables) == [b'040904b0'],
          f'string tables {list(tables)}')
    strings = next(iter(tables.values()), {})
    check(strings == EXPECTED_STRINGS, f'strings {strings}')
    check(translations == ['0x0409 0x04b0'], f'translation {translations}')

    icons = list(resources(pe, pefile.RESOURCE_TYPE['RT_ICON']))
    sizes = sorted((data[4], data[8], data[14]) for _, data in icons)  # width, height*2, bpp
    check(sizes == [(16, 32, 4), (32, 64, 4)], f'icon images (size, 2 x size, bits) {sizes}')
    check([i for i, _ in resources(pe, pefile.RESOURCE_TYPE['RT_GROUP_ICON'])] == [1],
          'one icon group, number 1')

    manifests = [data.decode() for _, data in resources(pe, pefile.RESOURCE_TYPE['RT_MANIFEST'])]
    check(len(manifests) == 1, f'{len(manifests)} manifests')
    manifest = manifests[0] if manifests else ''
    for needle in ('Microsoft.Windows.Common-Controls', 'version="6.0.0.0"', 'PerMonitorV2',
                   '{35138b9a-5d96-4fbd-8e2d-a2440225f93a}', '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}'):
        check(needle in manifest, f'manifest lacks {needle}')

    for failure in failures:
        print('FAIL:', failure)
    if not failures:
        print('ok: version record, icon and manifest as they should be')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
