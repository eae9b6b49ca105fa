#!/usr/bin/env python3
"""Generates the conversion engine's symbol table and the Unicode-name
excerpt its test reads.

    tools/symbols/gen_symbol_table.py TEXMF ASCIIMATHML_JS

TEXMF is a texmf-dist tree (Debian: texlive-base, texlive-latex-base,
texlive-latex-recommended, texlive-fonts-recommended) and ASCIIMATHML_JS the
AsciiMath script (Debian: libjs-asciimathml). It also reads
/usr/share/unicode/UnicodeData.txt (Debian: unicode-data), the W3C entity
sets in resources/dtd, and the rows and Wolfram names beside this script.

Writes MathMLConvert/core/MlEntitySymbolTable.inc and
tests/fixtures/MathMLConvert/UnicodeData-excerpt.txt. The build never runs
it; rerun it when a source changes and commit what it writes.
"""
import glob
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

AMS, COLOR, LATEXSYM, MATHABX, TXFONTS, PXFONTS, WASYSYM, MNSYMBOL, MATHDESIGN, EUROSYM, TEXTCOMP, FONTENC = (
    1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048)

# ------------------------------------------------------------------ sources


def read_rows():
    rows = []
    for line in open(os.path.join(HERE, 'symbol-keys.txt')):
        if line.startswith('#') or not line.strip():
            continue
        name, ident = line.split()
        rows.append({'name': name, 'id': int(ident)})
    assert len(rows) == 741
    return rows


def read_unicode_names():
    names = {}
    for line in open('/usr/share/unicode/UnicodeData.txt'):
        f = line.split(';')
        names[int(f[0], 16)] = (f[1], line.rstrip('\n'))
    return names


def read_entities():
    """name -> (code point, level); code point -> names in preference order.
    Level 1 for the ISO sets, 2 for names only the MathML sets define."""
    dtd = os.path.join(ROOT, 'resources', 'dtd')
    by_name, by_code = {}, {}
    files = (sorted(glob.glob(os.path.join(dtd, 'iso8879', '*.ent'))) +
             sorted(glob.glob(os.path.join(dtd, 'iso9573-13', '*.ent'))) +
             [os.path.join(dtd, 'mathml', 'mmlextra.ent'), os.path.join(dtd, 'mathml', 'mmlalias.ent')])
    for path in files:
        level = 2 if '/mathml/' in path else 1
        for m in re.finditer(r'<!ENTITY\s+(\w+)\s+"([^"]*)"', open(path, encoding='utf-8').read()):
            name, value = m.group(1), m.group(2).strip()
            codes = [int(c, 16) for c in re.findall(r'&#x([0-9A-Fa-f]+);', value)]
            if len(codes) != 1 or re.sub(r'&#x[0-9A-Fa-f]+;', '', value).strip():
                if name not in by_name:
                    by_name[name] = (codes[0] if codes else 0, level, False)
                continue
            if name not in by_name or (by_name[name][1] == 2 and level == 1):
                by_name[name] = (codes[0], level, True)
            by_code.setdefault(codes[0], [])
            if name not in by_code[codes[0]]:
                by_code[codes[0]].append(name)
    return by_name, by_code


def read_unimath(texmf):
    path = glob.glob(os.path.join(texmf, '**', 'unicode-math-table.tex'), recursive=True)[0]
    command = {}
    for m in re.finditer(r'\\UnicodeMathSymbol\{"([0-9A-F]+)\}\{\\(\w+)\s*\}', open(path).read()):
        command.setdefault(m.group(2), int(m.group(1), 16))
    return command


