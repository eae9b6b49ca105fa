#!/usr/bin/python3
"""Builds the program's fonts from freely licensed fonts installed from Debian.

Run with the system Python that has the FontForge module (python3-fontforge):

    /usr/bin/python3 tools/fonts/build_fonts.py [output-folder]

It writes the OpenType files into resources/fonts/ and Type 1 fonts for
embedding in PostScript into resources/fonts/ps/ (or the given folder).  With --type1 it only writes the
Type 1 fonts from the OpenType files already there.  The program's build never runs it;
rerun it only when the fonts change, and commit its output.

Every font keeps its glyphs at 8-bit codes; the cmap maps the Unicode character
that Mac OS Roman gives each code to the glyph at that code.  The symbol fonts
follow symbols.py; the stretchy pieces and size variants come from the OpenType
MATH tables of the TeX Gyre math fonts.
"""
import os
import sys
import math

# Fixed time stamps, so an unchanged font builds to the same bytes.
os.environ.setdefault('SOURCE_DATE_EPOCH', '1767225600')

import fontforge  # noqa: E402
import psMat  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kept_metrics  # noqa: E402
import symbols  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
_ARGS = [a for a in sys.argv[1:] if not a.startswith('--')]
OUT = _ARGS[0] if _ARGS else os.path.join(ROOT, 'resources', 'fonts')

GYRE = '/usr/share/texmf/fonts/opentype/public/tex-gyre/'
GYRE_MATH = '/usr/share/texmf/fonts/opentype/public/tex-gyre-math/'
DEJAVU = '/usr/share/fonts/truetype/dejavu/'
SOURCES = {
    'schola-math': GYRE_MATH + 'texgyreschola-math.otf',
    'termes-math': GYRE_MATH + 'texgyretermes-math.otf',
    'pagella-math': GYRE_MATH + 'texgyrepagella-math.otf',
    'dejavu-math': GYRE_MATH + 'texgyredejavu-math.otf',
    'schola-r': GYRE + 'texgyreschola-regular.otf',
    'schola-i': GYRE + 'texgyreschola-italic.otf',
    'schola-b': GYRE + 'texgyreschola-bold.otf',
    'schola-bi': GYRE + 'texgyreschola-bolditalic.otf',
    'termes-r': GYRE + 'texgyretermes-regular.otf',
    'termes-i': GYRE + 'texgyretermes-italic.otf',
    'dejavu': DEJAVU + 'DejaVuSans.ttf',
    'dejavu-serif': DEJAVU + 'DejaVuSerif.ttf',
    'droid': '/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf',
}

# name, address, copyleft. A built font is distributed under the one copyleft
# licence among its sources' (the others are permissive); a font that would have
# none or two is refused.
LICENCE = {
    'gfl': ('GUST Font License', 'http://www.gust.org.pl/projects/e-foundry/licenses', True),
    'vera': ('Bitstream Vera Fonts licence', 'https://dejavu-fonts.github.io/License.html', False),
    'apache': ('Apache License 2.0', 'https://www.apache.org/licenses/LICENSE-2.0', False),
}
SOURCE_LICENCE = {
    'schola-math': 'gfl', 'termes-math': 'gfl', 'pagella-math': 'gfl', 'dejavu-math': 'gfl',
    'schola-r': 'gfl', 'schola-i': 'gfl', 'schola-b': 'gfl', 'schola-bi': 'gfl', 'termes-r': 'gfl',
    'termes-i': 'gfl', 'dejavu': 'vera', 'dejavu-serif': 'vera', 'droid': 'apache',
}

AXIS = 250          # height of the maths axis in font units (em 1000)
ASCENT, DESCENT = 800, 200

_open = {}


def src(key):
    f = _open.get(key)
    if f is None:
        f = fontforge.open(SOURCES[key])
        if f.em != 1000:
            f.em = 1000
        _open[key] = f
    return f


def find(keys, uni):
    """(source key, glyph) of the first source that has the character."""
    for k in keys:
        f = src(k)
        try:
            g = f[uni]
        except (TypeError, ValueError):
            continue
        if g is not None and g.isWorthOutputting():
            return k, g
    raise KeyError('no source has U+%04X' % uni)


def by_name(key, name):
    return src(key)[name]


class Builder:
    """One target font: glyphs at 8-bit codes, Mac OS Roman cmap."""

    def __init__(self, family, style='Regular', psname=None, fullname=None, weight='Book', italic=False):
        f = fontforge.font()
        f.encoding = 'UnicodeBmp'
        f.em = 1000
        f.ascent, f.descent = ASCENT, DESCENT
        f.familyname = family
        f.fontname = psname or (family.replace(' ', '') + ('' if style == 'Regular' else '-' + style.replace(' ', '')))
        f.fullname = fullname or (family if style == 'Regular' else family + ' ' + style)
        f.weight = weight
        if italic:
            f.italicangle = -15
        f.version = '1.000'
        self.f, self.style, self.used = f, style, set()
        self.metrics = None        # line metrics; None for the symbol fonts' em box
        self.used_sources = set()  # source keys the glyphs came from
        self.names = set()
        sp = self.glyph(32, 'space')
        sp.width = 250

    def glyph(self, code, name):
        if code < 32 or code > 255 or code == 127:
            raise ValueError('code %d' % code)
        uni = ord(bytes([code]).decode('mac_roman'))
        base, n = name, 1
        while name in self.names:
            n += 1
            name = '%s.%d' % (base, n)
        self.names.add(name)
        g = self.f.createChar(uni, name)
        g.clear()
        self.used.add(code)
        return g

    def put(self, code, name, sg, key):
        """Copies source glyph sg (from source key) to code."""
        g = self.glyph(code, name)
        copy_outline(sg, g)
        self.used_sources.add(key)
        return g

    def finish(self, licence_entry, licence_url, notice):
        f = self.f
        self.fit_kept_metrics()
        f.copyright = notice
        f.appendSFNTName('English (US)', 'License', licence_entry)
        f.appendSFNTName('English (US)', 'License URL', licence_url)
        f.appendSFNTName('English (US)', 'SubFamily', self.style)
        # Line metrics: a text font keeps its source's; a symbol font has an em box of
        # 800 above and 200 below the baseline (its tall glyphs reach beyond it; the
        # Windows metrics cover every glyph so nothing is clipped).
        m = self.metrics or {'ascent': ASCENT, 'descent': DESCENT, 'linegap': 0}
        f.os2_winascent_add = True
        f.os2_windescent_add = True
        f.os2_winascent = f.os2_windescent = 0
        f.os2_typoascent_add = False
        f.os2_typodescent_add = False
        f.os2_typoascent, f.os2_typodescent, f.os2_typolinegap = m['ascent'], -m['descent'], m['linegap']
        f.hhea_ascent_add = False
        f.hhea_descent_add = False
        f.hhea_ascent, f.hhea_descent, f.hhea_linegap = m['ascent'], -m['descent'], m['linegap']
        f.os2_use_typo_metrics = True
        f.os2_vendor = 'DZVV'
        for g in f.glyphs():
            merge_overlaps(g)
        f.selection.all()
        f.correctDirection()
        f.round()
        base = f.fontname
        f.generate(os.path.join(OUT, base + '.otf'), flags=('opentype', 'no-hints', 'omit-instructions'))
        f.close()
        write_type1(os.path.join(OUT, base + '.otf'))

    def fit_kept_metrics(self):
        """Fits each glyph listed in kept_metrics to the advance and ink box listed there."""
        for code, (advance, *box) in kept_metrics.KEPT.get(self.f.fontname, {}).items():
            g = self.f[ord(bytes([code]).decode('mac_roman'))]
            x0, y0, x1, y1 = bbox(g)
            sx, sy = (box[2] - box[0]) / (x1 - x0), (box[3] - box[1]) / (y1 - y0)
            if not 0.8 < sx / sy < 1.25:
                print('%s %s: fitted to its kept box %.2f times wider than drawn'
                      % (self.f.fontname, g.glyphname, sx / sy))
            g.transform(psMat.compose(psMat.translate(-x0, -y0),
                                      psMat.compose(psMat.scale(sx, sy), psMat.translate(box[0], box[1]))))
            g.width = advance


