#!/usr/bin/python3
"""Builds the XHTML page's fallback font: the signs no common math font has.

    /usr/bin/python3 tools/fonts/build_page_font.py [--check]

A browser draws the page's MathML in the reader's math font. The triple
vertical bar (U+2980), a fence the program draws stretched to its content,
is in none of the math fonts Debian installs, so it would draw no ink. This
font holds it, with an OpenType MATH table whose vertical assembly lets a
browser stretch it as it stretches the double bar. Every glyph is drawn here
from rectangles (no other font's outline is used): the program's triple bar,
stems 60 units wide at a pitch of 146, over the double bar's extent in the
math fonts, from 250 below the baseline to 750 above.

It writes MathMLConvert/kvf/KvfPageFont.inc (the TrueType file in base64,
as C++ string literals), which the page's stylesheet embeds. The program's
build never runs it; rerun it when the font changes and commit its output.
With --check it writes nothing and fails when the committed file differs from
what it builds (a CTest test). The build is reproducible (fixed time stamps).
"""
import base64
import io
import os
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import newTable
from fontTools.ttLib.tables import otTables
from fontTools.ttLib.tables.otData import otData

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, 'MathMLConvert', 'kvf', 'KvfPageFont.inc')

FAMILY = 'KVPage'
UNITS = 1000
STEM, PITCH, FIRST_STEM = 60, 146, 100
BASE_BOTTOM, BASE_TOP = -250, 750  # the double bar's extent in the math fonts
PIECE = 1000  # the height of an assembly piece
ASCENT, DESCENT = 806, -194
AXIS = 250
TIME = 3976214400  # 2026-01-01, in seconds since 1904 (the head table's epoch)


def three_stems(bottom, top):
    pen = TTGlyphPen(None)
    for stem in range(3):
        left = FIRST_STEM + stem * PITCH
        pen.moveTo((left, bottom))
        pen.lineTo((left, top))
        pen.lineTo((left + STEM, top))
        pen.lineTo((left + STEM, bottom))
        pen.closePath()
    return pen.glyph()


def value(number):
    record = otTables.MathValueRecord()
    record.Value = number
    record.DeviceTable = None
    return record


def math_constants():
    """Every constant zero but the axis and the script sizes: the font only
    ever draws the triple bar, whose stretch is centred on the axis."""
    constants = otTables.MathConstants()
    fields = next(fields for name, fields in otData if name == 'MathConstants')
    for field in fields:
        kind, name = field[0], field[1]
        setattr(constants, name, value(0) if kind == 'MathValueRecord' else 0)
    constants.AxisHeight = value(AXIS)
    constants.ScriptPercentScaleDown = 70
    constants.ScriptScriptPercentScaleDown = 50
    return constants


def triple_bar_assembly():
    """One size, then pieces of three stems: bottom, extender, top, each
    overlapping the next by up to half its height."""
    construction = otTables.MathGlyphConstruction()
    variant = otTables.MathGlyphVariantRecord()
    variant.VariantGlyph = 'uni2980'
    variant.AdvanceMeasurement = BASE_TOP - BASE_BOTTOM
    construction.MathGlyphVariantRecord = [variant]
    construction.VariantCount = 1
    assembly = otTables.GlyphAssembly()
    assembly.ItalicsCorrection = value(0)
    parts = []
    for start, end, extender in ((0, PIECE // 2, 0), (PIECE // 2, PIECE // 2, 1), (PIECE // 2, 0, 0)):
        part = otTables.GlyphPartRecord()
        part.glyph = 'uni2980.ex'
        part.StartConnectorLength = start
        part.EndConnectorLength = end
        part.FullAdvance = PIECE
        part.PartFlags = extender
        parts.append(part)
    assembly.PartRecords = parts
    assembly.PartCount = len(parts)
    construction.GlyphAssembly = assembly
    return construction


def math_table():
    table = otTables.MATH()
    table.Version = 0x00010000
    table.MathConstants = math_constants()
    info = otTables.MathGlyphInfo()
    info.MathItalicsCorrectionInfo = None
    info.MathTopAccentAttachment = None
    info.ExtendedShapeCoverage = None
    info.MathKernInfo = None
    table.MathGlyphInfo = info
    variants = otTables.MathVariants()
    variants.MinConnectorOverlap = 20
    coverage = otTables.Coverage()
    coverage.glyphs = ['uni2980']
    variants.VertGlyphCoverage = coverage
    variants.VertGlyphConstruction = [triple_bar_assembly()]
    variants.VertGlyphCount = 1
    variants.HorizGlyphCoverage = None
    variants.HorizGlyphConstruction = []
    variants.HorizGlyphCount = 0
    table.MathVariants = variants
    wrapper = newTable('MATH')
    wrapper.table = table
    return wrapper


def build():
    advance = 2 * FIRST_STEM + 2 * PITCH + STEM
    builder = FontBuilder(UNITS, isTTF=True)
    builder.setupGlyphOrder(['.notdef', 'space', 'uni2980', 'uni2980.ex'])
    # The space makes the font a browser's first choice for the elements
    # set in it, so that the browser stretches the bar from this font's
    # MATH table.
    builder.setupCharacterMap({0x20: 'space', 0x2980: 'uni2980'})
    builder.setupGlyf({'.notdef': TTGlyphPen(None).glyph(), 'space': TTGlyphPen(None).glyph(),
                       'uni2980': three_stems(BASE_BOTTOM, BASE_TOP), 'uni2980.ex': three_stems(0, PIECE)})
    builder.setupHorizontalMetrics({'.notdef': (500, 0), 'space': (333, 0), 'uni2980': (advance, FIRST_STEM),
                                    'uni2980.ex': (advance, FIRST_STEM)})
    builder.setupHorizontalHeader(ascent=ASCENT, descent=DESCENT)
    builder.setupNameTable({'familyName': FAMILY, 'styleName': 'Regular',
                            'copyright': 'Drawn by tools/fonts/build_page_font.py; no glyph comes from another font'})
    builder.setupOS2(sTypoAscender=ASCENT, sTypoDescender=DESCENT, sTypoLineGap=0, usWinAscent=ASCENT,
                     usWinDescent=-DESCENT)
    builder.setupPost()
    builder.setupHead(unitsPerEm=UNITS, created=TIME, modified=TIME)
    font = builder.font
    font['MATH'] = math_table()
    font.recalcTimestamp = False
    out = io.BytesIO()
    font.save(out)
    return out.getvalue()


def as_literals(data):
    text = base64.b64encode(data).decode('ascii')
    lines = [text[i:i + 100] for i in range(0, len(text), 100)]
    return ('// Written by tools/fonts/build_page_font.py: the page\'s fallback font, TrueType in base64.\n' +
            ''.join('"%s"\n' % line for line in lines))


def main():
    text = as_literals(build())
    if '--check' in sys.argv[1:]:
        with open(OUT, encoding='ascii') as committed:
            if committed.read() != text:
                sys.exit('%s is not what %s builds: rerun it and commit the result' % (OUT, sys.argv[0]))
        return
    with open(OUT, 'w', encoding='ascii') as out:
        out.write(text)


if __name__ == '__main__':
    main()
