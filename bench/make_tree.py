#!/usr/bin/env python3
"""Makes the tree the listing benchmarks walk: by default 200,000 files in about 2,000
directories under /tmp/ledgerly-bench, with names and depths like those of a real home folder
('Photos/2019/Holiday 07/Photo 0042.JPG', 'Work/Reports/report-v3.final.docx').

The tree depends only on the seed and the counts, so every run makes the same one. A tree
already made with the same parameters is left as it is; one made with others is replaced.
Files are sparse: they have lengths but no data, so the tree costs little disk.

With --levels L --fanout F the tree is regular instead: every folder down to level L holds F
subfolders and the files are spread evenly over all folders ('Section 3/Part 7/...', paths of
about 52 characters), a shape that spends more of the walk on opening folders.

With --small-folders the tree has --dirs folders of 1 to 8 entries each (files and
subfolders), as most folders of a system's own trees are: a walk of it is mostly the cost of
opening folders, and a hand-off between threads for each costs about as much as its search.

usage: make_tree.py [ROOT] [--files N] [--dirs N] [--seed N] [--levels L --fanout F]
                    [--small-folders]
"""

import argparse
import os
import random
import shutil
import sys

STAMP = ".ledgerly-bench-tree"
VERSION = 1

TOP_FOLDERS = ["Photos", "Documents", "Music", "Projects", "Downloads", "Archive", "Work",
               "Videos", ".config", "Backups"]

DIR_NAMES = {
    "Photos": ["{year}", "Holiday {n:02}", "Trip to {place}", "{year}-{n:02} {place}", "Camera Roll",
               "Edited", "RAW"],
    "Documents": ["Letters", "Taxes {year}", "Receipts", "Insurance", "School", "{place} flat",
                  "Scans {year}", "Old"],
    "Music": ["{artist}", "{artist} - {album}", "Disc {n}", "Playlists", "Live {year}"],
    "Projects": ["project-{n:03}", "src", "include", "test", "docs", "build", "module_{n:02}",
                 "vendor", "assets", ".git", "objects", "{n:02}"],
    "Downloads": ["setup files", "{place} maps", "papers", "Unsorted {year}"],
    "Archive": ["{year}", "Q{q} {year}", "old stuff", "backup.{n}", "export {year}-{n:02}"],
    "Work": ["Reports", "Meetings {year}", "Clients", "{place} office", "Budget", "Drafts", "Final"],
    "Videos": ["{year}", "Clips", "Renders", "{place}"],
    ".config": ["app{n}", "cache", "state", "profiles", "extensions"],
    "Backups": ["{year}-{n:02}-{d:02}", "daily", "weekly", "snap.{n}"],
}

FILE_NAMES = {
    "Photos": ["Photo {n:04}.JPG", "IMG_{n:04}.jpg", "DSC{n:05}.NEF", "{place} {n}.png",
               "PANO_{year}{n:04}.jpg", "Screenshot {year}-{m:02}-{d:02} at {h:02}.{mi:02}.png"],
    "Documents": ["report-v{n}.final.docx", "letter to {place}.odt", "invoice {year}-{n:03}.pdf",
                  "scan {n:04}.pdf", "notes.txt", "budget {year}.xlsx", "CV {year}.pdf",
                  "résumé {n}.docx"],
    "Music": ["{n:02} - {title}.mp3", "{n:02} {title}.flac", "cover.jpg", "{title} (live).ogg"],
    "Projects": ["file_{n:03}.cpp", "file_{n:03}.h", "README.md", "CMakeLists.txt", "main.c",
                 "test_{n:02}.py", "{title}.js", "index.{n}.html", "data-{n:04}.json", "Makefile",
                 "pack-{n:08x}.idx", "{n:038x}"],
    "Downloads": ["setup-{n}.{m}.{d}.exe", "paper {n:03}.pdf", "{title}.zip", "{place} map.kml",
                  "archive.tar.gz", "download ({n}).bin"],
    "Archive": ["mail {year}-{n:04}.eml", "report-v{n}.final.docx", "backup {n}.tar.gz",
                "old notes {n}.txt", "data.{n:03}"],
    "Work": ["report-v{n}.final.docx", "minutes {year}-{m:02}-{d:02}.odt", "{place} offer.pdf",
             "slides v{n}.pptx", "budget {year} Q{q}.xlsx", "draft {n}.md"],
    "Videos": ["VID_{year}{m:02}{d:02}_{n:06}.mp4", "clip {n:03}.mov", "{title}.mkv",
               "render_{n:04}.avi"],
    ".config": ["settings.ini", "{n:016x}.cache", "state-{n}.json", ".lock", "prefs.js"],
    "Backups": ["{n:08}.bak", "db-{year}{m:02}{d:02}.sql.gz", "home.{n}.tar", "index"],
}