def new_layer():
    lay = fontforge.layer()
    lay.is_quadratic = False
    return lay


def cubic(lay):
    if lay.is_quadratic:
        lay.is_quadratic = False
    return lay


def reported(action, what):
    """Runs a FontForge outline operation and names what it worked on when FontForge
    complains (its complaints go to the standard error stream without a name)."""
    sys.stderr.flush()
    saved = os.dup(2)
    with open('/tmp/dz-fontforge.log', 'w+') as log:
        os.dup2(log.fileno(), 2)
        try:
            action()
        finally:
            os.dup2(saved, 2)
            os.close(saved)
        log.seek(0)
        if log.read().strip():
            print('FontForge warned while working on %s (check the glyph on the contact sheet)' % what)


def merge_overlaps(g):
    reported(g.removeOverlap, '%s %s (merge)' % (g.font.fontname, g.glyphname))


def copy_outline(sg, g):
    if sg.references:
        sg.unlinkRef()
    g.foreground = cubic(sg.foreground.dup())
    g.width = sg.width


def bbox(g):
    return g.boundingBox()


def centre(g):
    x0, y0, x1, y1 = bbox(g)
    return (x0 + x1) / 2.0, (y0 + y1) / 2.0


def keep_bearings(g, lsb, rsb):
    if g.foreground.isEmpty():
        return
    g.left_side_bearing = int(round(lsb))
    g.right_side_bearing = int(round(rsb))


def normalise_advance(g):
    """Marks that reach left of their origin or have no advance get positive bearings."""
    if g.foreground.isEmpty():
        return
    x0, y0, x1, y1 = bbox(g)
    if x0 < 0 or g.width <= 0 or x1 > g.width + 5:
        g.left_side_bearing = 40
        g.right_side_bearing = 40


# --- recipes -----------------------------------------------------------------------


# The fonts a symbol's character is looked for in, in this order; a `src:KEY`
# recipe looks in KEY first (for a design of another font).
SYMBOL_SOURCES = ['schola-math', 'dejavu', 'dejavu-serif', 'droid']


def flag_value(flags, name):
    """The value of the first recipe flag `name:value`, or None."""
    for f in flags:
        if f.startswith(name + ':'):
            return f[len(name) + 1:]
    return None


def source_keys(flags):
    first = flag_value(flags, 'src')
    return ([first] if first else []) + [k for k in SYMBOL_SOURCES if k != first]


def base_character(rec):
    """The character whose glyph a record starts from: its own, or the one a
    `from:XXXX` recipe names (a symbol drawn from another glyph)."""
    other = flag_value(rec.flags(), 'from')
    return int(other, 16) if other else rec.uni


def layer_of(keys, uni):
    k, sg = find(keys, uni)
    if sg.references:
        sg.unlinkRef()
    return k, cubic(sg.foreground.dup()), sg.width


def shape(b, code, rec):
    """Builds one symbol record's glyph."""
    flags = rec.flags()
    keys = source_keys(flags)
    g = b.glyph(code, rec.name)
    pair = [f for f in flags if f.startswith('pair:')]
    cat = [f for f in flags if f.startswith('cat:')]
    stack = flag_value(flags, 'stack')
    drawing = flag_value(flags, 'draw')
    if pair:
        top, bot = pair[0][5:].split('/')
        parts = []
        for part in (top, bot):
            u, _, sx = part.partition('*')
            k, lay, w = layer_of(keys, int(u, 16))
            b.used_sources.add(k)
            if sx:
                lay.transform(psMat.scale(float(sx), 1))
                w = w * float(sx)
            parts.append((lay, w))
        width = max(w for _, w in parts)
        lay = new_layer()
        for i, (l, w) in enumerate(parts):
            x0, y0, x1, y1 = l.boundingBox()
            dy = (AXIS + 150 - (y0 + y1) / 2.0) if i == 0 else (AXIS - 150 - (y0 + y1) / 2.0)
            l.transform(psMat.translate((width - w) / 2.0, dy))
            lay += l
        g.foreground = lay
        g.width = int(width)
    elif cat:
        x = 0
        gap = float(flag_value(flags, 'gap') or 60)
        lay = new_layer()
        for u in cat[0][4:].split('+'):
            k, l, w = layer_of(keys, int(u, 16))
            b.used_sources.add(k)
            x0, y0, x1, y1 = l.boundingBox()
            l.transform(psMat.translate(x - x0 + (40 if x == 0 else gap), 0))
            lay += l
            x = lay.boundingBox()[2]
        g.foreground = lay
        g.width = int(x + 40)
    elif stack or drawing:
        if stack:
            g.foreground = stacked(b, keys, stack)
        else:
            g.foreground = DRAWINGS[drawing](b)
        g.width = 1000
        keep_bearings(g, 40, 40)
    elif 'lfill' in flags or 'rfill' in flags:
        k, stem, w = layer_of(keys, 0x2212)
        k2, dot, w2 = layer_of(['schola-math'], 0x25CF)
        b.used_sources.update((k, k2))
        x0, y0, x1, y1 = stem.boundingBox()
        dot.transform(psMat.scale(0.5))
        d0, e0, d1, e1 = dot.boundingBox()
        dot.transform(psMat.translate(x1 - 20 - d0, AXIS - (e0 + e1) / 2.0))
        lay = stem
        lay += dot
        g.foreground = lay
        g.width = int(lay.boundingBox()[2] + 60)
        if 'lfill' in flags:
            mirror_x(g)
    elif any(f.startswith('wide') for f in flags):
        n = int([f for f in flags if f.startswith('wide')][0][4:])
        sg = by_name(MATH, variant_names(MATH, rec.uni, n + 1, True)[n])
        b.used_sources.add(MATH)
        copy_outline(sg, g)
    else:
        k, sg = find(keys, base_character(rec))
        b.used_sources.add(k)
        copy_outline(sg, g)
    normalise_advance(g)
    apply_transforms(b, g, flags, keys)
    return g


