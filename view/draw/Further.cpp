// Further stretchy shapes: the open brackets, the wide tilde and hat, the
// decorations over and under a box (corners, rectangle and ellipse,
// brackets, angles, arcs, dotted, wave and diamond lines, bracket lines), and
// the placeholder shown for a kind that has no drawing.
#include <string>

#include "layout/EqStretchy.h"
#include "view/CEqPortDraw.h"
#include "view/ViewGeometry.h"
#include "view/draw/DrawKit.h"
#include "view/draw/StretchyForms.h"

namespace {

// The square pen P and the thin pen Q of a value.
SInt32 square_pen(const CEq* node) { return UInt32(node->m_value) <= 1 ? 1 : node->m_value; }
SInt32 thin_pen(const CEq* node) { return node->m_value > 3 ? node->m_value / 2 : 1; }

// The common frame: kind check, colour, backdrop of a bold node.
template <class Shape>
void draw_shape(CEqPortDraw& view, CEq* node, SInt32 kind, Shape shape) {
  if (view.m_eqn == nullptr || !eqdraw::is_variable(node, kind)) return;
  CDrawingEnv env(&view);
  env.prepare(node->m_color);
  eqdraw::bold_highlight_if_wanted(*view.m_eqn, node);
  shape(node->m_bounds);
}

struct OpenBracket {
  SInt32 kind;
  UInt16 glyph;
  UInt16 top, extender, bottom;
  bool left;
};
constexpr OpenBracket kLeftOpen{EQVARIABLE_LOPENBRACKET, 357, 464, 463, 462, true};
constexpr OpenBracket kRightOpen{EQVARIABLE_ROPENBRACKET, 549, 467, 466, 465, false};

// An open bracket: strokes under the bracket-line switch, else pieces or one
// glyph. Both sides take their glyph's family from its own symbol row.
void open_bracket(CEqPortDraw& view, CEq* node, const OpenBracket& o) {
  draw_shape(view, node, o.kind, [&](const HRect& b) {
    if (eqdraw::brackets_as_lines(*view.m_eqn)) {
      const SInt32 p = SInt16(node->m_value), q = thin_pen(node);
      const SInt32 g = std::abs(b.right - b.left) * 3 / 4;
      PenSize(eqview::qd_coord(p), eqview::qd_coord(q));
      const SInt32 near = o.left ? b.right - p : b.left, far = o.left ? b.left : b.right - p;
      MoveTo(eqview::qd_coord(near), eqview::qd_coord(b.top));
      LineTo(eqview::qd_coord(far), eqview::qd_coord(b.top + g));
      LineTo(eqview::qd_coord(far), eqview::qd_coord(b.bottom - (g + q)));
      LineTo(eqview::qd_coord(near), eqview::qd_coord(b.bottom - q));
    } else if (node->GetStretchGlyph() == 0) {
      view.eq_draw_vertical_overlap2(node, o.top, o.extender, o.bottom);
    } else {
      eqdraw::draw_ready_made(view, node, o.glyph, b);
    }
  });
}

}  // namespace

void CEqPortDraw::eq_draw_variable_lopenbracket(CEq* node) { open_bracket(*this, node, kLeftOpen); }
void CEqPortDraw::eq_draw_variable_ropenbracket(CEq* node) { open_bracket(*this, node, kRightOpen); }

void CEqPortDraw::eq_draw_variable_overtilde(CEq* node) {
  draw_shape(*this, node, EQVARIABLE_OVERTILDE, [&](const HRect& b) { eqdraw::draw_ready_made(*this, node, 705, b); });
}

void CEqPortDraw::eq_draw_variable_overhat(CEq* node) {
  draw_shape(*this, node, EQVARIABLE_OVERHAT, [&](const HRect& b) { eqdraw::draw_ready_made(*this, node, 707, b); });
}