PLACES = ["Berlin", "Lisbon", "Oslo", "Kyoto", "Zürich", "Lyon", "Boston", "Porto", "Bergen",
          "Québec", "Seville", "Turku", "Kraków", "Ghent", "Malmö"]
ARTISTS = ["The Lanterns", "Mira Oak", "Northern Field", "Kite Club", "Ana Velo", "Big Harbour"]
ALBUMS = ["First Light", "Stone Roads", "Summer Radio", "Nine Rooms", "Blue Hours"]
TITLES = ["morning song", "Kitchen Light", "untitled", "final mix", "Night Drive", "intro",
          "Paper Boats", "the long way home", "Übergang", "café"]


def fill(template, rng):
    return template.format(
        n=rng.randrange(1, 10000), m=rng.randrange(1, 13), d=rng.randrange(1, 29),
        h=rng.randrange(24), mi=rng.randrange(60), q=rng.randrange(1, 5),
        year=rng.randrange(2003, 2025), place=rng.choice(PLACES), artist=rng.choice(ARTISTS),
        album=rng.choice(ALBUMS), title=rng.choice(TITLES))


def unique(name, taken):
    """Gives `name`, or 'name 2', 'name 3', ... before its extension when it is taken."""
    if name not in taken:
        taken.add(name)
        return name
    stem, dot, ext = name.rpartition(".")
    if not dot or not stem:
        stem, ext = name, ""
    n = 2
    while True:
        candidate = f"{stem} {n}" + (f".{ext}" if ext else "")
        if candidate not in taken:
            taken.add(candidate)
            return candidate
        n += 1


def plan(files, dirs, seed):
    """The directories (relative paths, parents first) and files (path, length) of the tree."""
    rng = random.Random(seed)
    directories = []  # (relative path, top folder, depth)
    children = {"": set()}
    for top in TOP_FOLDERS[:max(1, min(len(TOP_FOLDERS), dirs))]:
        children[""].add(top)
        directories.append((top, top, 1))
        children[top] = set()
    while len(directories) < dirs:
        # Prefer shallow parents a little, so the tree is bushy with a few deep branches.
        parent, top, depth = rng.choice(directories)
        if depth >= 7 or (depth >= 4 and rng.random() < 0.5):
            continue
        name = unique(fill(rng.choice(DIR_NAMES[top]), rng), children[parent])
        path = f"{parent}/{name}"
        children[path] = set()
        directories.append((path, top, depth + 1))

    entries = []
    # Folders get unequal shares, as in real trees: a few hold thousands, most a few dozen.
    weights = [rng.paretovariate(1.2) for _ in directories]
    total = sum(weights)
    remaining = files
    for index, (path, top, _) in enumerate(directories):
        share = remaining if index == len(directories) - 1 else min(
            remaining, round(files * weights[index] / total))
        remaining -= share
        for _ in range(share):
            name = unique(fill(rng.choice(FILE_NAMES[top]), rng), children[path])
            length = int(rng.lognormvariate(10, 2.5)) % (8 << 30)
            entries.append((f"{path}/{name}", length))
    return [d[0] for d in directories], entries