STACK_GAP = 90


def stacked(b, keys, spec):
    """Glyphs one above the other (`stack:top/bottom`, a part `XXXX*s` scaled by s),
    centred on the first one, STACK_GAP apart."""
    lay, below, middle = new_layer(), None, None
    for part in spec.split('/'):
        u, _, s = part.partition('*')
        k, l, w = layer_of(keys, int(u, 16))
        b.used_sources.add(k)
        if s:
            l.transform(psMat.scale(float(s)))
        x0, y0, x1, y1 = l.boundingBox()
        if middle is None:
            middle = (x0 + x1) / 2.0
        dy = 0 if below is None else below - STACK_GAP - y1
        l.transform(psMat.translate(middle - (x0 + x1) / 2.0, dy))
        below = l.boundingBox()[1]
        lay += l
    return lay


def outline_stem(lay):
    """Thickness of the outline of a white shape (a square, a circle): how far its
    inner contour lies inside its outer one."""
    outer, inner = sorted((c.boundingBox() for c in lay), key=lambda b: b[2] - b[0], reverse=True)[:2]
    return inner[0] - outer[0]


def box_stem(b):
    """The thickness of the maths font's white square, for shapes drawn to match it."""
    b.used_sources.add(MATH)
    return outline_stem(src(MATH)[0x25A1].foreground)


DASH = 90


def dashed(lay, heads):
    """A horizontal arrow whose shaft is broken into dashes; `heads` says at which
    ends (l, r) its heads are, which stay whole."""
    x0, y0, x1, y1 = lay.boundingBox()
    head = 0.75 * (y1 - y0)
    start = x0 + head if 'l' in heads else x0
    end = x1 - head if 'r' in heads else x1
    # Dashes and gaps of one length alternate along the shaft: a gap next to a head,
    # a dash at a tail.
    first_dash = 1 if 'l' in heads else 0
    last_dash = 'r' not in heads
    n = max(3, int(round((end - start) / DASH)))
    if ((n - 1) % 2 == first_dash) != last_dash:
        n += 1
    u = (end - start) / n
    keep = [(start + i * u, start + (i + 1) * u) for i in range(first_dash, n, 2)]
    if 'l' in heads:
        keep.append((x0 - 1, start))
    if 'r' in heads:
        keep.append((end, x1 + 1))
    out = new_layer()
    for a, b in keep:
        out += clip_to(lay, a, y0 - 1, b, y1 + 1)
    return out


def outline_polygon(points, stem):
    """A convex polygon's outline, stem thick inside its edges (points counter-clockwise)."""
    n = len(points)
    inner = []
    for i in range(n):
        # the corner where the two edges, moved stem inwards, meet
        lines = []
        for a, b in ((points[i - 1], points[i]), (points[i], points[(i + 1) % n])):
            dx, dy = b[0] - a[0], b[1] - a[1]
            d = math.hypot(dx, dy)
            nx, ny = -dy / d, dx / d
            lines.append(((a[0] + nx * stem, a[1] + ny * stem), (dx, dy)))
        (p, r), (q, t) = lines
        k = ((q[0] - p[0]) * t[1] - (q[1] - p[1]) * t[0]) / (r[0] * t[1] - r[1] * t[0])
        inner.append((p[0] + k * r[0], p[1] + k * r[1]))
    return polygon_layer(points, inner)


def white_square(b):
    side = 820
    return outline_polygon([(0, 0), (side, 0), (side, side), (0, side)], box_stem(b))


def white_trapezium(b):
    width, height, inset = 1000, 590, 180
    return outline_polygon([(0, 0), (width, 0), (width - inset, height), (inset, height)], box_stem(b))


def rising_line(b):
    """A line rising to the right as steeply as box drawing's diagonals, as thick as
    the white square's sides."""
    return stroke_layer(0, 0, 740, 1210, box_stem(b))


def open_arrowhead(tip, angle, arm, t, spread=math.radians(35)):
    """Two arms of thickness t and length arm meeting in a point at tip, the arrow
    pointing at angle; returns the head and the point inside it where a shaft ends."""
    tx, ty = tip
    half = t / 2.0 / math.sin(spread)  # from the tip to where the arms' edges meet
    ux, uy = math.cos(angle), math.sin(angle)
    apex, notch = (tx + ux * half, ty + uy * half), (tx - ux * half, ty - uy * half)

    def arm_end(side):
        """The outer and inner corner of one arm's end."""
        a = angle + math.pi + side * spread
        ex, ey = tx + math.cos(a) * arm, ty + math.sin(a) * arm
        nx, ny = -math.sin(a) * side * t / 2, math.cos(a) * side * t / 2
        return (ex + nx, ey + ny), (ex - nx, ey - ny)

    (outer1, inner1), (outer2, inner2) = arm_end(1), arm_end(-1)
    return polygon_layer([apex, outer1, inner1, notch, inner2, outer2]), notch


