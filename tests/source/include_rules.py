#!/usr/bin/python3
"""Holds src/ to the rooms table of docs/architecture.md.

Each row of the table names its rooms (backticked folders under src/) in the
first column and, in the "May include" column, the rooms their files may
include, named the same way; the prose around them, other backticked names
among it, is for the reader. A file belongs to the room of the
folder that holds it and may always include its own room. The check fails on
an include the map does not allow, on a file or an included file that lies in
no room, on a room the map names but does not list, and on two rooms that
include each other, in the code or in the map: a pair that does cannot be
understood, built or tested one without the other.

Usage: include_rules.py ROOT   (ROOT holds docs/architecture.md and src/)
"""

import os
import re
import sys

MAP = os.path.join("docs", "architecture.md")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
ROOM = re.compile(r"`(src/[^`]*)`")


def read_rooms(root, problems):
    """The rooms table as {room folder: set of rooms it may include}."""
    path = os.path.join(root, MAP)
    with open(path, encoding="utf-8") as text:
        lines = text.read().splitlines()
    rows, in_section, columns = [], False, None
    for number, line in enumerate(lines, 1):
        if line.startswith("## "):
            in_section = line.strip() == "## The rooms"
            continue
        if not in_section or not line.startswith("|"):
            continue
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if columns is None:
            columns = cells
            continue
        if set("".join(cells)) <= set("-: "):
            continue
        rows.append((number, cells))
    if columns is None or "Folder" not in columns or "May include" not in columns:
        problems.append(f"{MAP}: no rooms table with the columns Folder and May include under '## The rooms'")
        return {}
    folder_column, allowed_column = columns.index("Folder"), columns.index("May include")
    rooms, named = {}, []
    for number, cells in rows:
        if len(cells) != len(columns):
            problems.append(f"{MAP}:{number}: a row of {len(cells)} cells in a table of {len(columns)} columns")
            continue
        allowed = set(ROOM.findall(cells[allowed_column]))
        named += [(number, room) for room in allowed]
        for room in ROOM.findall(cells[folder_column]):
            rooms[room] = allowed
    for number, room in named:
        if room not in rooms:
            problems.append(f"{MAP}:{number}: `{room}` may be included, but it is no room of the table")
    return rooms


def room_of(path, rooms):
    """The room of the folder that holds path (relative to ROOT), or None: a
    folder inside a room's is a room of its own, or no room at all."""
    folder = path.rsplit("/", 1)[0] + "/"
    return folder if folder in rooms else None


def check(root):
    problems = []
    rooms = read_rooms(root, problems)
    if not rooms:
        return problems
    for room in sorted(rooms):
        for other in sorted(rooms[room]):
            if other != room and other > room and room in rooms.get(other, ()):
                problems.append(f"{MAP}: `{room}` and `{other}` may include each other")
    edges = {}  # (from room, to room) -> first "file:line" that makes it
    for folder, _, names in sorted(os.walk(os.path.join(root, "src"))):
        for name in sorted(names):
            path = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
            own = room_of(path, rooms)
            if own is None:
                problems.append(f"{path}: lies in no room of {MAP}")
                continue
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as text:
                for number, line in enumerate(text, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = "src/" + match.group(1)
                    where = f"{path}:{number}"
                    other = room_of(target, rooms)
                    if other is None:
                        problems.append(f'{where}: includes "{match.group(1)}", which lies in no room')
                    elif other != own and other not in rooms[own]:
                        problems.append(f'{where}: `{own}` may not include "{match.group(1)}" (`{other}`)')
                    elif other != own:
                        edges.setdefault((own, other), where)
    for (own, other), where in sorted(edges.items()):
        if own < other and (other, own) in edges:
            problems.append(f"`{own}` and `{other}` include each other: {where} and {edges[(other, own)]}")
    return problems


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    problems = check(sys.argv[1])
    for problem in problems:
        print(problem, file=sys.stderr)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