def read_latex_commands(texmf):
    """command -> package bits that define it (0 for the LaTeX kernel)."""
    define = re.compile(r'\\(?:DeclareMathSymbol|DeclareMathDelimiter|DeclareMathAccent|DeclareRobustCommand\*?|'
                        r'DeclareTextSymbol|DeclareTextCommandDefault|DeclareTextCommand|newcommand\*?|'
                        r'providecommand\*?|def|let|gdef|edef|mathchardef|chardef)\s*\{?\\([A-Za-z]+)')
    sources = {'fontmath.ltx': 0, 'latex.ltx': 0, 'amssymb.sty': AMS, 'amsfonts.sty': AMS, 'amsmath.sty': AMS,
               'latexsym.sty': LATEXSYM, 'txfonts.sty': TXFONTS, 'pxfonts.sty': PXFONTS, 'wasysym.sty': WASYSYM,
               'eurosym.sty': EUROSYM, 'textcomp.sty': TEXTCOMP, 'ts1enc.def': TEXTCOMP, 't1enc.def': FONTENC}
    found = {}
    for file, bit in sources.items():
        for path in glob.glob(os.path.join(texmf, 'tex', 'latex', '**', file), recursive=True):
            if '/latex-dev/' in path:
                continue
            for m in define.finditer(open(path, encoding='latin-1').read()):
                found.setdefault(m.group(1), set()).add(bit)
    packages = {}
    for command, bits in found.items():
        packages[command] = 0 if 0 in bits else sum(bits)
    return packages


def read_latex_aliases(texmf):
    """\\let\\a=\\b and \\def\\a{\\b} of the LaTeX kernel: a -> b."""
    aliases = {}
    for file in ('fontmath.ltx', 'latex.ltx', 'latexsym.sty', 'amssymb.sty'):
        for path in glob.glob(os.path.join(texmf, 'tex', 'latex', '**', file), recursive=True):
            if '/latex-dev/' in path:
                continue
            text = open(path, encoding='latin-1').read()
            for m in re.finditer(r'\\let\\([A-Za-z]+)\s*=?\s*\\([A-Za-z]+)', text):
                aliases.setdefault(m.group(1), m.group(2))
            for m in re.finditer(r'\\(?:def|DeclareRobustCommand\*?\{?)\\([A-Za-z]+)\}?\{\\([A-Za-z]+)\}', text):
                aliases.setdefault(m.group(1), m.group(2))
            # Commands declared on the same font slot are one glyph.
            slots = {}
            for m in re.finditer(r'\\DeclareMathSymbol\{\\([A-Za-z]+)\}\{\\\w+\}\{(\w+)\}\{([^}]+)\}', text):
                slots.setdefault((m.group(2), m.group(3)), []).append(m.group(1))
            for commands in slots.values():
                for command in commands[1:]:
                    aliases.setdefault(command, commands[0])
                if len(commands) > 1:
                    aliases.setdefault(commands[0], commands[1])
    return aliases


def read_glyph_names(texmf):
    """Adobe glyph names of characters outside the private use area."""
    names = {}
    for path in glob.glob(os.path.join(texmf, '**', 'glyphlist.txt'), recursive=True):
        for line in open(path):
            if line.startswith('#') or ';' not in line:
                continue
            name, codes = line.strip().split(';')
            codes = codes.split()
            if len(codes) == 1 and not 0xE000 <= int(codes[0], 16) <= 0xF8FF:
                names.setdefault(name, int(codes[0], 16))
    return names


# Glyphs of the Symbol font that the glyph list leaves out or gives another
# character: the pieces of tall delimiters and integrals, which Unicode
# encodes in its own block, and the angle brackets, whose glyphs mathematics
# writes as U+27E8 and U+27E9.
SYMBOL_FONT_CHARACTERS = {
    'parenlefttp': 0x239B, 'parenleftex': 0x239C, 'parenleftbt': 0x239D,
    'parenrighttp': 0x239E, 'parenrightex': 0x239F, 'parenrightbt': 0x23A0,
    'bracketlefttp': 0x23A1, 'bracketleftex': 0x23A2, 'bracketleftbt': 0x23A3,
    'bracketrighttp': 0x23A4, 'bracketrightex': 0x23A5, 'bracketrightbt': 0x23A6,
    'bracelefttp': 0x23A7, 'braceleftmid': 0x23A8, 'braceleftbt': 0x23A9, 'braceex': 0x23AA,
    'bracerighttp': 0x23AB, 'bracerightmid': 0x23AC, 'bracerightbt': 0x23AD,
    'integralex': 0x23AE, 'arrowhorizex': 0x23AF, 'arrowvertex': 0x23D0,
    'angleleft': 0x27E8, 'angleright': 0x27E9,
}