def mars(b):
    """The ring of the female sign with an open arrow from it, up and to the right."""
    b.used_sources.add('dejavu')
    venus = cubic(src('dejavu')[0x2640].foreground.dup())
    x0, y0, x1, y1 = venus.boundingBox()
    t = outline_stem(venus)
    hole = min((c.boundingBox() for c in venus), key=lambda bb: bb[2] - bb[0])
    cx, cy = (x0 + x1) / 2.0, (hole[1] + hole[3]) / 2.0
    # the ring's upper half and its mirror image (the cross hangs from the lower half)
    ring = clip_to(venus, x0 - 1, cy - 1, x1 + 1, y1 + 1)
    lower = ring.dup()
    lower.transform(psMat.compose(psMat.translate(0, -cy), psMat.compose(psMat.scale(1, -1), psMat.translate(0, cy))))
    for c in lower:
        c.reverseDirection()
    ring += lower
    d = x1 - x0
    a = math.radians(60)
    tip = (cx + d * math.cos(a), cy + d * math.sin(a))
    head, joint = open_arrowhead(tip, a, 0.32 * d, t)
    start = d / 2.0 - t / 2.0
    ring += stroke_layer(cx + start * math.cos(a), cy + start * math.sin(a), joint[0], joint[1], t)
    ring += head
    return ring


def ring_arrow(b):
    """The clockwise ring drawn over a contour integral's sign: the maths font's
    large white circle with an open arrowhead on it at three o'clock, pointing
    down, beside the sign's stem rather than across it (mirrored, `fx`, the
    anticlockwise ring)."""
    b.used_sources.add(MATH)
    ring = cubic(src(MATH)[0x25EF].foreground.dup())
    x0, y0, x1, y1 = ring.boundingBox()
    t = outline_stem(ring)
    r = (x1 - x0 - t) / 2.0  # to the middle of the stroke
    arm = 0.5 * r
    # The tip a little below three o'clock, so that the arms meet the ring there.
    head, _ = open_arrowhead((x1 - t / 2.0, (y0 + y1) / 2.0 - 0.25 * arm), -math.pi / 2, arm, t)
    ring += head
    return merged(ring)


def merged(lay):
    """A layer with its overlapping contours made one outline."""
    scratch = fontforge.font()
    g = scratch.createChar(-1, 'merge')
    g.foreground = lay
    merge_overlaps(g)
    out = g.foreground.dup()
    scratch.close()
    return out


# Shapes no source font has, drawn here (`draw:NAME`).
DRAWINGS = {'square': white_square, 'trapezium': white_trapezium, 'rising': rising_line, 'mars': mars,
            'ringarrow': ring_arrow}


def mirror_x(g):
    lsb, rsb = g.left_side_bearing, g.right_side_bearing
    cx, cy = centre(g)
    g.transform(psMat.compose(psMat.translate(-cx, 0), psMat.compose(psMat.scale(-1, 1), psMat.translate(cx, 0))))
    g.correctDirection()
    keep_bearings(g, rsb, lsb)


def apply_transforms(b, g, flags, keys):
    for fl in flags:
        if g.foreground.isEmpty():
            return
        lsb, rsb = g.left_side_bearing, g.right_side_bearing
        cx, cy = centre(g)
        if fl.startswith('sx'):
            s = float(fl[2:])
            g.transform(psMat.compose(psMat.translate(-cx, 0), psMat.compose(psMat.scale(s, 1), psMat.translate(cx, 0))))
            keep_bearings(g, lsb, rsb)
        elif fl.startswith('s') and fl[1:2].isdigit():
            s = float(fl[1:])
            g.transform(psMat.compose(psMat.translate(-cx, -AXIS), psMat.compose(psMat.scale(s), psMat.translate(cx, AXIS))))
            keep_bearings(g, lsb * min(s, 1), rsb * min(s, 1))
        elif fl == 'fx':
            mirror_x(g)
        elif fl == 'fy':
            g.transform(psMat.compose(psMat.translate(0, -cy), psMat.compose(psMat.scale(1, -1), psMat.translate(0, cy))))
            g.correctDirection()
        elif fl in ('r90', 'r270'):
            a = math.pi / 2 if fl == 'r90' else -math.pi / 2
            g.transform(psMat.compose(psMat.translate(-cx, -AXIS), psMat.compose(psMat.rotate(a), psMat.translate(cx, AXIS))))
            keep_bearings(g, 60, 60)
        elif fl == 'bold':
            embolden(g, 36)
        elif fl.startswith('and:'):
            # another glyph drawn where it stands (two arrows make a double arrow)
            k, l, w = layer_of(keys, int(fl[4:], 16))
            b.used_sources.add(k)
            lay = g.foreground
            lay += l
            g.foreground = lay
        elif fl.startswith('dashed:'):
            g.foreground = dashed(g.foreground, fl[7:])
        elif fl == 'diag':
            # the rising diagonal of a white square or circle, as thick as its outline
            x0, y0, x1, y1 = bbox(g)
            t = outline_stem(g.foreground)
            lay = g.foreground
            lay += stroke_layer(x0 + t / 2.0, y0 + t / 2.0, x1 - t / 2.0, y1 - t / 2.0, t)
            g.foreground = lay
        elif fl in ('neg', 'negb'):
            k, slash, w = layer_of(keys, 0x0338)
            b.used_sources.add(k)
            if fl == 'negb':
                slash.transform(psMat.scale(-1, 1))
                flipped = new_layer()
                for c in slash:
                    c2 = c.dup()
                    c2.reverseDirection()
                    flipped += c2
                slash = flipped
            s0, t0, s1, t1 = slash.boundingBox()
            x0, y0, x1, y1 = bbox(g)
            sc = max((y1 - y0 + 160) / (t1 - t0), 0.5)
            slash.transform(psMat.scale(sc))
            s0, t0, s1, t1 = slash.boundingBox()
            slash.transform(psMat.translate(cx - (s0 + s1) / 2.0, cy - (t0 + t1) / 2.0))
            lay = g.foreground
            lay += slash
            g.foreground = lay
            keep_bearings(g, lsb, rsb)
        elif fl.startswith('mark:'):
            # a short stroke across the lower bars: at the left, the centre or the
            # right, or upright
            x0, y0, x1, y1 = bbox(g)
            where = fl[5:]
            top, bottom = y0 + (y1 - y0) * 0.42, y0 - 60
            if where == 'v':
                xm = (x0 + x1) / 2.0
                seg = stroke_layer(xm, bottom, xm, top, 44)
            else:
                xm = x0 + (x1 - x0) * {'l': 0.3, 'c': 0.5, 'r': 0.7}[where]
                seg = stroke_layer(xm - 70, bottom, xm + 70, top, 44)
            lay = g.foreground
            lay += seg
            g.foreground = lay
            keep_bearings(g, lsb, rsb)
        elif fl in ('under1', 'under2'):
            x0, y0, x1, y1 = bbox(g)
            lay = g.foreground
            for i in range(1 if fl == 'under1' else 2):
                top = y0 - 60 - i * 100
                lay += rect_layer(x0, top - 40, x1, top)
            g.foreground = lay
        elif fl.startswith('over:'):
            k, l, w = layer_of(keys, int(fl[5:], 16))
            b.used_sources.add(k)
            x0, y0, x1, y1 = bbox(g)
            s0, t0, s1, t1 = l.boundingBox()
            sc = 0.55 * (y1 - y0) / max(t1 - t0, s1 - s0)
            l.transform(psMat.scale(sc))
            s0, t0, s1, t1 = l.boundingBox()
            l.transform(psMat.translate(cx - (s0 + s1) / 2.0, cy - (t0 + t1) / 2.0))
            lay = g.foreground
            lay += l
            g.foreground = lay


