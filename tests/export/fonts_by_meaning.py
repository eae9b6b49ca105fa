#!/usr/bin/python3
"""Copies the program's fonts with Unicode character maps that name each glyph
by the character it stands for, so that a viewer drawing SVG text in them draws
the very glyph the program drew for that character; and a fontconfig file that
adds them to the system's fonts.

    fonts_by_meaning.py FONTS OUT MEANINGS

MEANINGS holds one "family TAB code TAB character" line per code, both numbers
decimal. The committed fonts map Unicode by the Mac OS Roman reading of their
codes (the drawing layer's rule); only these copies, made for the SVG tests,
map by meaning.
"""
import glob
import os
import sys

from fontTools.ttLib import TTFont
from fontTools.ttLib.tables._c_m_a_p import cmap_classes


def subtable(fmt, platform, encoding, mapping):
    table = cmap_classes[fmt](fmt)
    table.platformID, table.platEncID, table.language = platform, encoding, 0
    table.cmap = dict(mapping)
    return table


def main():
    fonts, out, meanings_path = sys.argv[1:4]
    meanings = {}
    with open(meanings_path) as lines:
        for line in lines:
            family, code, character = line.rstrip('\n').split('\t')
            meanings.setdefault(family, {})[int(code)] = int(character)
    os.makedirs(out, exist_ok=True)
    for path in sorted(glob.glob(os.path.join(fonts, '*.otf'))):
        font = TTFont(path)
        family = next(n.toUnicode() for n in font['name'].names if n.nameID == 1 and n.platformID == 3)
        mac = font['cmap'].getcmap(1, 0)
        meaning = meanings.get(family, {})
        by_meaning = {meaning[code]: glyph for code, glyph in sorted(mac.cmap.items()) if meaning.get(code)}
        bmp = {c: g for c, g in by_meaning.items() if c <= 0xFFFF}
        font['cmap'].tables = [mac, subtable(4, 0, 3, bmp), subtable(4, 3, 1, bmp), subtable(12, 3, 10, by_meaning)]
        font.save(os.path.join(out, os.path.basename(path)))
    with open(os.path.join(out, 'fonts.conf'), 'w') as conf:
        conf.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n<fontconfig>\n'
                   '  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>\n'
                   '  <dir>%s</dir>\n  <cachedir>%s</cachedir>\n</fontconfig>\n'
                   % (os.path.abspath(out), os.path.join(os.path.abspath(out), 'cache')))
    return 0


if __name__ == '__main__':
    sys.exit(main())