def read_symbol_glyphs(texmf):
    """Character code of each glyph of Adobe's Symbol font (its AFM), by
    glyph name, in the font's order."""
    path = glob.glob(os.path.join(texmf, 'fonts', 'afm', 'adobe', 'symbol', 'psyr.afm'))[0]
    return {m.group(2): int(m.group(1))
            for m in re.finditer(r'^C (\d+) ; WX \d+ ; N (\w+) ;', open(path).read(), re.M)}


def read_symbol_font(symbol_glyphs, glyphs, unicode_names):
    """Character code of each glyph of the Symbol font, by the Unicode
    character the glyph name stands for; Greek glyph names stand for the
    Greek letter too (the glyph list gives "Omega" the ohm sign)."""
    codes = {}
    greek = [(name.split()[-1].lower(), code) for code, (name, _) in unicode_names.items()
             if re.fullmatch(r'GREEK (SMALL|CAPITAL) LETTER \w+', name) and code < 0x400]
    for name, code in symbol_glyphs.items():
        if name in glyphs:
            codes.setdefault(glyphs[name], code)
        if name in SYMBOL_FONT_CHARACTERS:
            codes.setdefault(SYMBOL_FONT_CHARACTERS[name], code)
        letter = name.lower()
        capital = name[0].isupper()
        for candidate, greek_code in greek:
            if candidate == letter and unicode_names[greek_code][0].startswith(
                    'GREEK CAPITAL' if capital else 'GREEK SMALL'):
                codes.setdefault(greek_code, code)
    return codes


def read_asciimath(path):
    entries = []
    for m in re.finditer(r'\{input:"((?:[^"\\]|\\.)*)",\s*tag:"\w+",\s*output:"((?:[^"\\]|\\.)*)",\s*'
                         r'tex:(null|"(\w+)")', open(path).read()):
        text = m.group(1).encode().decode('unicode_escape')
        output = m.group(2).encode().decode('unicode_escape')
        entries.append((text, output, m.group(4)))
    return entries


def read_wolfram():
    names = {}
    for line in open(os.path.join(HERE, 'wolfram-named-characters.txt')):
        if line.startswith('#') or not line.strip():
            continue
        code, name = line.split()
        names.setdefault(int(code, 16), name)
    return names

# ------------------------------------------------------------------ rules

# Names that are no LaTeX command, by the character they stand for.
PLAIN_CHARACTERS = {
    'equal': 0x3D, 'plus': 0x2B, 'minus': 0x2212, 'less': 0x3C, 'greater': 0x3E, 'lparen': 0x28,
    'rparen': 0x29, 'lbracket': 0x5B, 'rbracket': 0x5D, 'dollar': 0x24, 'degree': 0xB0, 'euro': 0x20AC,
    'pounds': 0xA3, 'perthousand': 0x2030, 'colon': 0x3A, 'checkmark': 0x2713, 'female': 0x2640,
    # The text marks \P and \S, which the Adobe glyph list would take for the letters.
    'P': 0xB6, 'S': 0xA7,
    'male': 0x2642, 'increment': 0x2206, 'hexagon': 0x2B21, 'pentagon': 0x2B20, 'CheckedBox': 0x2612,
    # LaTeX kernel and latexsym commands that unicode-math names otherwise.
    'dag': 0x2020, 'ddag': 0x2021, 'ldots': 0x2026, 'box': 0x25A1, 'lhd': 0x22B2, 'rhd': 0x22B3,
    'unlhd': 0x22B4, 'unrhd': 0x22B5, 'leadsto': 0x21DD, 'smallint': 0x222B, 'doubleprime': 0x2033,
    'tripleprime': 0x2034, 'coloncolon': 0x2237, 'lharpoonup': 0x21BC, 'rharpoonup': 0x21C0,
    'triangleup': 0x25B3, 'widetriangle': 0x25B3, 'to': 0x2192, 'gets': 0x2190,
}