def polygon_layer(*polygons):
    """Filled polygons: the first is ink (clockwise, as the fonts' outer contours are),
    any further ones holes in it."""
    lay = new_layer()
    for i, points in enumerate(polygons):
        c = fontforge.contour()
        c.is_quadratic = False
        c.moveTo(*points[0])
        for pt in points[1:]:
            c.lineTo(*pt)
        c.closed = True
        if c.isClockwise() != (i == 0):
            c.reverseDirection()
        lay += c
    return lay


def rect_layer(x0, y0, x1, y1):
    return polygon_layer([(x0, y0), (x0, y1), (x1, y1), (x1, y0)])


def stroke_layer(x0, y0, x1, y1, width):
    dx, dy = x1 - x0, y1 - y0
    n = math.hypot(dx, dy) or 1.0
    ox, oy = -dy / n * width / 2.0, dx / n * width / 2.0
    return polygon_layer([(x0 + ox, y0 + oy), (x1 + ox, y1 + oy), (x1 - ox, y1 - oy), (x0 - ox, y0 - oy)])


def embolden(g, amount):
    orig = g.foreground.dup()
    reported(lambda: g.stroke('circular', amount, 'round', 'round'), '%s (stroke)' % g.glyphname)
    lay = g.foreground
    lay += orig
    g.foreground = lay
    reported(g.removeOverlap, '%s (embolden)' % g.glyphname)


# --- stretchy pieces and size variants ---------------------------------------------

MATH = 'schola-math'


def assembly(uni, horizontal=False):
    g = src(MATH)[uni]
    comps = g.horizontalComponents if horizontal else g.verticalComponents
    return [c[0] for c in comps]


def piece_glyph(uni, part):
    """Source glyph name of one piece of the stretchy shape of a character."""
    horiz = src(MATH)[uni].verticalComponents is None
    parts = assembly(uni, horiz)
    if horiz:
        if part == 'ex':
            return parts[1]
        return {'lft': parts[0], 'md': parts[2], 'rt': parts[-1]}[part]
    # vertical parts run from the bottom up
    if part == 'bt':
        return parts[0]
    if part == 'tp':
        return parts[-1]
    if part == 'ex':
        return parts[1]
    return parts[2]  # mid


def put_piece(b, code, rec):
    part = [f for f in rec.flags() if f.startswith('piece:')][0][6:]
    sg = by_name(MATH, piece_glyph(rec.uni, part))
    g = b.glyph(code, rec.name)
    copy_outline(sg, g)
    b.used_sources.add(MATH)
    split = split_piece(rec.name, part)
    if split is not None:
        g.foreground = split
    clip_square_end(g, rec.name, part)
    x0, y0, x1, y1 = bbox(g)
    if src(MATH)[rec.uni].verticalComponents is not None:
        # Vertical pieces are drawn from one pen position, so they keep their common x.
        # The top piece's ink ends on the baseline, where the extenders join it; the
        # bottom piece's ink top is at the ascent, so its extent from the ascent down is
        # its ink height; an extender's ink starts on its baseline.
        if part == 'tp':
            g.transform(psMat.translate(0, -y0))
        elif part == 'bt':
            g.transform(psMat.translate(0, ASCENT - y1))
        elif part == 'ex':
            g.transform(psMat.translate(0, -y0))
    else:
        # Horizontal pieces share one baseline. The left end's advance ends at its ink;
        # the right end, the middle and the extender start their ink at the origin.
        if part == 'lft':
            g.width = int(math.ceil(x1))
        else:
            g.transform(psMat.translate(-x0, 0))
            g.width = int(math.ceil(x1 - x0))
    return g


# The pieces of the curved fences and braces are cut from one size variant of the
# whole shape, so that the assembled shape keeps the variant's own curves: the ends
# are the variant's halves (a brace: its quarters and its middle half), cut where the
# stroke runs straight, and the extender is the stroke's cross-section there. The
# view's piece drawers let the last extender of a run reach back up to one extender
# and one point into the piece before it, so a piece carries a long straight stem on
# the side that runs toward the extenders after it, and a short one on the side
# where the extenders overlap it by one point only.
SPLIT_PIECES = {  # base name -> (character, variant, horizontal)
    'parenleft': (0x28, 1, False), 'parenright': (0x29, 1, False),
    'openbracketleft': (0x27EE, 1, False), 'openbracketright': (0x27EF, 1, False),
    'braceleft': (0x7B, 1, False), 'braceright': (0x7D, 1, False),
    'overbrace': (0x23DE, 1, True), 'underbrace': (0x23DF, 1, True),
    'overparen': (0x23DC, 1, True), 'underparen': (0x23DD, 1, True),
}
# Square ends keep their arm and a stem; their extender is cut short as well.
CLIPPED_PIECES = {'bracketleft': False, 'bracketright': False, 'bbracketleft': False,
                  'bbracketright': False, 'overbracket': True, 'underbracket': True}
CLIPPED_LENGTH = 480
EXTENDER_LENGTH = 250
LONG_STEM = EXTENDER_LENGTH + 100
SHORT_STEM = 100
PART_ROLE = {'tp': 'first', 'lft': 'first', 'bt': 'last', 'rt': 'last', 'mid': 'mid', 'md': 'mid',
             'ex': 'ex'}


def piece_base(name):
    for suffix in ('tp', 'bt', 'ex', 'mid'):
        if name.endswith(suffix):
            return name[:-len(suffix)]
    return name


