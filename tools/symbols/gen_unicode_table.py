#!/usr/bin/env python3
"""Generates MathMLConvert/core/MlEntityUnicodeTable.inc: the table of the
characters that the 8-bit KVF character sets hold above ASCII (Windows code
page 1252 and Mac OS Roman), with their byte in each, and the double-struck,
script and fraktur capital letters.

The byte columns come from glibc's iconv (CP1252, MACINTOSH), the letters'
code points from /usr/share/unicode/UnicodeData.txt; the MathML, LaTeX and
AsciiMath forms are the rows below. The build never runs this; rerun it and
commit its output when a row changes.
"""
import codecs
import os
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# Characters of the second part of the table (Mac OS Roman's own), in Mac OS
# Roman byte order; the first part is every character CP1252 has above 0x7F.
MAC_ONLY = [0x2260, 0x221E, 0x2264, 0x2265, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x03A9, 0x221A, 0x2248, 0x2206,
            0x25CA, 0x2044, 0xFB01, 0xFB02, 0xF8FF, 0x0131, 0x02D8, 0x02D9, 0x02DA, 0x02DD, 0x02DB, 0x02C7]

# code point: MathML entity, LaTeX, packages, AsciiMath
FORMS = {
    0x20AC: ('euro', r'\text{\texteuro}', 1024), 0x201A: ('sbquo', r'\quotesinglbase', 2048),
    0x0192: ('fnof', r'\textit{f}', 0), 0x201E: ('bdquo', r'\quotedblbase', 2048), 0x2026: ('hellip', r'\ldots', 0),
    0x2020: ('dagger', r'\dag', 0), 0x2021: ('Dagger', r'\ddag', 0),
    0x02C6: ('circ', r'\text{\textasciicircum}', 0), 0x2030: ('permil', r'\text{\textperthousand}', 1024),
    0x0160: ('Scaron', r'\text{\v{S}}', 0), 0x2039: ('lsaquo', r'\guilsinglleft', 2048),
    0x0152: ('OElig', r'\text{\OE}', 0), 0x017D: ('Zcaron', r'\text{\v{Z}}', 0), 0x2018: ('lsquo', '`', 0),
    0x2019: ('rsquo', "'", 0), 0x201C: ('ldquo', '``', 0), 0x201D: ('rdquo', "''", 0),
    0x2022: ('bull', r'\text{\textbullet}', 0), 0x2013: ('ndash', '--', 0), 0x2014: ('mdash', '---', 0),
    0x02DC: ('tilde', r'\text{\textasciitilde}', 0), 0x2122: ('trade', r'\text{\texttrademark}', 0),
    0x0161: ('scaron', r'\text{\v{s}}', 0), 0x203A: ('rsaquo', r'\guilsinglright', 2048),
    0x0153: ('oelig', r'\text{\oe}', 0), 0x017E: ('zcaron', r'\text{\v{z}}', 0),
    0x0178: ('Yuml', r'\text{\"{Y}}', 0), 0x00A0: ('nbsp', '?', 0), 0x00A1: ('iexcl', '!`', 0),
    0x00A2: ('cent', r'\text{\textcent}', 1024), 0x00A3: ('pound', r'\pounds', 0),
    0x00A4: ('curren', r'\text{\textcurrency}', 1024), 0x00A5: ('yen', r'\text{\textyen}', 1024),
    0x00A6: ('brvbar', r'\text{\textbrokenbar}', 1024), 0x00A7: ('sect', r'\S', 0),
    0x00A8: ('uml', r'\text{\textasciidieresis}', 1024), 0x00A9: ('copy', r'\text{\textcopyright}', 0),
    0x00AA: ('ordf', r'\text{\textordfeminine}', 0), 0x00AB: ('laquo', r'\guillemotleft', 2048),
    0x00AC: ('not', r'\text{\textlnot}', 1024), 0x00AD: ('shy', r'\-', 0),
    0x00AE: ('reg', r'\text{\textregistered}', 0), 0x00AF: ('macr', r'\text{\textasciimacron}', 1024),
    0x00B0: ('deg', r'\text{\textdegree}', 1024), 0x00B1: ('plusmn', r'\text{\textpm}', 1024),
    0x00B2: ('sup2', r'\text{\texttwosuperior}', 1024), 0x00B3: ('sup3', r'\text{\textthreesuperior}', 1024),
    0x00B4: ('acute', r'\text{\textasciiacute}', 1024), 0x00B5: ('micro', r'\text{\textmu}', 1024),
    0x00B6: ('para', r'\P', 0), 0x00B7: ('middot', r'\text{\textperiodcentered}', 0),
    0x00B8: ('cedil', r'\text{\c{}}', 0), 0x00B9: ('sup1', r'\text{\textonesuperior}', 1024),
    0x00BA: ('ordm', r'\text{\textordmasculine}', 0), 0x00BB: ('raquo', r'\guillemotright', 2048),
    0x00BC: ('frac14', r'\text{\textonequarter}', 1024), 0x00BD: ('frac12', r'\text{\textonehalf}', 1024),
    0x00BE: ('frac34', r'\text{\textthreequarters}', 1024), 0x00BF: ('iquest', r'\text{?`}', 0),
    0x00D0: ('ETH', r'\DH', 2048), 0x00D7: ('times', r'\text{\texttimes}', 1024), 0x00D8: ('Oslash', r'\text{\O}', 0),
    0x00DE: ('THORN', r'\TH', 2048), 0x00DF: ('szlig', r'\text{\ss}', 0), 0x00F0: ('eth', r'\dh', 2048),
    0x00F7: ('divide', r'\text{\textdiv}', 1024), 0x00F8: ('oslash', r'\text{\o}', 0), 0x00FE: ('thorn', r'\th', 2048),
    0x00C5: ('Aring', r'\text{\AA}', 0), 0x00C6: ('AElig', r'\text{\AE}', 0), 0x00E5: ('aring', r'\text{\aa}', 0),
    0x00E6: ('aelig', r'\text{\ae}', 0), 0x00C7: ('Ccedil', r'\text{\c{C}}', 0), 0x00E7: ('ccedil', r'\text{\c{c}}', 0),
    0x2260: ('ne', r'\ne', 0), 0x221E: ('infin', r'\infty', 0), 0x2264: ('le', r'\leq', 0), 0x2265: ('ge', r'\geq', 0),
    0x2202: ('part', r'\partial', 0), 0x2211: ('sum', r'\sum', 0), 0x220F: ('prod', r'\prod', 0),
    0x03C0: ('pi', r'\pi', 0), 0x222B: ('int', r'\int', 0), 0x03A9: ('Omega', r'\Omega', 0),
    0x221A: ('radic', r'\surd', 0), 0x2248: ('asymp', r'\approx', 0), 0x2206: ('#x2206', r'\Delta', 0),
    0x25CA: ('lozenge', r'\lozenge', 1), 0x2044: ('frasl', '?', 0), 0xFB01: ('filig', '?', 0),
    0xFB02: ('fllig', '?', 0), 0xF8FF: ('#xF8FF', '?', 0), 0x0131: ('imath', r'\imath', 0), 0x02D8: ('breve', '?', 0),
    0x02D9: ('dot', '?', 0), 0x02DA: ('ring', '?', 0), 0x02DD: ('dblac', '?', 0), 0x02DB: ('ogon', '?', 0),
    0x02C7: ('caron', '?', 0),
}
# Accented letters: the entity is the HTML name, the LaTeX form the accent
# command in text mode.
ACCENTS = {'GRAVE': ('grave', '`'), 'ACUTE': ('acute', "'"), 'CIRCUMFLEX': ('circ', '^'), 'TILDE': ('tilde', '~'),
           'DIAERESIS': ('uml', '"')}