# Rows the table's own documentation gives whole (by row position).
TELLING = {
    0: dict(code=0x391, level=1, entity='Alpha', latex='\\Alpha', packages=0, ascii='"A"',
            speech='capital alpha', wa='capital alpha', keyA=(5, 0x41), keyB=(5, 0x0391)),
    1: dict(code=0x391, level=1, entity='Alpha', latex='\\Alpha', packages=0, ascii='Alpha',
            speech='capital alpha', wa='capital alpha', keyA=(5, 0x41), keyB=(5, 0x0391)),
    2: dict(code=0x43A, level=2, entity='kcy', latex='\\Bbbk', packages=AMS, ascii='?', speech='?', wa='?'),
    75: dict(code=0x3B1, level=1, entity='alpha', latex='\\alpha', packages=0, ascii='alpha', speech='alpha',
             wa='alpha', keyA=(4, 0x61), keyB=(4, 0x03B1)),
    156: dict(code=0xB7, level=1, entity='middot', latex='\\cdot', packages=0, ascii='*', speech='dot', wa='*',
              keyA=(6, 0xD7), keyB=(6, 0x22C5)),
    157: dict(code=0x22EF, level=2, entity='ctdot', latex='\\cdots', packages=0, ascii='cdots', speech='ellipsis',
              wa='?'),
    235: dict(code=0x2205, preferred=0, level=1, entity='emptyv', latex='\\emptyset', packages=0, ascii='?',
              speech='?', wa='?'),
    236: dict(code=0x2300, level=1, entity='#x2300', latex='\\emptysetsmall', packages=0, ascii='?', speech='?',
              wa='\\[Diameter]'),
    237: dict(code=0x2205, preferred=0, level=1, entity='emptyv', latex='\\O', packages=0, ascii='?', speech='?',
              wa='?'),
    238: dict(code=0x2300, level=1, entity='#x2300', latex='\\o', packages=0, ascii='?', speech='?', wa='?'),
    243: dict(code=0x3D, level=1, entity='equals', latex='?', packages=0, ascii='=', speech='equals', wa='='),
    257: dict(code=0x2265, level=1, entity='ge', latex='\\geq', packages=0, ascii='ge',
              speech='greater than or equal to', wa='\\[GreaterEqual]'),
    258: dict(code=0x2265, level=1, entity='ge', latex='\\ge', packages=0, ascii='ge', speech='?',
              wa='\\[GreaterEqual]'),
    297: dict(code=0x221E, level=1, entity='infin', latex='\\infty', packages=0, ascii='oo', speech='infinity',
              wa='\\[Infinity]'),
    299: dict(code=0x222B, level=1, entity='int', latex='?', packages=0, ascii='int', speech='?', wa='?'),
    310: dict(code=0x458, level=1, entity='jsercy', latex='\\jmath', packages=0, ascii='?', speech='?', wa='?'),
    311: dict(code=0, level=1, entity='?', latex='?', packages=0, ascii='?', speech='?', wa='?'),
    338: dict(code=0x3C, level=1, entity='lt', latex='<', packages=0, ascii='<', speech='less than', wa='<'),
    339: dict(code=0x3C, level=1, entity='lt', latex='\\less', packages=0, ascii='<', speech='less than', wa='?'),
    340: dict(code=0x3C, level=1, entity='lt', latex='\\textless', packages=0, ascii='<', speech='less than',
              wa='?'),
    394: dict(code=0x2260, level=1, entity='ne', latex='\\ne', packages=0, ascii='!=', speech='not equals',
              wa='!='),
    # "neq" is in no W3C entity set; the row writes the name "ne" stands for.
    395: dict(code=0x2260, level=1, entity='ne', latex='\\neq', packages=0, ascii='!=', speech='not equals',
              wa='?'),
    509: dict(code=0xB1, level=1, entity='plusmn', latex='\\pm', packages=0, ascii='+-', speech='plus or minus',
              wa='\\[PlusMinus]'),
    538: dict(code=0x2192, level=1, entity='rarr', latex='\\rightarrow', packages=0, ascii='rarr',
              speech='right arrow', wa='\\[RightArrow]', keyA=(6, 0xAE), keyB=(6, 0x2192)),
    539: dict(code=0x2192, level=1, entity='rarr', latex='\\to', packages=0, ascii='rarr', speech='to',
              wa='\\[RightArrow]', keyA=(6, 0xAE), keyB=(6, 0x2192)),
    605: dict(code=0x2211, level=1, entity='sum', latex='\\sum', packages=0, ascii='sum', speech='sum', wa='sum',
              keyA=(6, 0xE5)),
    738: dict(code=0x20D6, level=1, entity='#x20D6', latex='?', packages=0, ascii='?', speech='?', wa='?'),
    739: dict(code=0, level=1, entity='?', latex='?', packages=0, ascii='?', speech='?', wa='?'),
}
for row in range(158, 162):
    TELLING[row] = dict(code=0x22EF, level=2, entity='ctdot', latex=['\\dotsc', '\\dotsb', '\\dotsi', '\\dotsm'][row - 158],
                        packages=0, ascii='cdots', speech='?', wa='?')