def clip_to(lay, x0, y0, x1, y1):
    """The part of a layer inside a rectangle."""
    scratch = fontforge.font()
    g = scratch.createChar(-1, 'clip')
    g.foreground = lay
    inner = g.foreground
    inner += rect_layer(x0, y0, x1, y1)
    g.foreground = inner
    reported(g.intersect, 'clip %r' % ((x0, y0, x1, y1),))
    out = g.foreground.dup()
    scratch.close()
    return out


def split_piece(name, part):
    """Outline of one piece cut from a whole variant, or None."""
    base = piece_base(name)
    if base not in SPLIT_PIECES:
        return None
    uni, variant, horizontal = SPLIT_PIECES[base]
    role = PART_ROLE[part]
    f = src(MATH)
    g0 = f[uni]
    whole = f[(g0.horizontalVariants if horizontal else g0.verticalVariants).split()[variant]]
    lay = cubic(whole.foreground.dup())
    x0, y0, x1, y1 = whole.boundingBox()
    # Work along the stretch axis: u runs the way the pieces follow each other
    # (down for a fence, right for a horizontal brace), w across it.
    if horizontal:
        u0, u1, w0, w1 = x0, x1, y0, y1

        def box(ua, ub, wa, wb):
            return (min(ua, ub), min(wa, wb), max(ua, ub), max(wa, wb))
    else:
        u0, u1, w0, w1 = -y1, -y0, x0, x1

        def box(ua, ub, wa, wb):
            return (min(wa, wb), -max(ua, ub), max(wa, wb), -min(ua, ub))
    n = u1 - u0
    cut_a, cut_b = (u0 + 0.25 * n, u0 + 0.75 * n) if 'brace' in base else (u0 + 0.5 * n,) * 2

    def clip(ua, ub):
        return clip_to(lay, *box(ua, ub, w0 - 20, w1 + 20))

    def section(u):
        c = clip(u - 1, u + 1).boundingBox()
        return (c[1], c[3]) if horizontal else (c[0], c[2])

    def stem(u_from, u_to, at):
        sa, sb = section(at)
        return rect_layer(*box(u_from, u_to, sa, sb))

    if role == 'first':
        out = clip(u0 - 20, cut_a)
        out += stem(cut_a - 1, cut_a + LONG_STEM, cut_a)
    elif role == 'last':
        out = clip(cut_b, u1 + 20)
        out += stem(cut_b - SHORT_STEM, cut_b + 1, cut_b)
    elif role == 'mid':
        out = clip(cut_a, cut_b)
        out += stem(cut_a - SHORT_STEM, cut_a + 1, cut_a)
        out += stem(cut_b - 1, cut_b + LONG_STEM, cut_b)
    else:
        out = stem(0, EXTENDER_LENGTH, cut_a)
    return out


def clip_square_end(g, name, part):
    base = piece_base(name)
    if base not in CLIPPED_PIECES:
        return
    horizontal = CLIPPED_PIECES[base]
    role = PART_ROLE[part]
    x0, y0, x1, y1 = bbox(g)
    if horizontal:
        keep = {'first': (x0 - 10, y0 - 10, x0 + CLIPPED_LENGTH, y1 + 10),
                'last': (x1 - CLIPPED_LENGTH, y0 - 10, x1 + 10, y1 + 10),
                'ex': (x0, y0 - 10, x0 + EXTENDER_LENGTH, y1 + 10)}.get(role)
    else:
        keep = {'first': (x0 - 10, y1 - CLIPPED_LENGTH, x1 + 10, y1 + 10),
                'last': (x0 - 10, y0 - 10, x1 + 10, y0 + CLIPPED_LENGTH),
                'ex': (x0 - 10, y0, x1 + 10, y0 + EXTENDER_LENGTH)}.get(role)
    if keep:
        g.foreground = clip_to(g.foreground.dup(), *keep)


def variant_names(key, uni, count, horizontal=False, skip_base=False):
    g = src(key)[uni]
    v = (g.horizontalVariants if horizontal else g.verticalVariants) or g.glyphname
    names = v.split()
    if skip_base:
        names = names[1:]
    return names[:count]


VARIANT_SOURCE = {
    'lbracket': 0x5B, 'rbracket': 0x5D, 'lceil': 0x2308, 'rceil': 0x2309, 'lfloor': 0x230A,
    'rfloor': 0x230B, 'lbbracket': 0x27E6, 'rbbracket': 0x27E7, 'lopenbracket': 0x27EE,
    'ropenbracket': 0x27EF, 'lbrace': 0x7B, 'rbrace': 0x7D, 'lparen': 0x28, 'rparen': 0x29,
}
HVARIANT_SOURCE = {
    'overbrace': 0x23DE, 'underbrace': 0x23DF, 'overbracket': 0x23B4, 'underbracket': 0x23B5,
    'overparen': 0x23DC, 'underparen': 0x23DD, 'widetilde': 0x303, 'widevarhat': 0x302,
}


def put_variants(b, rec):
    base, count = symbols.VARIABLEF_CODES[rec.name]
    if rec.name == 'xint':
        for d, key in enumerate(INTEGRAL_DESIGN_SOURCES):
            even_variants(b, '%s.d%d' % (rec.name, d + 1), base + 5 * d, key,
                          src(key)[0x222B].verticalVariants.split(), 5, False)
        return
    horizontal = rec.name not in VARIANT_SOURCE
    uni = HVARIANT_SOURCE[rec.name] if horizontal else VARIANT_SOURCE[rec.name]
    g = src(MATH)[uni]
    names = (g.horizontalVariants if horizontal else g.verticalVariants).split()
    if rec.name.startswith('wide'):
        names = names[1:]  # the accent itself is narrower than any wide accent
    even_variants(b, rec.name, base, MATH, names, count, horizontal)


def extent(g, horizontal):
    x0, y0, x1, y1 = g.boundingBox()
    return (x1 - x0) if horizontal else (y1 - y0)


def even_variants(b, name, base, key, names, count, horizontal):
    """count size variants whose extents grow in equal steps from the smallest to the
    largest variant of the source; each is the nearest source variant, scaled along its
    stretch direction to the exact step."""
    f = src(key)
    sizes = [(extent(f[n], horizontal), n) for n in names]
    lo, hi = sizes[0][0], sizes[-1][0]
    chosen = []
    for i in range(count):
        target = lo + (hi - lo) * i / (count - 1)
        cands = [s for s in sizes if s[1] not in [c[1] for c in chosen]]
        size, n = min(cands, key=lambda s: abs(s[0] - target))
        chosen.append((target, size, n))
    for i, (target, size, n) in enumerate(chosen):
        g = b.glyph(base + i, name if i == 0 else '%s.v%d' % (name, i))
        copy_outline(f[n], g)
        k = target / size
        if abs(k - 1) > 0.002:
            cx, cy = centre(g)
            m = psMat.scale(k, 1) if horizontal else psMat.scale(1, k)
            lsb = g.left_side_bearing
            g.transform(psMat.compose(psMat.translate(-cx, -cy), psMat.compose(m, psMat.translate(cx, cy))))
            if not horizontal:
                g.left_side_bearing = int(lsb)
        normalise_advance(g)
    b.used_sources.add(key)