// A red diagonal across the bounds and the kind's number.
void CEqPortDraw::eq_draw_variable_unknown(CEq* node) {
  if (m_eqn == nullptr || node == nullptr) return;
  CDrawingEnv env(this);
  env.prepare(node->m_color);
  RGBForeColor(&eqdraw::kPlaceholderRed);
  const HRect& b = node->m_bounds;
  MoveTo(eqview::qd_coord(b.left), eqview::qd_coord(b.bottom));
  PenSize(1, 1);
  LineTo(eqview::qd_coord(b.right), eqview::qd_coord(b.top));
  const std::string number = std::to_string(node->m_subtype);
  Str255 text;
  text[0] = UInt8(number.size());
  std::copy(number.begin(), number.end(), text + 1);
  MoveTo(eqview::qd_coord(b.left), eqview::qd_coord(b.bottom));
  TextSize(eqview::qd_coord(stretchy::round_px(m_eqn->eq_get_font_view_size(node) / 3)));
  TextMode(srcOr);
  DrawString(text);
}

// ---- Shapes of strokes under and over a box ----

namespace {

void square(SInt32 p) { PenSize(eqview::qd_coord(p), eqview::qd_coord(p)); }

// Whether a line decorates a box from above: its parent is an upper
// horizontal or over template (read by subtype alone for the zig-zags).
bool above_parent(const CEq* node) {
  const CEq* parent = node->m_parent;
  return parent != nullptr && (parent->m_subtype == EQTEMP_UPPER_HORIZONTAL || parent->m_subtype == EQTEMP_OVER);
}

// A zig-zag of 45-degree strokes a high from x, starting at y and going
// down (direction +1) or up (-1) first.
void zigzag(const HRect& b, SInt32 a, SInt32 x, SInt32 y, SInt32 direction) {
  eqview::move_to(x, y);
  while (x < b.right - a) {
    x += a;
    y += direction * a;
    eqview::line_to(x, y);
    direction = -direction;
  }
}

// The step and start of the zig-zags: a half the height (at least the
// pen), the run centred.
struct Zig {
  SInt32 a, x;
};
Zig zig_of(const HRect& b, SInt32 p) {
  SInt32 a = (b.bottom - b.top) / 2;
  if (a <= p) a = p;
  const SInt32 r = (b.right - p - b.left) % a;
  return Zig{a, b.left + r / 2};
}

}  // namespace

void CEqPortDraw::eq_draw_variable_dotted_line(CEq* node) {
  draw_shape(*this, node, EQVARIABLE_DOTTED_LINE, [&](const HRect& b) {
    // The dots take the node's own face: a face suppressed by a font name
    // that carried it belongs to that name, not to the period's font.
    node->m_flags &= ~UInt32(EQFLAG_FACE_SUPPRESSED);
    eqdraw::StPortFont keepFont;
    HCharInfo dot;
    dot.m_name = m_eqn->font_entry(3);
    dot.m_face = m_eqn->eq_get_font_face(node);
    const float size = m_eqn->eq_get_font_view_size(node);
    if (size > 0) dot.m_size = size;
    dot.m_code = '.';
    dot.set_font();
    dot.get_char_info();
    const SInt32 w = std::max<SInt32>(std::abs(dot.m_right - dot.m_left), 1), h = std::abs(dot.m_bottom - dot.m_top);
    const SInt32 width = std::abs(b.right - b.left), n = width / w, r = width % w;
    SInt32 x = eqdraw::ink_at(b.left, dot) + (r + (n % 2 == 0 ? w : 0)) / 2;
    const SInt32 y = b.bottom - h / 2;
    for (; x <= b.right - w; x += 2 * w) {
      eqview::move_to(x, y);
      DrawChar('.');
    }
  });
}

void CEqPortDraw::eq_draw_variable_squaredotted_line(CEq* node) {
  draw_shape(*this, node, EQVARIABLE_SQUAREDOTTED_LINE, [&](const HRect& b) {
    const SInt32 p = square_pen(node);
    square(p);
    const SInt32 width = std::abs(b.right - b.left), n = width / p, r = width % p;
    SInt32 x = b.left + (n % 2 == 0 ? (r + p) / 2 : r / 2);
    SInt32 y = (b.top + b.bottom) / 2;
    const CEq* parent = node->m_parent;
    if (parent != nullptr && parent->m_type == EQTYPE_TEMPLATE) {
      if (parent->m_subtype == EQTEMP_UPPER_HORIZONTAL || parent->m_subtype == EQTEMP_OVER) y = b.bottom - p;
      if (parent->m_subtype == EQTEMP_LOWER_HORIZONTAL || parent->m_subtype == EQTEMP_UNDER) y = b.top;
    }
    for (; x <= b.right - p; x += 2 * p) {
      eqview::move_to(x, y);
      eqview::line_to(x, y);
    }
  });
}

