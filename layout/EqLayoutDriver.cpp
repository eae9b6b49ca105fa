// The layout driver: full and incremental passes over a tree, the per-node
// step, the marking of changed nodes, the state clean-up of rows, the two
// finishing steps of boxes and templates and the table of template layouts.
#include <algorithm>

#include "layout/EqLayout.h"
#include "layout/CEqnLayout.h"
#include "layout/EqLayoutState.h"
#include "layout/TemplateLayouts.h"
#include "model/EqServices.h"
#include "platform/base/WalkHops.h"
#include "platform/fonts/QuickDrawText.h"

namespace {

constexpr UInt32 kAdded = EQFLAG_ADDED;
constexpr UInt32 kCalced = EQFLAG_CALCED;
constexpr UInt32 kRecalc = EQFLAG_RECALC;
constexpr UInt32 kDrawn = EQFLAG_DRAWN;

void set_state(CEq* n, UInt32 state) { n->m_flags = (n->m_flags & ~kEqStateMask) | state; }
bool is_phantom(const CEq* n) { return n->m_type == EQTYPE_VPHANTOM || n->m_type == EQTYPE_HPHANTOM; }
void mark_recalc(CEq* n) { n->m_flags = (n->m_flags & ~(kDrawn | kRecalc)) | kRecalc; }

// The document's text switches for the length of one pass.
class TextSwitches {
 public:
  explicit TextSwitches(const CEqn& doc) : m_outline(GetOutlinePreferred()), m_preserve(GetPreserveGlyph()) {
    SetOutlinePreferred(doc.m_outline_preferred != 0);
    SetPreserveGlyph(doc.m_preserve_glyph != 0);
  }
  ~TextSwitches() {
    SetOutlinePreferred(m_outline);
    SetPreserveGlyph(m_preserve);
  }
  TextSwitches(const TextSwitches&) = delete;
  TextSwitches& operator=(const TextSwitches&) = delete;

 private:
  Boolean m_outline;
  Boolean m_preserve;
};

// A character whose ink reaches past its advance.
bool overhangs(const CEq* n) {
  const HCharInfo& g = n->m_char_info;
  return g.m_lsb + std::abs(g.m_right - g.m_left) > g.m_width;
}

// A character that a width strut made wider than its ink.
bool widened(const CEq* n) {
  const HCharInfo& g = n->m_char_info;
  return n->m_bounds.right - n->m_bounds.left > std::abs(g.m_right - g.m_left);
}

bool negative_space(const CEq* n) {
  const SInt32 code = SInt8(n->m_subtype);
  return n->m_type == EQTYPE_SPACE && code >= 30 && code <= 39;
}

// Marks the script templates that attach to n: the run of them after it
// (right scripts) or before it (left scripts), across nodes without width.
// Returns the last one marked.
CEq* mark_attached_scripts(CEq* n, bool left_scripts) {
  CEq* marked = nullptr;
  for (CEq* c = left_scripts ? n->m_prev : n->m_next; c != nullptr; c = left_scripts ? c->m_prev : c->m_next) {
    const bool script = CEqn::is_script_template(c);
    if (!script && !eq_is_zero_width_type(c->m_type) && c->m_type != EQTYPE_TAB && c->m_type != EQTYPE_SPACE &&
        c->m_type != EQTYPE_HFILL)
      break;
    const bool wanted = script && (c->m_subtype >= EQTEMP_LSUBSCRIPT_LSUPERSCRIPT) == left_scripts;
    if (!wanted) continue;
    mark_recalc(c);
    marked = c;
  }
  return marked;
}

// A child of a row laid out before that must be laid out again in this pass:
// one marked or new, or a script template whose base is (also where the
// marking did not reach it: restyling a word changes letters around a change).
bool stale(CEq* c) {
  if (!layout_state::settled(c)) return true;
  const CEq* base = CEqnLayout::script_base(c);
  return base != nullptr && !layout_state::settled(base);
}

// True when a comes before b in their sibling run.
bool before(const CEq* a, const CEq* b) {
  for (const CEq* p = b->m_prev; p != nullptr; p = p->m_prev)
    if (p == a) return true;
  return false;
}

thread_local long t_nodes_laid_out = 0;

}  // namespace

void eq_layout_calc_all(CEqn& doc, CEq* root) {
  DZ_WALK_HOP();
  TextSwitches switches(doc);
  StSpaceWidths widths;
  StGlyphMetrics glyphs;
  CEqnLayout(doc).__eq_calc_all(root);
  if (root != nullptr) set_state(root, kCalced);
}