INTEGRAL_DESIGN_SOURCES = ['schola-math', 'termes-math', 'dejavu-math']


# --- the fonts ----------------------------------------------------------------------

NOTICE_GYRE = ('TeX Gyre fonts: copyright 2006-2014 B. Jackowski, J. M. Nowacki, P. Strzelczyk, '
               'P. Pianowski (on behalf of TeX users groups), GUST Font License.')
NOTICE_DEJAVU = 'DejaVu fonts: copyright 2003 Bitstream, Inc.; DejaVu changes in the public domain.'
NOTICE_DROID = 'Droid Sans Fallback: copyright 2008 The Android Open Source Project, Apache License 2.0.'
NOTICE_OF = {'gfl': NOTICE_GYRE, 'vera': NOTICE_DEJAVU, 'apache': NOTICE_DROID}
FAMILIES_OF = {'gfl': 'TeX Gyre fonts', 'vera': 'DejaVu fonts', 'apache': 'Droid Sans Fallback'}


def font_licence(name, lic):
    """The licence a font whose sources are under `lic` is distributed under: the one
    copyleft licence among them."""
    copyleft = [k for k in lic if LICENCE[k][2]]
    if len(copyleft) != 1:
        raise SystemExit('%s would have glyphs under %s: it needs exactly one copyleft licence'
                         % (name, ', '.join(LICENCE[k][0] for k in lic)))
    return copyleft[0]


def licence_text(own, lic):
    held = ['%s (%s%s)' % (FAMILIES_OF[k], LICENCE[k][0], '' if LICENCE[k][2] else ', permissive')
            for k in [own] + [k for k in lic if k != own]]
    held = held[0] if len(held) == 1 else ', '.join(held[:-1]) + ' and ' + held[-1]
    return ('This font is licensed under the %s. It holds glyphs of %s; their notices are in the copyright '
            'entry.' % (LICENCE[own][0], held))


def finish(b):
    lic = sorted({SOURCE_LICENCE[k] for k in b.used_sources})
    name = b.f.fontname
    own = font_licence(name, lic)
    notice = ' '.join(NOTICE_OF[k] for k in lic) + ' Rebuilt for Dezodavov as ' + b.f.fullname + '.'
    b.finish(licence_text(own, lic), LICENCE[own][1], notice)
    return name, own, sorted(b.used_sources)


def new(family, style='Regular', **kw):
    return Builder(family, style, **kw)


def symbol_font(letter, recs):
    family = symbols.FONTS[letter][1]
    b = new(family)
    for r in recs:
        if r.font != letter:
            continue
        if 'var' in r.flags():
            put_variants(b, r)
        elif any(f.startswith('piece:') for f in r.flags()):
            put_piece(b, r.code, r)
        else:
            shape(b, r.code, r)
    if letter == 'V':
        extra_designs(b)
    return finish(b)


def extra_designs(b):
    """The sum and integral designs among which a document chooses."""
    def put(code, key, uni, name):
        sg = src(key)[uni]
        b.put(code, name, sg, key)
    put(47, 'pagella-math', 0x2211, 'sum.pagella')
    put(124, 'termes-math', 0x2211, 'sum.termes')
    put(123, 'dejavu-math', 0x2211, 'sum.dejavu')
    put(119, 'termes-math', 0x222B, 'int.termes')
    put(121, 'dejavu-math', 0x222B, 'int.dejavu')
    put(120, 'termes-math', 0x222E, 'oint.termes')
    put(122, 'dejavu-math', 0x222E, 'oint.dejavu')


def text_font(family, style, key, maths, psname=None, fullname=None, weight='Book', italic=False, minus=True):
    """A text font in Mac OS Roman layout; the maths font of the same design gives the
    symbols the text font lacks."""
    b = new(family, style, psname=psname, fullname=fullname, weight=weight, italic=italic)
    sf = src(key)
    b.metrics = {'ascent': sf.hhea_ascent, 'descent': -sf.hhea_descent, 'linegap': sf.hhea_linegap}
    for code in range(33, 256):
        if code == 127:
            continue
        uni = ord(bytes([code]).decode('mac_roman'))
        try:
            k, sg = find([key], uni)
        except KeyError:
            try:
                k, sg = find([maths, 'dejavu'], uni)
            except KeyError:
                continue
            b.put(code, 'uni%04X' % uni, sg, k)
            continue
        b.put(code, sg.glyphname if code != 45 else 'hyphen', sg, k)
    nb = b.glyph(0xCA, 'nbspace')
    nb.width = 250
    if minus:
        # In the maths fonts the hyphen position holds the minus sign: the maths axis is
        # measured from it and the minus record draws it.
        k, sg = find([key, 'schola-math'], 0x2212)
        g = b.f[0x2D]
        copy_outline(sg, g)
        b.used_sources.add(k)
    return finish(b)


def greek_font(style):
    italic = style == 'Italic'
    b = new('KVCenturyOldGreek', style, weight='Book', italic=italic)
    # Italic Greek from the maths alphabets (capital Alpha at U+1D6E2, alpha at U+1D6FC).
    italic_map = {}
    for i, u in enumerate(range(0x391, 0x3AA)):
        if u != 0x3A2:
            italic_map[u] = 0x1D6E2 + i
    for i, u in enumerate(range(0x3B1, 0x3CA)):
        italic_map[u] = 0x1D6FC + i
    italic_map.update({0x3F4: 0x1D6F3, 0x2207: 0x1D6FB, 0x3F5: 0x1D716, 0x3D1: 0x1D717, 0x3F0: 0x1D718,
                       0x3D5: 0x1D719, 0x3F1: 0x1D71A, 0x3D6: 0x1D71B})
    for r in symbols.records():
        if r.font != 'G':
            continue
        uni = base_character(r)
        keys = source_keys(r.flags())
        # a letter of another design stays upright, slanted like the rest
        other_design = flag_value(r.flags(), 'src') is not None
        if italic and uni in italic_map and not other_design:
            uni = italic_map[uni]
        k, sg = find(keys, uni)
        g = b.put(r.code, r.name, sg, k)
        if italic and uni not in italic_map.values():
            g.transform(psMat.skew(math.radians(14)))
    k, sg = find(['schola-math'], 0x2211)
    b.put(symbols.GREEK_SUM_CODE, 'summation', sg, k)
    return finish(b)