# Values the key rows imply: the preferred row of U+2205, and "nvge" shared by
# the two "not greater or equal" rows, neither preferred.
BY_NAME = {
    # LaTeX's \circ is the ring operator (90^\circ, f \circ g); the W3C entity
    # of that name is the modifier circumflex.
    'circ': dict(code=0x2218, entity='compfn', level=1),
    'varnothing': dict(code=0x2205, preferred=1),
    # TeX's \epsilon is the lunate form and \varepsilon the open one: each
    # its own code point, so that each reads back as itself. The entity sets
    # disagree about their names; a numeric reference cannot be misread.
    # The Symbol font's epsilon (MathType's keys) reads as \epsilon, the
    # first row that holds them, and is spoken as the letter.
    # AsciiMath's epsi is the open one (the reference parser's); the lunate
    # one has no AsciiMath name and is written as its character.
    'epsilon': dict(code=0x3F5, entity='#x03F5', speech='epsilon', wa='epsilon', keyA=(4, 0x65), keyB=(4, 0x03B5),
                    ascii='?'),
    'varepsilon': dict(code=0x3B5, entity='#x03B5', level=2, ascii='epsi'),
    # AsciiMath's phi is TeX's \phi (U+03D5) and its varphi TeX's \varphi, as
    # the reference parser draws them; its ** is the asterisk operator and
    # *** the star.
    'phi': dict(ascii='phi'),
    'varphi': dict(ascii='varphi'),
    'ast': dict(ascii='**'),
    'star': dict(ascii='***'),
    'ngeq': dict(code=0x2271, entity='nvge', level=1, preferred=0),
    'ngeqslant': dict(code=0x2A7E, entity='nvge', level=1, preferred=0),
    'Lsh': dict(packages=AMS | MATHABX | MNSYMBOL),
    'Bumpeq': dict(packages=AMS | MNSYMBOL),
    'Join': dict(latex='\\Join', packages=125),
    'DiamondM': dict(latex='\\Diamond', packages=117),
    'nslopeparallel': dict(latex='\\nvarparallel', packages=TXFONTS | PXFONTS),
    'euro': dict(latex='\\geneuro', packages=EUROSYM),
    'hexagon': dict(latex='\\hexagon', packages=WASYSYM),
    'negreverse': dict(latex='\\rightangle', packages=MATHDESIGN),
    'DiamondL': dict(latex='\\largediamond', packages=MNSYMBOL),
}