def plan_regular(files, levels, fanout, seed):
    """A tree `levels` deep with `fanout` subfolders in each folder above the last level, and
    the files spread evenly over all folders, the root included."""
    rng = random.Random(seed)
    level_names = ["Section {n}", "Part {n}", "Group {n}", "Set {n}", "Lot {n}", "Box {n}"]
    directories = []
    parents = [""]
    for level in range(levels):
        children = []
        for parent in parents:
            for n in range(fanout):
                name = level_names[level % len(level_names)].format(n=n)
                children.append(f"{parent}/{name}" if parent else name)
        directories.extend(children)
        parents = children
    folders = [""] + directories
    file_templates = ["report {n:05} {title}.pdf", "Photo {n:05} {place}.jpg",
                      "notes-{year}-{m:02}-{d:02}.txt", "track {n:03} {title}.mp3",
                      "data_{n:06}.{year}.json", "{title} v{n}.docx"]
    taken = {folder: set() for folder in folders}
    entries = []
    for index in range(files):
        folder = folders[index % len(folders)]
        name = unique(fill(rng.choice(file_templates), rng), taken[folder])
        length = int(rng.lognormvariate(10, 2.5)) % (8 << 30)
        entries.append((f"{folder}/{name}" if folder else name, length))
    return directories, entries


def plan_small_folders(dirs, seed):
    """`dirs` folders of 1 to 8 entries each, subfolders and files, breadth first."""
    rng = random.Random(seed)
    file_templates = ["notes-{n}.txt", "{title}.conf", "lib{n:03}.so", "data_{n:04}.json",
                      "README", "{place}.map"]
    directories = []
    entries = []
    queue = [""]
    made = 0
    while queue:
        folder = queue.pop(0)
        count = rng.randint(1, 8)
        # About one and a half subfolders a folder until there are enough; at least one while
        # this folder is the last one left to grow the tree from.
        subfolders = min(count, rng.choice([0, 0, 1, 1, 2, 3, 4]), dirs - made)
        if subfolders == 0 and not queue and made < dirs:
            subfolders = 1
        taken = set()
        for _ in range(subfolders):
            name = unique(f"dir{rng.randrange(1, 100000)}", taken)
            path = f"{folder}/{name}" if folder else name
            directories.append(path)
            queue.append(path)
            made += 1
        for _ in range(count - subfolders):
            name = unique(fill(rng.choice(file_templates), rng), taken)
            entries.append((f"{folder}/{name}" if folder else name, rng.randrange(0, 100000)))
    return directories, entries


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root", nargs="?", default="/tmp/ledgerly-bench")
    parser.add_argument("--files", type=int, default=200_000)
    parser.add_argument("--dirs", type=int, default=2_000)
    parser.add_argument("--seed", type=int, default=42)
    parser.add_argument("--levels", type=int, default=0)
    parser.add_argument("--fanout", type=int, default=8)
    parser.add_argument("--small-folders", action="store_true")
    args = parser.parse_args()

    root = os.path.abspath(args.root)
    stamp_path = os.path.join(root, STAMP)
    if args.small_folders:
        wanted = f"version {VERSION} small folders {args.dirs} seed {args.seed}\n"
    elif args.levels > 0:
        wanted = (f"version {VERSION} files {args.files} levels {args.levels} "
                  f"fanout {args.fanout} seed {args.seed}\n")
    else:
        wanted = f"version {VERSION} files {args.files} dirs {args.dirs} seed {args.seed}\n"
    if os.path.isdir(root):
        try:
            with open(stamp_path, encoding="utf-8") as stamp:
                if stamp.read() == wanted:
                    print(f"{root}: tree already there ({wanted.strip()})", file=sys.stderr)
                    return 0
        except FileNotFoundError:
            if os.listdir(root):
                print(f"{root} holds something this script did not make; not touching it",
                      file=sys.stderr)
                return 1
        shutil.rmtree(root)

    if args.small_folders:
        directories, entries = plan_small_folders(args.dirs, args.seed)
    elif args.levels > 0:
        directories, entries = plan_regular(args.files, args.levels, args.fanout, args.seed)
    else:
        directories, entries = plan(args.files, args.dirs, args.seed)
    os.makedirs(root)
    # Marks the tree as this script's, so that a run cut short is replaced the next time.
    with open(stamp_path, "w", encoding="utf-8") as stamp:
        stamp.write("incomplete\n")
    for path in directories:
        os.mkdir(os.path.join(root, path))
    for path, length in entries:
        fd = os.open(os.path.join(root, path), os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
        os.ftruncate(fd, length)
        os.close(fd)
    # Written last: only a finished tree carries its parameters.
    with open(stamp_path, "w", encoding="utf-8") as stamp:
        stamp.write(wanted)
    print(f"{root}: made {len(entries)} files in {len(directories)} directories", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