def alphabet_font(family, caps, lower=None, exceptions=None, digits=None):
    b = new(family)
    exceptions = exceptions or {}
    for i in range(26):
        for start, base in ((caps, ord('A')), (lower, ord('a'))):
            if start is None:
                continue
            ch = base + i
            uni = exceptions.get(chr(ch), start + i)
            try:
                k, sg = find(['schola-math'], uni)
            except KeyError:
                continue
            b.put(ch, 'g_' + chr(ch), sg, k)
    if digits:
        for i in range(10):
            try:
                k, sg = find(['schola-math'], digits + i)
                b.put(ord('0') + i, 'd%d' % i, sg, k)
            except KeyError:
                pass
    return finish(b)


def main():
    os.makedirs(OUT, exist_ok=True)
    recs = symbols.records()
    built = []
    built.append(text_font('KVCenturyNew', 'Regular', 'schola-r', 'schola-math'))
    built.append(text_font('KVCenturyNew', 'Italic', 'schola-i', 'schola-math', italic=True))
    built.append(text_font('KVCenturyNew', 'Bold', 'schola-b', 'schola-math', weight='Bold'))
    built.append(text_font('KVCenturyNew', 'Bold Italic', 'schola-bi', 'schola-math', weight='Bold', italic=True))
    built.append(greek_font('Regular'))
    built.append(greek_font('Italic'))
    for letter in 'ABNRVEXF':
        built.append(symbol_font(letter, recs))
    # the bold piece font: the same pieces drawn heavier
    built.append(bold_variable2(recs))
    for family, (caps, lower, exceptions, digits) in symbols.ALPHABETS.items():
        built.append(alphabet_font(family, caps, lower, exceptions, digits))
    built.append(text_font('VORizoz', 'Roman', 'termes-r', 'termes-math', psname='VORizozRoman',
                           fullname='VORizoz Roman', minus=False))
    built.append(text_font('VORizoz', 'Italic', 'termes-i', 'termes-math', psname='VORizozItalic',
                           fullname='VORizoz Italic', italic=True, minus=False))
    write_sources(built)


def write_sources(built):
    """SOURCES.txt: each font's licence and the source fonts its glyphs come from."""
    lines = ['# Written by tools/fonts/build_fonts.py. One line per built font:',
             '#   font: its licence; each source font its glyphs come from, with that font\'s licence',
             '# A font is distributed under the one copyleft licence among its sources\'; the others',
             '# are permissive.']
    for name, own, srcs in built:
        lines.append('%s: %s; %s' % (name, LICENCE[own][0], ', '.join(
            '%s (%s)' % (os.path.basename(SOURCES[s]), LICENCE[SOURCE_LICENCE[s]][0]) for s in srcs)))
    path = os.path.join(OUT, 'SOURCES.txt')
    with open(path + '.tmp', 'w') as w:
        w.write('\n'.join(lines) + '\n')
    os.replace(path + '.tmp', path)


def write_type1(otf):
    """The font as a Type 1 font (PFA) in resources/fonts/ps/, for EPS export to embed.
    Its encoding is the code layout of the font's Mac cmap, as the drawing layer reads
    each code, so PostScript shows a byte as the glyph the screen draws; the glyph names
    stay the font's own, some of them private, which is why the CFF with its
    StandardEncoding will not do. Reproducible: the date comes from SOURCE_DATE_EPOCH
    and the creator line is fixed."""
    from fontTools.ttLib import TTFont  # noqa: E402 (only this step needs it)
    from fontTools import t1Lib  # noqa: E402
    tt = TTFont(otf)
    cmap = tt['cmap'].getcmap(1, 0)
    if cmap is not None:
        layout = {code: cmap.cmap[code] for code in range(256) if code in cmap.cmap}
    else:
        best = tt.getBestCmap()
        layout = {}
        for code in range(32, 256):
            u = ord(bytes([code]).decode('mac_roman'))
            if u in best:
                layout[code] = best[u]
    layout = {c: g for c, g in layout.items() if g != '.notdef'}

    f = fontforge.open(otf)
    folder = os.path.join(os.path.dirname(otf), 'ps')
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, f.fontname + '.pfa')
    f.generate(path + '.tmp.pfa', flags=('omit-instructions',))
    f.close()
    with open(path + '.tmp.pfa') as r:
        lines = r.read().split('\n')
    os.remove(path + '.tmp.pfa')
    start = lines.index('/Encoding 256 array')
    end = next(i for i in range(start, len(lines)) if lines[i].startswith('readonly def'))
    encoding = [lines[start], lines[start + 1]] + ['dup %d/%s put' % (c, layout[c]) for c in sorted(layout)]
    lines = lines[:start] + encoding + lines[end:]
    lines = ['%%Creator: tools/fonts/build_fonts.py' if l.startswith('%%Creator:') else l for l in lines]
    with open(path + '.tmp', 'w') as w:
        w.write('\n'.join(lines))
    glyphs = t1Lib.T1Font(path + '.tmp').getGlyphSet().keys()
    missing = [g for g in layout.values() if g not in glyphs]
    if missing:
        raise SystemExit('%s: the Type 1 font lacks %s' % (path, ', '.join(missing)))
    os.replace(path + '.tmp', path)


def type1_only():
    for name in sorted(os.listdir(OUT)):
        if name.endswith('.otf'):
            write_type1(os.path.join(OUT, name))


def bold_variable2(recs):
    b = new('KVVariable2', 'Bold', weight='Bold')
    for r in recs:
        if r.font != 'V':
            continue
        if any(f.startswith('piece:') for f in r.flags()):
            g = put_piece(b, r.code, r)
        else:
            g = shape(b, r.code, r)
        embolden(g, 30)
    extra_designs(b)
    for code in (47, 119, 120, 121, 122, 123, 124):
        if code in b.used:
            for g in b.f.glyphs():
                if g.unicode == ord(bytes([code]).decode('mac_roman')) and not g.foreground.isEmpty():
                    embolden(g, 30)
    return finish(b)


if __name__ == '__main__':
    if '--type1' in sys.argv[1:]:
        type1_only()
    else:
        main()