# "greater" has the three rows of "less", with the mirrored forms.
GREATER_ROWS = [
    dict(latex='>', packages=0, ascii='>', speech='greater than', wa='>'),
    dict(latex='\\greater', packages=0, ascii='>', speech='greater than', wa='?'),
    dict(latex='\\textgreater', packages=0, ascii='>', speech='greater than', wa='?'),
]

# Spoken names the speech reader reads back: "x squared plus 1", and the four
# squared operators it must not take for "squared".
SPOKEN = {'plus': 'plus', 'minus': 'minus', 'boxdot': 'squared dot', 'boxminus': 'squared minus',
          'boxplus': 'squared plus', 'boxtimes': 'squared times'}
for name, words in SPOKEN.items():
    BY_NAME.setdefault(name, {})['speech'] = words


def plain_text_form(code):
    """The form an ASCII operator or bracket has in any plain-text format:
    the character itself (the minus sign as the hyphen-minus)."""
    if code == 0x2212:
        return '-'
    if 0x21 <= code <= 0x7E and not chr(code).isalnum() and chr(code) != '\\':
        return chr(code)
    return None


GREEK = {'Alpha', 'Beta', 'Chi', 'Delta', 'Epsilon', 'Eta', 'Gamma', 'Iota', 'Kappa', 'Lambda', 'Mu', 'Nu', 'Omega',
         'Omicron', 'Phi', 'Pi', 'Psi', 'Rho', 'Sigma', 'Tau', 'Theta', 'Upsilon', 'Xi', 'Zeta'}


def greek_words(code, unicode_names):
    """"alpha", "capital alpha" from the Unicode name of a Greek letter."""
    name = unicode_names.get(code, ('',))[0]
    m = re.fullmatch(r'GREEK (SMALL|CAPITAL) LETTER (\w+)', name)
    if not m:
        return None
    word = m.group(2).lower()
    return word if m.group(1) == 'SMALL' else 'capital ' + word


def piece_code(name, unimath):
    """Adobe names of bracket pieces ("bracketlefttp", "parenrightex") by
    unicode-math's names of the same pieces ("lbrackuend", "rparenextender")."""
    m = re.fullmatch(r'(bracket|paren|brace)(left|right)(tp|ex|bt|mid)', name)
    if not m:
        return 0
    kind, side, part = m.groups()
    kind = {'bracket': 'brack', 'paren': 'paren', 'brace': 'brace'}[kind]
    if kind == 'brace' and part == 'ex':
        return unimath.get('vbraceextender', 0)
    part = {'tp': 'uend', 'ex': 'extender', 'bt': 'lend', 'mid': 'mid'}[part]
    return unimath.get(side[0] + kind + part, 0)


def greek_code(name, unicode_names):
    """The Greek letter a row is named after ("Beta", "omicron")."""
    if name.lower() not in {g.lower() for g in GREEK}:
        return 0
    wanted = 'GREEK %s LETTER %s' % ('CAPITAL' if name[0].isupper() else 'SMALL', name.upper())
    for code in range(0x370, 0x400):
        if unicode_names.get(code, ('',))[0] == wanted:
            return code
    return 0


