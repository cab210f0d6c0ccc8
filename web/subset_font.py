#!/usr/bin/python3
"""Cuts a font down to the characters the game can show, for the page's download.

subset_font.py FONT OUT FOLDER...: keeps printable ASCII, Latin-1, and every other character
found in the text files under the folders (source, tables, translation catalogues)."""
import pathlib
import sys

from fontTools import subset

font, out, *folders = sys.argv[1:]
chars = {chr(c) for c in range(0x20, 0x7F)} | {chr(c) for c in range(0xA0, 0x100)}
for folder in folders:
    for path in pathlib.Path(folder).rglob("*"):
        if path.suffix in {".cpp", ".h", ".csv", ".po", ".txt"} and path.is_file():
            chars |= {c for c in path.read_text(encoding="utf-8", errors="ignore") if ord(c) >= 0x80}
chars -= {"\ufeff"}
options = subset.Options()
options.layout_features = ["*"]
options.name_IDs = ["*"]
options.notdef_outline = True
f = subset.load_font(font, options)
s = subset.Subsetter(options)
s.populate(text="".join(sorted(chars)))
s.subset(f)
subset.save_font(f, out, options)
print(f"{out}: {len(chars)} characters")