ASCIIMATH = {0x2026: 'ldots', 0x2022: '*', 0x2013: '--', 0x2014: '---', 0x00AC: 'not', 0x00AD: '-', 0x00B1: '+-',
             # Superscript digits are powers; AsciiMath reads "sup" as a set symbol.
             0x00B2: '^2', 0x00B3: '^3', 0x00B9: '^1',
             # AsciiMath writes "not equal" as "!="; "\[NotEqual]" is WolframAlpha's form.
             0x2260: '!=',
             0x221E: 'oo', 0x2264: 'le', 0x2265: 'ge ', 0x2202: 'del', 0x2211: 'sum', 0x220F: 'prod', 0x03C0: 'pi',
             0x222B: 'int', 0x03A9: 'Omega', 0x2248: '~~', 0x2206: 'Delta'}
LEVEL2 = {0x201E, 0xFB01, 0xFB02}


def unicode_names():
    names = {}
    for line in open('/usr/share/unicode/UnicodeData.txt'):
        f = line.split(';')
        names[int(f[0], 16)] = f[1]
    return names


# Bytes of Apple's own Mac OS Roman table that glibc's MACINTOSH lacks: it
# reads 0xC6 as GREEK CAPITAL LETTER DELTA and has no Apple logo (0xF0).
MAC_ROMAN_BYTES = {0x2206: 0xC6, 0xF8FF: 0xF0}