void eq_layout_calc(CEqn& doc, CEq* root) {
  DZ_WALK_HOP();
  TextSwitches switches(doc);
  StSpaceWidths widths;
  StGlyphMetrics glyphs;
  // Measurements taken at another rate than the last drawing's are void.
  if (doc.m_view_rate == doc.m_drawn_view_rate) {
    CEqnLayout layout(doc);
    layout.m_after_edit = true;
    layout.__eq_calc(root);
  } else
    CEqnLayout(doc).__eq_calc_all(root);
  if (root != nullptr) set_state(root, kCalced);
}

void eq_use_layout_driver() {
  eq_model_services().calc_all = eq_layout_calc_all;
  eq_model_services().calc = eq_layout_calc;
}

void CEqnLayout::__eq_calc_all(CEq* n) {
  if (n == nullptr) return;
  set_state(n, kEqStateNew);
  for (CEq* c = n->m_child; c != nullptr; c = c->m_next) {
    c->m_visited = 0;
    set_state(c, kEqStateNew);
  }
  if (is_phantom(n)) {
    __eq_calc_all(n->m_phantom_box);
  } else {
    for (CEq* c = n->m_child; c != nullptr; c = c->m_next)
      if (c->m_visited == 0) __eq_calc_all(c);
  }
  eq_fixed(n);
  // Settled at once: in a whole pass no row reads whether a node it holds was
  // laid out again (every row is placed whole), and the row that would
  // settle it comes after all that follows the node, which in a deep tree
  // has long pushed the node out of the cache.
  n->m_flags = (n->m_flags & ~(kAdded | kRecalc)) | kCalced;
}

void CEqnLayout::__eq_calc(CEq* n) {
  if (n == nullptr) return;
  if (is_phantom(n)) {
    if (n->m_phantom_box != nullptr && !(n->m_phantom_box->m_flags & kCalced)) __eq_calc(n->m_phantom_box);
  } else {
    CEq* start = n->m_type == EQTYPE_BOX ? relayout_from(n) : n->m_child;
    for (CEq* c = start; c != nullptr; c = c->m_next) c->m_visited = 0;
    for (CEq* c = start; c != nullptr; c = c->m_next) {
      if (c->m_visited != 0 || !stale(c)) continue;
      if (layout_state::settled(c)) mark_recalc(c);
      __eq_calc(c);
    }
  }
  // What is laid out again is drawn anew: it may look otherwise with the
  // same place and size (a letter the automatic style restyled).
  if (!layout_state::clean(n)) {
    eq_fixed(n);
    n->m_flags &= ~kDrawn;
  }
  n->m_flags = (n->m_flags & ~kAdded) | kCalced;
}

namespace {

thread_local long t_children_searched = 0;

}  // namespace

CEq* CEqnLayout::relayout_from(CEq* box) {
  CEq* recorded = box->m_relayout_start;
  if (!(box->m_flags & kCalced) || recorded == nullptr || recorded->m_parent != box) return box->m_child;
  if (box->m_relayout_start_exact) return recorded;
  // A stale child is laid out again even before the recorded start: an edit
  // may have marked only a later neighbour of it.
  CEq* c = box->m_child;
  for (; c != recorded && !stale(c); c = c->m_next) ++t_children_searched;
  return c;
}

long CEqnLayout::children_searched() { return t_children_searched; }