void CEqPortDraw::eq_draw_variable_waveline(CEq* node) {
  draw_shape(*this, node, EQVARIABLE_WAVELINE, [&](const HRect& b) {
    const SInt32 p = square_pen(node);
    square(p);
    const Zig z = zig_of(b, p);
    if (above_parent(node))
      zigzag(b, z.a, z.x, b.bottom - p, -1);
    else
      zigzag(b, z.a, z.x, b.top, +1);
  });
}

void CEqPortDraw::eq_draw_variable_diamondline(CEq* node) {
  draw_shape(*this, node, EQVARIABLE_DIAMONDLINE, [&](const HRect& b) {
    const SInt32 p = square_pen(node);
    square(p);
    const Zig z = zig_of(b, p);
    if (above_parent(node)) {
      zigzag(b, z.a, z.x, b.bottom - p, -1);
      zigzag(b, z.a, z.x, b.bottom - p - z.a, +1);
    } else {
      zigzag(b, z.a, z.x, b.top, +1);
      zigzag(b, z.a, z.x, b.top + z.a, -1);
    }
  });
}

// ---- Corners, rectangle, ellipse, brackets, angles, triangles and arcs ----

namespace {

struct Pt {
  SInt32 h, v;
};

void path(std::initializer_list<Pt> points) {
  bool first = true;
  for (const Pt& p : points) {
    first ? eqview::move_to(p.h, p.v) : eqview::line_to(p.h, p.v);
    first = false;
  }
}

// Three sides of the bounds with a p x p pen, open at the top (a cup) or at
// the bottom (a cap).
void cup(const HRect& b, SInt32 p) {
  path({{b.left, b.top}, {b.left, b.bottom - p}, {b.right - p, b.bottom - p}, {b.right - p, b.top}});
}
void cap(const HRect& b, SInt32 p) {
  path({{b.left, b.bottom - p}, {b.left, b.top}, {b.right - p, b.top}, {b.right - p, b.bottom - p}});
}

// The arm of a corner is as long as the node is wide, whatever its height.
void corner(const HRect& b, SInt32 p, bool right, bool lower) {
  const SInt32 a = SInt16(b.right - b.left);
  const SInt32 x = right ? b.right - p : b.left, ox = right ? b.left : b.right - p;
  if (lower)
    path({{x, b.bottom - a}, {x, b.bottom - p}, {ox, b.bottom - p}});
  else
    path({{ox, b.top}, {x, b.top}, {x, b.top + a - p}});
}

}  // namespace

#define EQ_CORNER(name, kind, right, upper, lower)                 \
  void CEqPortDraw::eq_draw_variable_##name(CEq* node) {               \
    draw_shape(*this, node, kind, [&](const HRect& b) {            \
      const SInt32 p = square_pen(node);                           \
      square(p);                                                   \
      if (upper) corner(b, p, right, false);                       \
      if (lower) corner(b, p, right, true);                        \
    });                                                            \
  }
EQ_CORNER(ulcorner, EQVARIABLE_ULCORNER, false, true, false)
EQ_CORNER(urcorner, EQVARIABLE_URCORNER, true, true, false)
EQ_CORNER(llcorner, EQVARIABLE_LLCORNER, false, false, true)
EQ_CORNER(lrcorner, EQVARIABLE_LRCORNER, true, false, true)
EQ_CORNER(ullcorner, EQVARIABLE_ULLCORNER, false, true, true)
EQ_CORNER(ulrcorner, EQVARIABLE_ULRCORNER, true, true, true)
#undef EQ_CORNER