def byte_of(code, charset):
    if charset == 'MACINTOSH' and code in MAC_ROMAN_BYTES:
        return MAC_ROMAN_BYTES[code]
    try:
        out = subprocess.run(['iconv', '-f', 'UTF-32LE', '-t', charset], input=code.to_bytes(4, 'little'),
                             capture_output=True, check=True).stdout
    except subprocess.CalledProcessError:
        return 0
    return out[0] if len(out) == 1 and out[0] >= 0x80 else 0


def forms(code, names):
    if code in FORMS:
        return FORMS[code]
    name = names[code]
    import re
    m = re.fullmatch(r'LATIN (CAPITAL|SMALL) LETTER (\w) WITH (\w+)', name)
    letter = m.group(2) if m.group(1) == 'CAPITAL' else m.group(2).lower()
    entity, accent = ACCENTS[m.group(3)]
    if letter in 'Yy' and m.group(3) == 'DIAERESIS':
        entity = 'uml'
    return (letter + entity, '\\text{\\%s{%s}}' % (accent, letter), 0)


def c_string(text):
    return '"' + text.replace('\\', '\\\\').replace('"', '\\"') + '"'


def main():
    names = unicode_names()
    codes = []
    for b in range(0x80, 0x100):
        try:
            codes.append(ord(bytes([b]).decode('cp1252')))
        except UnicodeDecodeError:
            pass
    codes += MAC_ONLY
    assert len(codes) == 148
    out = ['// Generated by tools/symbols/gen_unicode_table.py; do not edit.',
           '// Unicode, entity level, MathML entity, LaTeX, packages, CP1252 byte,',
           '// Mac OS Roman byte, AsciiMath.']
    out.append('const stentityunicode astEntityUnicode[148] = {')
    for code in codes:
        entity, latex, packages = forms(code, names)
        out.append('    {0x%04X, %d, %s, %s, %d, 0x%02X, 0x%02X, %s},  // %s' % (
            code, 2 if code in LEVEL2 else 1, c_string(entity), c_string(latex), packages, byte_of(code, 'CP1252'),
            byte_of(code, 'MACINTOSH'), c_string(ASCIIMATH.get(code, '?')), names.get(code, 'private use')))
    out.append('};')
    for table, style, suffix, first in (('astEntityBB', 'DOUBLE-STRUCK', 'opf', 0xEF8C),
                                        ('astEntityCal', 'SCRIPT', 'scr', 0xEF35),
                                        ('astEntityFrak', 'FRAKTUR', 'fr', 0xEF5D)):
        by_name = {v: k for k, v in names.items()}
        out.append('const stentityletter %s[26] = {' % table)
        substitute = first
        for letter in 'ABCDEFGHIJKLMNOPQRSTUVWXYZ':
            code = by_name.get('MATHEMATICAL %s CAPITAL %s' % (style, letter))
            if code is None:
                # Letters the Letterlike Symbols block had first; their slot in
                # the alphanumeric block is reserved.
                code = {'DOUBLE-STRUCK': {'C': 0x2102, 'H': 0x210D, 'N': 0x2115, 'P': 0x2119, 'Q': 0x211A,
                                          'R': 0x211D, 'Z': 0x2124},
                        'SCRIPT': {'B': 0x212C, 'E': 0x2130, 'F': 0x2131, 'H': 0x210B, 'I': 0x2110, 'L': 0x2112,
                                   'M': 0x2133, 'R': 0x211B},
                        'FRAKTUR': {'C': 0x212D, 'H': 0x210C, 'I': 0x2111, 'R': 0x211C, 'Z': 0x2128}}[style][letter]
                short = code
            else:
                short = substitute
                substitute += 1
            out.append('    {0x%X, 0x%04X, "%s%s"},  // %s' % (code, short, letter, suffix, names[code]))
        out.append('};')
    open(os.path.join(ROOT, 'MathMLConvert', 'core', 'MlEntityUnicodeTable.inc'), 'w').write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main()