void CEqnLayout::eq_fixed(CEq* n) {
  if (n == nullptr) return;
  if (n->m_child != nullptr) {
    switch (n->m_type) {
      case EQTYPE_TEMPLATE: {
        for (CEq* c = n->m_child; c != nullptr; c = c->m_next) {
          HRect& b = c->m_bounds;
          b = HRect{0, 0, b.right - b.left, b.bottom - b.top};
        }
        eq_template_layout(n->m_subtype)(*this, n);
        break;
      }
      case EQTYPE_MULTIBOX: eq_fix_multibox(n); break;
      case EQTYPE_BOX: eq_fix_box(n); break;
      default: break;
    }
  } else if (n->m_flags & kCalced) {
    // Laid out before and flagged: only what can change without a change of
    // its own is measured again.
    HRect& b = n->m_bounds;
    switch (n->m_type) {
      // A box keeps its mark until its row has placed it (see eq_fix_box).
      case EQTYPE_BOX: eq_size_box(n); break;
      case EQTYPE_CHAR: eq_size_char(n); break;
      // A negative space is as wide as it is only after another node.
      case EQTYPE_SPACE: eq_size_space(n); break;
      case EQTYPE_VARIABLE: b = HRect{}; break;
      case EQTYPE_HFILL: b.right = b.left; break;
      default: b = HRect{0, 0, b.right - b.left, b.bottom - b.top}; break;
    }
  } else {
    switch (n->m_type) {
      case EQTYPE_BOX: eq_size_box(n); break;
      case EQTYPE_CHAR: eq_size_char(n); break;
      case EQTYPE_ACCENT: eq_size_accent(n); break;
      case EQTYPE_LARGEOP: eq_size_large_symbol(n); break;
      case EQTYPE_INTEGRAL: eq_size_integral(n); break;
      case EQTYPE_MATHSTRUCT: eq_size_mathstruct(n); break;
      case EQTYPE_VPHANTOM: eq_size_vphantom(n); break;
      case EQTYPE_HPHANTOM: eq_size_hphantom(n); break;
      case EQTYPE_ALIGN: eq_size_align(n); break;
      case EQTYPE_TAB: eq_size_tab(n); break;
      case EQTYPE_SPACE: eq_size_space(n); break;
      case EQTYPE_HFILL: eq_size_hfill(n); break;
      case EQTYPE_MATHSTRUCT_ASCENT: eq_size_mathstruct_ascent(n); break;
      case EQTYPE_MATHSTRUCT_DESCENT: eq_size_mathstruct_descent(n); break;
      case EQTYPE_MATHSTRUCT_H: eq_size_mathstruct_h(n); break;
      default: break;
    }
  }
  n->m_visited = 1;
  ++t_nodes_laid_out;
}

void CEqnLayout::set_recalc_flag(CEq* node, OtherMarks others) {
  bool first = true;
  bool overhang = false;
  CEq* cur = node;
  while (cur != nullptr) {
    CEq* parent = cur->m_parent;
    if (parent == nullptr) {
      mark_recalc(cur);
      return;
    }
    if (parent->m_type != EQTYPE_BOX) {
      mark_recalc(cur);
      cur = parent;
      first = false;
      continue;
    }
    // Every mark below stands at or after the start recorded for this row.
    const bool styled = first || (cur->m_flags & kAdded);
    const bool exact = others == OtherMarks::kUnderMarkedRowsOnly && layout_state::clean(parent);
    // Automatic math style may restyle letters before the node: it returns
    // the first it restyled, a letter, and restyles none before it.
    CEq* s = cur;
    if (styled) {
      s = doc.eq_check_math_style(parent, cur);
      if (s == nullptr) s = cur;
    }
    // Scripts measure the node they attach to: they are laid out again with
    // it, and so are the left scripts of the first letter restyled (the
    // node's own stand after that letter).
    mark_attached_scripts(cur, false);
    CEq* const left = mark_attached_scripts(cur, true);
    if (s != cur) {
      if (CEq* restyledLeft = mark_attached_scripts(s, true)) s = restyledLeft;
    } else if (left != nullptr) {
      s = left;
    }
    // Fills before the start stretch with the row; a letter whose ink reaches
    // into the changed node is measured again and redrawn.
    CEq* start = s;
    CEq* p = s->m_prev;
    while (p != nullptr && p->m_type == EQTYPE_HFILL) {
      p->m_flags &= ~kDrawn;
      s = p;
      p = p->m_prev;
    }
    start = s;
    if (p != nullptr) {
      if (p->m_type == EQTYPE_CHAR && overhangs(p)) {
        // Its size does not depend on what follows it: it is drawn anew only.
        p->m_flags &= ~kDrawn;
        overhang = true;
        s = p;
      }
      start = s;
      if (!layout_state::clean(p)) {
        p->m_flags &= ~kDrawn;
        start = p;
        // Its left scripts measure it.
        if (CEq* pLeft = mark_attached_scripts(p, true)) start = pLeft;
      }
    }
    CEq* q = cur->m_next;
    // Two sizes depend on the node before: a width strut sets the width of
    // the character after it, and a negative space has width only after
    // another node. Such a neighbour is measured again.
    if (q != nullptr && ((q->m_type == EQTYPE_CHAR && (cur->m_type == EQTYPE_MATHSTRUCT_H || widened(q))) ||
                         negative_space(q)))
      mark_recalc(q);
    for (; q != nullptr && q->m_type == EQTYPE_HFILL; q = q->m_next) mark_recalc(q);
    for (; q != nullptr && !(q->m_flags & kCalced); q = q->m_next) {
    }
    if (q != nullptr && q->m_type == EQTYPE_CHAR && (overhang || q->m_char_info.m_lsb < 0)) q->m_flags &= ~kDrawn;
    // Two changes in one row before a pass: the row is laid out again from
    // the earlier of the two.
    CEq* old = parent->m_relayout_start;
    if (old != nullptr && (parent->m_flags & kRecalc) && old->m_parent == parent && before(old, start)) {
      parent->m_relayout_start_exact = false;
      parent->m_relayout_inside = nullptr;
    } else {
      parent->m_relayout_start = start;
      parent->m_relayout_start_exact = exact;
      // An ancestor of the change, there before it: the row's children stay.
      const bool inside = exact && !first && !(cur->m_flags & kAdded);
      parent->m_relayout_inside = inside ? cur : nullptr;
    }
    mark_recalc(cur);
    cur = parent;
    first = false;
  }
}