void CEqPortDraw::eq_draw_variable_rect(CEq* node) {
  draw_shape(*this, node, EQVARIABLE_RECT, [&](const HRect& b) {
    const SInt32 p = square_pen(node);
    square(p);
    path({{b.left, b.top}, {b.left, b.bottom - p}, {b.right - p, b.bottom - p}, {b.right - p, b.top}, {b.left, b.top}});
  });
}

void CEqPortDraw::eq_draw_variable_oval(CEq* node) {
  draw_shape(*this, node, EQVARIABLE_OVAL, [&](const HRect& b) {
    square(square_pen(node));
    const Rect r = eqview::qd_rect(b);
    FrameOval(&r);
  });
}

void CEqPortDraw::eq_draw_variable_underbbracket(CEq* node) {
  draw_shape(*this, node, EQVARIABLE_UNDERBBRACKET, [&](const HRect& b) {
    const SInt32 p = square_pen(node);
    square(p);
    cup(b, p);
    const double pt = eqdraw::view_point(*m_eqn, node);
    const double g = std::max<double>(stretchy::round_px(std::abs(b.bottom - b.top) * 0.5), pt + p);
    const SInt32 y = stretchy::trunc_px(b.bottom - g);
    path({{b.left, y}, {b.right - p, y}});
  });
}

void CEqPortDraw::eq_draw_variable_overbbracket(CEq* node) {
  draw_shape(*this, node, EQVARIABLE_OVERBBRACKET, [&](const HRect& b) {
    const SInt32 p = square_pen(node);
    square(p);
    cap(b, p);
    const double g = std::max<double>((std::abs(b.bottom - b.top) - p) * 0.5, eqdraw::view_point(*m_eqn, node));
    const SInt32 y = stretchy::trunc_px(b.top + g);
    path({{b.left, y}, {b.right - p, y}});
  });
}

void CEqPortDraw::eq_draw_variable_underopenbracket(CEq* node) {
  draw_shape(*this, node, EQVARIABLE_UNDEROPENBRACKET, [&](const HRect& b) {
    const SInt32 p = square_pen(node), q = thin_pen(node), g = std::abs(b.bottom - b.top) * 3 / 4;
    PenSize(eqview::qd_coord(q), eqview::qd_coord(p));
    path({{b.left, b.top}, {b.left + g, b.bottom - p}, {b.right - (g + q), b.bottom - p}, {b.right - q, b.top}});
  });
}

void CEqPortDraw::eq_draw_variable_overopenbracket(CEq* node) {
  draw_shape(*this, node, EQVARIABLE_OVEROPENBRACKET, [&](const HRect& b) {
    const SInt32 p = square_pen(node), q = thin_pen(node), g = std::abs(b.bottom - b.top) * 3 / 4;
    PenSize(eqview::qd_coord(q), eqview::qd_coord(p));
    path({{b.left, b.bottom - p}, {b.left + g, b.top}, {b.right - (g + q), b.top}, {b.right - q, b.bottom - p}});
  });
}

namespace {

// Angles and triangles: a thin-wide pen, the point at the middle.
template <class Shape>
void angle_shape(CEqPortDraw& view, CEq* node, SInt32 kind, Shape shape) {
  draw_shape(view, node, kind, [&](const HRect& b) {
    const SInt32 p = square_pen(node), q = thin_pen(node);
    PenSize(eqview::qd_coord(q), eqview::qd_coord(p));
    shape(b, p, q, stretchy::round_px((b.left + b.right - q) * 0.5));
  });
}

// Half of an oval whose centre line lies on the top (cup) or bottom (cap)
// edge; a long flat arc is made a little deeper.
void arc(const HRect& b, SInt32 p, bool cup) {
  square(p);
  Rect r = eqview::qd_rect(b);
  const SInt16 h = SInt16(r.bottom - r.top), w = SInt16(r.right - r.left);
  const SInt16 shift = SInt16(cup ? -(h / 2) : h / 2);
  r.top = SInt16(r.top + shift), r.bottom = SInt16(r.bottom + shift);
  if (h > 0 && w / h >= 4) {
    const SInt16 d = SInt16(std::min<double>(h, w * 0.25 * 0.2));
    r.top = SInt16(r.top - d / 2), r.bottom = SInt16(r.bottom + d / 2);
  }
  FrameArc(&r, cup ? 90 : 270, 180);
}

}  // namespace

