#!/usr/bin/env python3
"""Writes model/EqSymbolTableData.cpp from tools/fonts/symbols.py.

    python3 tools/gen_symbol_table.py [output]

The symbol records, their ids, font entries, classes and glyph codes come from
the same module the font builder reads, so the table and resources/fonts/ agree.
Rerun after changing symbols.py and commit the output.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, 'fonts'))
import symbols  # noqa: E402

ROOT = os.path.dirname(HERE)
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, 'model', 'EqSymbolTableData.cpp')


def c_name(name):
    return '"\\\\%s"' % name


def rows(values, per_line, width):
    out = []
    for i in range(0, len(values), per_line):
        out.append('    ' + ' '.join(('%d,' % v).rjust(width) for v in values[i:i + per_line]).rstrip())
    return '\n'.join(out)


def part_relation_table():
    t = [0] * 256
    for ch in '*+-^|':
        t[ord(ch)] = 3
    t[177] = t[214] = 3            # plus-minus, division
    for ch in '<=>':
        t[ord(ch)] = 4
    for c in (173, 178, 179, 197):  # not equal, less or equal, greater or equal, almost equal
        t[c] = 4
    for ch in '([{':
        t[ord(ch)] = 5
    for ch in ')]}':
        t[ord(ch)] = 6
    for ch in ',:;':
        t[ord(ch)] = 7
    for c in range(ord('A'), ord('Z') + 1):
        t[c] = 9
    for c in range(ord('a'), ord('z') + 1):
        t[c] = 9
    for c in range(ord('0'), ord('9') + 1):
        t[c] = 10
    return t


# Greek letters whose code in a font that is not Greek-coded (the common symbol
# font layout) differs from their code in ours.
GREEK_REMAP = {'epsilon': ord('e'), 'varkappa': ord('k'), 'varrho': ord('r'), 'varpsi': ord('y'),
               'Rho': ord('R')}
SYMBOL_FONT_SUMMATION = 0xE5


def greek_map(recs):
    t = list(range(256))
    for r in recs:
        if r.font == 'G' and r.name in GREEK_REMAP:
            t[r.code] = GREEK_REMAP[r.name]
    t[symbols.GREEK_SUM_CODE] = SYMBOL_FONT_SUMMATION
    return t


# Pieces of stretchy shapes that Unicode has characters of their own for; the
# other pieces stand for their whole shape.
PIECE_CHARACTERS = {
    'parenlefttp': 0x239B, 'parenleftex': 0x239C, 'parenleftbt': 0x239D,
    'parenrighttp': 0x239E, 'parenrightex': 0x239F, 'parenrightbt': 0x23A0,
    'bracketlefttp': 0x23A1, 'bracketleftex': 0x23A2, 'bracketleftbt': 0x23A3,
    'bracketrighttp': 0x23A4, 'bracketrightex': 0x23A5, 'bracketrightbt': 0x23A6,
    'bracelefttp': 0x23A7, 'braceleftmid': 0x23A8, 'braceleftbt': 0x23A9, 'braceleftex': 0x23AA,
    'bracerighttp': 0x23AB, 'bracerightmid': 0x23AC, 'bracerightbt': 0x23AD, 'bracerightex': 0x23AA,
    'integraltp': 0x2320, 'integralex': 0x23AE, 'integralbt': 0x2321,
}
# Marks that the fonts draw on their own, by the combining character their glyph
# comes from: written as the spacing form (a combining character alone would sit
# on whatever text stands before it).
SPACING_FORMS = {0x302: 0x2C6, 0x303: 0x2DC, 0x338: 0x2F, 0x20D6: 0x2190, 0x20D7: 0x2192, 0x20DB: 0x22EF,
                 0x20DC: 0x22EF, 0x20E1: 0x2194}
SUM, INTEGRAL, CONTOUR_INTEGRAL = 0x2211, 0x222B, 0x222E
TEXT_FAMILIES = ('KVCenturyNew', 'VORizoz')
# The text font whose hyphen position holds the minus sign (the maths axis is measured from it).
MINUS_FAMILY = 'KVCenturyNew'


OWN_FONT_COUNT = 14


def mac_roman(code):
    return ord(bytes([code]).decode('mac_roman'))


def own_font_characters(recs):
    """family -> 256 Unicode characters (0: no glyph) of each code of the program's fonts."""
    table = {}

    def put(family, code, uni):
        table.setdefault(family, [0] * 256)[code] = SPACING_FORMS.get(uni, uni)

    for family in TEXT_FAMILIES:
        for code in symbols.usable_codes():
            put(family, code, mac_roman(code))
    put(MINUS_FAMILY, ord('-'), 0x2212)
    for r in recs:
        family = symbols.FONTS[r.font][1]
        if 'var' in r.flags():
            base, count = symbols.VARIABLEF_CODES[r.name]
            if r.name == 'xint':
                continue  # its designs, below
            for code in range(base, base + count):
                put(family, code, r.uni)
        else:
            put(family, r.code, PIECE_CHARACTERS.get(r.name, r.uni))
    entries = {entry: family for entry, family in symbols.FONTS.values()}
    entries[2] = entries[4]  # the sum design of the Greek letter itself
    for designs, uni, variants in ((symbols.SUM_DESIGNS, SUM, 1), (symbols.INT_DESIGNS, INTEGRAL, 1),
                                   (symbols.OINT_DESIGNS, CONTOUR_INTEGRAL, 1),
                                   (symbols.XINT_DESIGNS, INTEGRAL, symbols.VARIABLEF_CODES['xint'][1])):
        for entry, code in designs:
            for variant in range(variants):
                put(entries[entry], code + variant, uni)
    for family, (caps, lower, exceptions, digits) in symbols.ALPHABETS.items():
        for i in range(26):
            for first, base in ((caps, ord('A')), (lower, ord('a'))):
                if first is not None:
                    put(family, base + i, exceptions.get(chr(base + i), first + i))
        if digits is not None:
            for i in range(10):
                put(family, ord('0') + i, digits + i)
    return table