def fill(rows, unicode_names, entities, unimath, latex_packages, asciimath, wolfram, aliases, glyphs, symbol_glyphs,
         symbol_font):
    entity_by_name, entity_by_code = entities
    greater_rows = iter(GREATER_ROWS)
    for position, row in enumerate(rows):
        name = row['name']
        given = dict(TELLING.get(position, {}))
        if name == 'greater':
            given.update(next(greater_rows))
        for key, value in BY_NAME.get(name, {}).items():
            given.setdefault(key, value)

        # The character: unicode-math's command of that name, else the W3C
        # entity of that name, else the plain characters above.
        code = given.get('code')
        if code is None:
            code = (unimath.get(name) or unimath.get(aliases.get(name, '')) or
                    (entity_by_name[name][0] if name in entity_by_name and entity_by_name[name][2] else 0) or
                    PLAIN_CHARACTERS.get(name, 0) or greek_code(name, unicode_names) or glyphs.get(name, 0) or
                    piece_code(name, unimath))
        row['code'] = code
        row['preferred'] = given.get('preferred', 1)

        # The entity: one named like the row, else the first the ISO sets give
        # the character, else a numeric form; "?" without a character.
        if 'entity' in given:
            row['entity'], row['level'] = given['entity'], given.get('level', 1)
        elif code == 0:
            row['entity'], row['level'] = '?', 1
        elif name in entity_by_name and entity_by_name[name][0] == code and entity_by_name[name][2]:
            row['entity'], row['level'] = name, entity_by_name[name][1]
        elif code in entity_by_code:
            first = entity_by_code[code][0]
            row['entity'], row['level'] = first, entity_by_name[first][1]
        else:
            row['entity'], row['level'] = '#x%04X' % code, 1

        # LaTeX: the command of the row's name when the kernel or a package we
        # know defines it, with the packages that do.
        if 'latex' in given:
            row['latex'] = given['latex']
            command = given['latex'][1:] if given['latex'].startswith('\\') else None
            row['packages'] = given.get('packages', latex_packages.get(command, 0) if command else 0)
        elif name in latex_packages:
            row['latex'], row['packages'] = '\\' + name, latex_packages[name]
        elif name in GREEK:
            # Capital Greek letters by name, as MediaWiki's math accepts them.
            row['latex'], row['packages'] = '\\' + name, 0
        else:
            row['latex'], row['packages'] = '?', 0
        if 'packages' in given:
            row['packages'] = given['packages']

        # AsciiMath: the entry whose TeX name is the row's name, else the
        # entry of that very name when it gives the row's character.
        ascii_form = given.get('ascii')
        if ascii_form is None:
            ascii_form = '?'
            for text, output, tex in asciimath:
                if tex == name:
                    ascii_form = text
                    break
            else:
                for text, output, tex in asciimath:
                    if text == name and code and output == chr(code):
                        ascii_form = text
                        break
                else:
                    # Any entry that gives the row's character, a word first.
                    same = [text for text, output, tex in asciimath if code and output == chr(code)]
                    words = [text for text in same if text.isalpha()]
                    if words or same:
                        ascii_form = (words or same)[0]
        plain = plain_text_form(code)
        if ascii_form == '?' and plain and 'ascii' not in given:
            ascii_form = plain
        row['ascii'] = ascii_form

        words = greek_words(code, unicode_names) if name in GREEK or name.lower() in {g.lower() for g in GREEK} \
            else None
        row['speech'] = given.get('speech', words or '?')
        wa = given.get('wa')
        if wa is None:
            if words:
                wa = words
            elif code in wolfram:
                wa = '\\[%s]' % wolfram[code]
            else:
                wa = plain or '?'
        row['wa'] = wa
        # MathType keys: the Symbol font's code for the character, under the
        # typeface MathType files Greek letters (4 lower case, 5 capitals) and
        # symbols (6) by. A row given above keeps the keys given with it; the
        # others, given or not, follow from the Symbol font (an equation's
        # "=" or "±" is read by them). A piece row without a character of its
        # own (the integral's extender) is the Symbol glyph of its name.
        if 'keyA' not in given and not code and name in SYMBOL_FONT_CHARACTERS and name in symbol_glyphs:
            row['keyA'] = (6, symbol_glyphs[name])
            row['keyB'] = (6, SYMBOL_FONT_CHARACTERS[name])
        elif 'keyA' in given or code not in symbol_font:
            row['keyA'] = given.get('keyA', (255, 255))
            row['keyB'] = given.get('keyB', (255, 0x00FF))
        else:
            unicode_name = unicode_names[code][0]
            typeface = 4 if unicode_name.startswith('GREEK SMALL') else 5 if unicode_name.startswith('GREEK CAPITAL') \
                else 6
            row['keyA'] = (typeface, symbol_font[code])
            row['keyB'] = (typeface, code)