namespace {

thread_local long t_nodes_settled = 0;

}  // namespace

void CEqnLayout::settle(CEq* n) {
  if (n == nullptr) return;
  ++t_nodes_settled;
  n->m_flags = (n->m_flags & ~(kRecalc | kAdded)) | kCalced;
  // A box's own placement settled what it holds (fix_row): a box is marked
  // only until what holds it has placed it, and is not looked through.
  if (n->m_type == EQTYPE_BOX) return;
  for (CEq* c = n->m_child; c != nullptr; c = c->m_next)
    if (!layout_state::clean(c)) settle(c);
  if (is_phantom(n) && n->m_phantom_box != nullptr && !layout_state::clean(n->m_phantom_box)) settle(n->m_phantom_box);
}

long CEqnLayout::nodes_settled() { return t_nodes_settled; }

long CEqnLayout::nodes_laid_out() { return t_nodes_laid_out; }

void CEqnLayout::fix_frame(CEq* n) {
  if (n == nullptr || n->m_child == nullptr) return;
  SInt32 right = 0, bottom = 0;
  for (CEq* c = n->m_child; c != nullptr; c = c->m_next) {
    right = std::max(right, c->m_bounds.right);
    bottom = std::max(bottom, c->m_bounds.bottom);
  }
  HRect b{0, 0, right, bottom};
  if (n->m_type == EQTYPE_TEMPLATE && n->m_subtype == EQTEMP_MATRIX) {
    if (const CEqMatrixRecord* matrix = n->FindMatrixInfo()) {
      for (SInt32 i = 0; i < CEqMatrixRecord::kMaxRules; ++i) {
        if (const CEq* row = matrix->HRule(i)->rule()) {
          b.left = std::min(b.left, row->m_bounds.left);
          b.right = std::max(b.right, row->m_bounds.right);
        }
        if (const CEq* column = matrix->VRule(i)->rule()) {
          b.top = std::min(b.top, column->m_bounds.top);
          b.bottom = std::max(b.bottom, column->m_bounds.bottom);
        }
      }
    }
  }
  n->m_bounds = b;
}

void CEqnLayout::fix_rect(CEq* n) {
  if (n == nullptr || n->m_child == nullptr) return;
  HRect f;
  bool any = false;
  for (CEq* c = n->m_child; c != nullptr; c = c->m_next) {
    HRect r{c->m_bounds.left, c->m_frame.top + c->m_bounds.top, c->m_bounds.right,
            c->m_frame.bottom + c->m_bounds.top};
    if (c->m_type == EQTYPE_BOX && c->m_child == nullptr) r = c->m_bounds;
    if (!any) {
      f = r;
      any = true;
    } else {
      f.left = std::min(f.left, r.left);
      f.top = std::min(f.top, r.top);
      f.right = std::max(f.right, r.right);
      f.bottom = std::max(f.bottom, r.bottom);
    }
  }
  set_frame(n, f);
}

void CEqnLayout::set_frame(CEq* n, const HRect& frame) {
  n->m_frame = frame;
  if (n->m_type != EQTYPE_BOX || n->m_size < EQSIZE_FULL || n->m_size > EQSIZE_SUBSUBSCRIPT || n->m_baseline <= 0)
    return;
  if (!(n->m_flags & (EQFLAG_MIN_ASCENT | EQFLAG_MIN_DESCENT))) return;  // no minimum to measure
  const EqLayoutSize fs = doc.eq_get_layout_size(n);
  const float a = doc.eq_get_view_value(doc.spacing(Sp::kMinBoxAscent), fs);
  const float d = doc.eq_get_view_value(doc.spacing(Sp::kMinBoxDescent), fs);
  const SInt32 base = n->m_baseline;
  if ((n->m_flags & EQFLAG_MIN_ASCENT) && a > 0 && a > float(base - n->m_frame.top))
    n->m_frame.top = SInt32(float(base) - a);
  if ((n->m_flags & EQFLAG_MIN_DESCENT) && d > 0 && d > float(n->m_frame.bottom - base))
    n->m_frame.bottom = SInt32(float(base) + d);
}