def main():
    recs = symbols.records()
    assert len(recs) == 716
    assert len(own_font_characters(recs)) == OWN_FONT_COUNT, 'kOwnFontCount in model/EqSymbolTable.h'
    ids = sorted(r.id for r in recs)
    assert ids == list(range(716)), 'ids must be 0-715, each once'
    by_id = {r.id: r.index for r in recs}
    by_name = {r.name: r for r in recs}

    def design(name, entry, code):
        r = by_name[name]
        return '    {%d, %s, %d, %d, %d, 0},' % (r.id, c_name(name), entry, r.cls, code)

    lines = []
    w = lines.append
    w('// Generated by tools/gen_symbol_table.py from tools/fonts/symbols.py; do not edit.')
    w('// The glyph codes belong to the fonts in resources/fonts/, built from the same source.')
    w('#include "model/EqSymbolTable.h"')
    w('')
    w('// id, name, font-table entry, class, glyph, 0')
    w('SYMBOL_TABLE CEqnSymbolTables::m_EqSymbolTbl[kEqSymbolCount] = {')
    for r in recs:
        w('    {%d, %s, %d, %d, %d, 0},  // %d' % (r.id, c_name(r.name), r.entry, r.cls, r.code, r.index))
    w('};')
    w('')
    w('const UInt16 CEqnSymbolTables::m_EqSymbolIndexTbl[kEqSymbolCount] = {')
    w(rows([by_id[i] for i in range(716)], 12, 4))
    w('};')
    w('')
    w('SInt32 CEqnSymbolTables::m_EqSymbolTblOffset[256];')
    w('')
    w('const SYMBOL_TABLE CEqnSymbolTables::m_SumSymbolTbl[kSumSymbolCount] = {')
    for entry, code in symbols.SUM_DESIGNS:
        w(design('sum', entry, code))
    w('};')
    w('')
    w('const SYMBOL_TABLE CEqnSymbolTables::m_IntSymbolTbl[kIntSymbolCount] = {')
    for name, designs in (('int', symbols.INT_DESIGNS), ('oint', symbols.OINT_DESIGNS),
                          ('xint', symbols.XINT_DESIGNS)):
        for entry, code in designs:
            w(design(name, entry, code))
    w('};')
    w('')
    w('const SInt16 CEqnSymbolTables::m_EqPartRelationTbl[256] = {')
    w(rows(part_relation_table(), 16, 3))
    w('};')
    w('')
    w('const UInt8 CEqnSymbolTables::m_GreekCodeMapTbl[256][2] = {')
    g = greek_map(recs)
    for i in range(0, 256, 8):
        w('    ' + ' '.join('{%d, 0},' % v for v in g[i:i + 8]))
    w('};')
    w('')
    w("// The Unicode character each code of the program's own fonts stands for (0: none).")
    chars = own_font_characters(recs)
    w('const EqOwnFontCharacters CEqnSymbolTables::m_OwnFontCharacters[kOwnFontCount] = {')
    for family in sorted(chars):
        w('    {"%s",' % family)
        w('     {')
        codes = chars[family]
        for i in range(0, 256, 8):
            w('         ' + ' '.join('0x%04X,' % c for c in codes[i:i + 8]))
        w('     }},')
    w('};')
    text = '\n'.join(lines) + '\n'
    tmp = OUT + '.tmp'
    with open(tmp, 'w') as f:
        f.write(text)
    os.replace(tmp, OUT)


if __name__ == '__main__':
    main()