def c_string(text, width):
    data = text.encode('latin-1')
    assert len(data) < width, (text, width)
    out = '"'
    for b in data:
        ch = chr(b)
        if ch in '"\\':
            out += '\\' + ch
        elif 32 <= b < 127:
            out += ch
        else:
            out += '\\x%02X""' % b
    return out + '"'


def write(rows, unicode_names):
    out = ['// Generated by tools/symbols/gen_symbol_table.py; do not edit.',
           '// One row per line: id, name, code point, preferred, entity level, MathML',
           '// entity, LaTeX, packages, MathType keys A and B, AsciiMath, spoken text,',
           '// WolframAlpha; the comment names the character as Unicode does.']
    for row in rows:
        ka, kb = row['keyA'], row['keyB']
        line = ('{%d, %s, 0x%04X, %d, %d, %s, %s, %u, {%d, 0x%02X}, {%d, 0x%02X, 0x%02X}, %s, %s, %s},' % (
            row['id'], c_string(row['name'], 32), row['code'], row['preferred'], row['level'],
            c_string(row['entity'], 20), c_string(row['latex'], 32), row['packages'], ka[0], ka[1], kb[0],
            kb[1] & 0xFF, kb[1] >> 8, c_string(row['ascii'], 20), c_string(row['speech'], 30),
            c_string(row['wa'], 33)))
        if row['code']:
            line += '  // U+%04X %s' % (row['code'], unicode_names[row['code']][0])
        out.append(line)
    open(os.path.join(ROOT, 'MathMLConvert', 'core', 'MlEntitySymbolTable.inc'), 'w').write('\n'.join(out) + '\n')

    codes = sorted({row['code'] for row in rows if row['code']})
    fixture = os.path.join(ROOT, 'tests', 'fixtures', 'MathMLConvert')
    os.makedirs(fixture, exist_ok=True)
    with open(os.path.join(fixture, 'UnicodeData-excerpt.txt'), 'w') as f:
        f.write('# The lines of Unicode 15.0 UnicodeData.txt (Debian unicode-data) for the\n'
                '# characters of the conversion engine\'s symbol table, unchanged.\n')
        for code in codes:
            f.write(unicode_names[code][1] + '\n')


def main():
    texmf, asciimath_js = sys.argv[1], sys.argv[2]
    rows = read_rows()
    unicode_names = read_unicode_names()
    glyphs = read_glyph_names(texmf)
    symbol_glyphs = read_symbol_glyphs(texmf)
    fill(rows, unicode_names, read_entities(), read_unimath(texmf), read_latex_commands(texmf),
         read_asciimath(asciimath_js), read_wolfram(), read_latex_aliases(texmf), glyphs, symbol_glyphs,
         read_symbol_font(symbol_glyphs, glyphs, unicode_names))
    write(rows, unicode_names)
    count = lambda key, value: sum(1 for r in rows if r[key] == value)
    print('entity ? %d, numeric %d, latex ? %d, ascii ? %d, speech ? %d, wa ? %d, code 0 %d, no keys %d, '
          'no packages %d' % (count('entity', '?'), sum(1 for r in rows if r['entity'].startswith('#x')),
                              count('latex', '?'), count('ascii', '?'), count('speech', '?'), count('wa', '?'),
                              count('code', 0), count('keyA', (255, 255)), count('packages', 0)))


if __name__ == '__main__':
    main()