void CEqPortDraw::eq_draw_variable_underangle(CEq* node) {
  angle_shape(*this, node, EQVARIABLE_UNDERANGLE, [](const HRect& b, SInt32 p, SInt32 q, SInt32 m) {
    path({{b.left, b.top}, {m, b.bottom - p}, {b.right - q, b.top}});
  });
}
void CEqPortDraw::eq_draw_variable_overangle(CEq* node) {
  angle_shape(*this, node, EQVARIABLE_OVERANGLE, [](const HRect& b, SInt32 p, SInt32 q, SInt32 m) {
    path({{b.left, b.bottom - p}, {m, b.top}, {b.right - q, b.bottom - p}});
  });
}
void CEqPortDraw::eq_draw_variable_undertriangle(CEq* node) {
  angle_shape(*this, node, EQVARIABLE_UNDERTRIANGLE, [](const HRect& b, SInt32 p, SInt32 q, SInt32 m) {
    path({{b.left, b.top}, {b.right - q, b.top}, {m, b.bottom - p}, {b.left, b.top}});
  });
}
void CEqPortDraw::eq_draw_variable_overtriangle(CEq* node) {
  angle_shape(*this, node, EQVARIABLE_OVERTRIANGLE, [](const HRect& b, SInt32 p, SInt32 q, SInt32 m) {
    path({{b.left, b.bottom - p}, {m, b.top}, {b.right - q, b.bottom - p}, {b.left, b.bottom - p}});
  });
}
void CEqPortDraw::eq_draw_variable_underarc(CEq* node) {
  draw_shape(*this, node, EQVARIABLE_UNDERARC, [&](const HRect& b) { arc(b, square_pen(node), true); });
}
void CEqPortDraw::eq_draw_variable_overarc(CEq* node) {
  draw_shape(*this, node, EQVARIABLE_OVERARC, [&](const HRect& b) { arc(b, square_pen(node), false); });
}

// ---- Bracket lines ----

namespace {

// The two sides of a centre bracket line, and the line across its middle.
void sides(const HRect& b, SInt32 p) {
  path({{b.left, b.top}, {b.left, b.bottom - p}});
  path({{b.right - p, b.top}, {b.right - p, b.bottom - p}});
}
void across_middle(const HRect& b, SInt32 p) {
  const SInt32 c = stretchy::round_px((b.top + b.bottom - p) * 0.5);
  path({{b.left, c}, {b.right - p, c}});
}

template <class Shape>
void bracket_line(CEqPortDraw& view, CEq* node, SInt32 kind, Shape shape) {
  draw_shape(view, node, kind, [&](const HRect& b) {
    const SInt32 p = square_pen(node);
    square(p);
    shape(b, p);
  });
}

}  // namespace

void CEqPortDraw::eq_draw_variable_under_bracketline(CEq* node) {
  bracket_line(*this, node, EQVARIABLE_UNDER_BRACKETLINE, cup);
}
void CEqPortDraw::eq_draw_variable_over_bracketline(CEq* node) {
  bracket_line(*this, node, EQVARIABLE_OVER_BRACKETLINE, cap);
}
void CEqPortDraw::eq_draw_variable_center_bracketline(CEq* node) {
  bracket_line(*this, node, EQVARIABLE_CENTER_BRACKETLINE, [](const HRect& b, SInt32 p) {
    sides(b, p);
    across_middle(b, p);
  });
}
// A stroke down the middle crosses the line across.
void CEqPortDraw::eq_draw_variable_center_bracketline_center(CEq* node) {
  bracket_line(*this, node, EQVARIABLE_CENTER_BRACKETLINE_CENTER, [](const HRect& b, SInt32 p) {
    sides(b, p);
    const SInt32 m = stretchy::round_px((b.left + b.right - p) * 0.5);
    path({{m, b.top}, {m, b.bottom - p}});
    across_middle(b, p);
  });
}
