// Reading the content section: one reader per object command. The text is
// untrusted: every code, kind, count and index is checked against the model's
// ranges, nesting is bounded, and an object that fails yields no node, with
// everything made for it freed, while reading goes on after it. Objects that
// nest parse their lists and parameter groups in helpers kept out of line
// ([[gnu::noinline]]), so a level of nesting costs the stack only what stays
// live while the next level is read.
#include "model/kvf/ContentReader.h"

#include <algorithm>
#include <cstring>

#include "foundation/memory.h"
#include "model/EqBuilders.h"
#include "model/EqServices.h"
#include "model/EqTree.h"
#include "model/kvf/ContentKinds.h"
#include "model/kvf/ContentObjects.h"

namespace {

// One more level of objects for the lifetime of the object; ok() is false
// past the limit.
class Nesting {
 public:
  explicit Nesting(CKvfReader& reader) : m_reader(reader), m_ok(reader.enter_level()) {}
  ~Nesting() {
    if (m_ok) m_reader.leave_level();
  }
  Nesting(const Nesting&) = delete;
  Nesting& operator=(const Nesting&) = delete;
  bool ok() const { return m_ok; }

 private:
  CKvfReader& m_reader;
  bool m_ok;
};

// Frees a chain of nodes (linked by m_next) unless it was released.
class Chain {
 public:
  Chain() = default;
  explicit Chain(CEq* head) : m_head(head) {}
  ~Chain() { dispose(); }
  Chain(const Chain&) = delete;
  Chain& operator=(const Chain&) = delete;
  CEq* get() const { return m_head; }
  CEq* release() {
    CEq* h = m_head;
    m_head = m_last = nullptr;
    return h;
  }
  // Appends a node or a chain at the end.
  void add(CEq* list) {
    if (list == nullptr) return;
    link(list);
    m_last = list;
  }
  // Appends a chain whose last node the caller knows (a single node is its
  // own): the chain is not walked again to find the end.
  void add(CEq* list, CEq* list_last) {
    link(list);
    m_last = list_last;
  }
  CEq* last() {
    if (m_last == nullptr) m_last = m_head;
    while (m_last != nullptr && m_last->m_next != nullptr) m_last = m_last->m_next;
    return m_last;
  }
  void dispose() {
    for (CEq* n = m_head; n != nullptr;) {
      CEq* next = n->m_next;
      n->m_next = n->m_prev = nullptr;
      n->m_parent = nullptr;
      eq_dispose_all(n);
      n = next;
    }
    m_head = m_last = nullptr;
  }

 private:
  void link(CEq* list) {
    if (m_head == nullptr) {
      m_head = list;
    } else {
      CEq* tail = last();
      tail->m_next = list;
      list->m_prev = tail;
    }
  }

  CEq* m_head = nullptr;
  CEq* m_last = nullptr;
};

// The children of one parent as they are read. Each node added gets its
// parent and its place in the parent's array at once, while it is fresh in
// the cache: handing them over then walks no chain again. Frees what it
// holds unless handed over or released.
class Children {
 public:
  Children(CKvfReader& r, CEq* parent) : m_doc(r.doc()), m_stack(r.child_stack()), m_base(m_stack.size()), m_parent(parent) {}
  ~Children() { m_stack.resize(m_base); }
  Children(const Children&) = delete;
  Children& operator=(const Children&) = delete;
  bool empty() const { return m_nodes.get() == nullptr; }
  // Appends a node or a chain at the end, walking it once.
  void add(CEq* list) {
    if (list == nullptr) return;
    CEq* n = list;
    for (;; n = n->m_next) {
      n->m_parent = m_parent;
      m_stack.push_back(n);
      if (n->m_next == nullptr) break;
    }
    m_nodes.add(list, n);
  }
  // Makes the children the parent's own, listed in its array.
  void hand_over() {
    m_parent->m_child = m_nodes.release();
    m_doc.eq_set_array(m_parent, m_stack.data() + m_base, UInt32(m_stack.size() - m_base));
  }
  // Gives the children to the caller as a chain (for a null parent).
  CEq* release() { return m_nodes.release(); }
  // The last child read so far; null before the first.
  CEq* last() { return m_nodes.last(); }

 private:
  CEqn& m_doc;
  std::vector<CEq*>& m_stack;
  const size_t m_base;
  CEq* const m_parent;
  Chain m_nodes;
};

// ---- Attribute lists ----

// Nested nudges add up on the way to the screen, so each stays within a
// distance no equation needs.
SInt32 clamp_nudge(long long v) { return SInt32(std::clamp<long long>(v, -kKvfMaxNudge, kKvfMaxNudge)); }

// Face bits from the written sum (1 is the plain face).
SInt16 read_face(SInt32 v) {
  SInt16 face = 0;
  for (int bit = 0; bit < 5; ++bit)
    if (v & (2 << bit)) face |= SInt16(1 << bit);
  if (v & 64) face |= 0x80;
  return face;
}

// What the parameters of an attribute list give an object that takes the
// bits of mask.
KvfAttributes read_attributes(CKvfReader& r, const KvfParams& p, UInt32 mask) {
  KvfAttributes a;
  long long l = 0;
  SInt32 v = 0;
  if (p.get_long(0, l)) a.nudge_x = clamp_nudge(l);
  if (p.get_long(1, l)) a.nudge_y = clamp_nudge(l);
  if (a.nudge_x != 0 || a.nudge_y != 0) r.note_nudge();
  if ((mask & EQFLAG_SIZE) && p.get_int(2, v) && v >= 0 && v < kSizeClassCount) a.size = v, a.flags |= EQFLAG_SIZE;
  if ((mask & EQFLAG_STYLE) && p.get_int(3, v) && v >= 0 && v <= EQSTYLE_MONOSPACE)
    a.style = v, a.flags |= EQFLAG_STYLE;
  if ((mask & EQFLAG_PART) && p.get_int(4, v) && v >= 0 && v < kSpacingClassCount)
    a.part = v, a.flags |= EQFLAG_PART;
  if ((mask & EQFLAG_FONT) && p.get_int(5, v)) {
    a.font = v;
    a.flags |= EQFLAG_FONT;
    a.font_name = r.font_name(v);
  }
  float f = 0;
  if ((mask & EQFLAG_FONT_SIZE) && p.get_float(6, f)) a.font_size = std::min(f, kLargestFontSize), a.flags |= EQFLAG_FONT_SIZE;
  if ((mask & EQFLAG_FACE) && p.get_int(7, v)) a.face = read_face(v), a.flags |= EQFLAG_FACE;
  if ((mask & EQFLAG_COLOR) && p.get_long(8, l)) a.color = r.mapped_color(l), a.flags |= EQFLAG_COLOR;
  // The box bits are written for boxes only: a run's mask names the underline
  // bits (they keep the automatic style off), but its list never carries them.
  constexpr UInt32 kBoxBits = EQFLAG_MIN_ASCENT | EQFLAG_MIN_DESCENT | EQFLAG_UNDERLINE4 | EQFLAG_UNDERLINE8;
  if ((mask & kBoxBits) == kBoxBits && p.get_long(9, l)) {
    if ((l & 3) == 1 || (l & 3) == 3) a.flags |= EQFLAG_MIN_ASCENT;
    if ((l & 3) == 2 || (l & 3) == 3) a.flags |= EQFLAG_MIN_DESCENT;
    if ((l & 12) == 4) a.flags |= EQFLAG_UNDERLINE4;
    if ((l & 12) == 8) a.flags |= EQFLAG_UNDERLINE8;
    a.flags &= mask | ~UInt32(0x3C0000);
  }
  if ((mask & EQFLAG_BACK_COLOR) && p.get_long(10, l) && l != 0)
    a.color2 = r.mapped_color(l), a.flags |= EQFLAG_BACK_COLOR;
  return a;
}

// The list at the cursor, which "[" begins, into a.
[[gnu::noinline]] bool read_attribute_list(CKvfReader& r, KvfAttributes& a, UInt32 mask) {
  KvfCursor& c = r.cursor();
  KvfLastList& last = r.last_list();
  if (last.known && last.mask == mask && c.skip_same_group('[', last.body, ']')) {
    a = last.attributes;
    return true;
  }
  KvfParams p;
  if (!c.get_params('[', ']', p)) return false;
  a = read_attributes(r, p, mask);
  if (p.in_place()) last = {true, p.in_place_body(), mask, a};
  return true;
}

// The list at the cursor when "[" stands there into a, made fresh by the
// caller; false for a list that cannot be read. A list of the same bytes as
// the last plain one, read for the same mask, is taken from it. Most objects
// have no list: that is answered inline.
bool eq_load_attribute(CKvfReader& r, KvfAttributes& a, UInt32 mask) {
  return r.cursor().peek() != '[' || read_attribute_list(r, a, mask);
}

void apply_nudge_size(CEq* n, const KvfAttributes& a, EQSIZE size) {
  n->m_nudge = {a.nudge_x, a.nudge_y};
  n->m_size = (a.flags & EQFLAG_SIZE) ? EQSIZE(a.size) : size;
}

void apply_point_size(CEq* n, const KvfAttributes& a) {
  if ((a.flags & EQFLAG_FONT_SIZE) && a.font_size > 0) n->m_char_info.m_size = a.font_size;
}

// Size, face (bits 0 and 7 only), font size above 0, colour: signs and
// stretchy symbols.
void apply_sign(CEq* n, const KvfAttributes& a, EQSIZE size, bool second_color) {
  apply_nudge_size(n, a, size);
  UInt32 bits = a.flags;
  if (bits & EQFLAG_FACE) {
    const SInt16 face = SInt16(a.face & 0x81);
    if (face == 0)
      bits &= ~UInt32(EQFLAG_FACE);
    else
      n->m_char_info.m_face = face;
  }
  apply_point_size(n, a);
  if (bits & EQFLAG_COLOR) n->m_color = a.color;
  if (second_color && (bits & EQFLAG_BACK_COLOR)) n->m_back_color = a.color2;
  n->m_flags |= bits;
}

// ---- Helpers on the cursor ----

// The next command at the cursor (after white space), consumed; false when
// none stands there.
bool next_command(KvfCursor& c, std::string_view& name) {
  if (c.skip_control_char() < 0) return false;
  return c.get_command(name);
}

// A command name against a name of one or two letters, compared byte by
// byte in registers: no call (every object of a box asks it), and nothing
// that takes stack slots of its own in the frames of the nesting readers.
template <size_t N>
bool is(std::string_view name, const char (&text)[N]) {
  static_assert(N == 2 || N == 3, "a name of one or two letters");
  return name.size() == N - 1 && name[0] == text[0] && (N == 2 || name[N - 2] == text[N - 2]);
}

// The symbol index of a symbol number; false outside 0-715.
bool symbol_index(SInt32 code, SInt32& index) {
  if (code < 0 || code >= SInt32(kEqSymbolCount)) return false;
  index = CEqn::m_EqSymbolIndexTbl[code];
  return true;
}

// A "\\LS" line spacing, after its command, into box (passed over for none).
[[gnu::noinline]] void read_line_spacing(KvfCursor& c, CEq* box) {
  KvfParams p;
  SInt32 which = 0, unit = 0;
  float value = 0;
  if (c.get_params('(', ')', p) && box != nullptr && p.count() >= 3 && p.get_int(0, which) && p.get_int(1, unit) &&
      p.get_float(2, value) && (which == 1 || which == 2) && unit >= 0 && unit < 128)
    box->SetLineSpacing(which, HUnit(char(unit), value));
}

// Reads the body "{...}" of a box at the cursor into box. With no box, the
// objects come back through loose as a chain of their own: the box around an
// accent's run is not kept, so it is not made.
bool read_box_body(CKvfReader& r, CEq* box, EQSIZE size, CEq** loose = nullptr) {
  KvfCursor& c = r.cursor();
  long start = 0, length = 0;
  if (c.peek() != '{') return false;
  if (!c.get_body_range('{', '}', start, length)) return false;
  KvfNarrow body(c, start, length);
  Children children(r, box);
  // The objects of a box not kept (an accent's) continue the box around it.
  CEq* const before = box != nullptr ? nullptr : r.preceding();
  // What the row knows of the word at its end, asked of each object as it
  // comes: the walk back covers only what the object brought.
  CEqWordCase word = box != nullptr ? CEqWordCase() : r.preceding_word();
  while (c.skip_control_char() >= 0) {
    const long at = c.pos();
    r.set_preceding(children.empty() ? before : children.last(), word);
    std::string_view name;
    if (!c.get_command(name)) {
      children.add(r.eq_load_objects(size));
    } else if (is(name, "LS")) {
      read_line_spacing(c, box);
      continue;
    } else {
      children.add(r.eq_load_command(name, size));
    }
    if (!children.empty()) word.starts_upper(children.last());
    if (c.pos() == at) c.skip_byte();  // never stand still
  }
  if (box != nullptr)
    children.hand_over();
  else
    *loose = children.release();
  return true;
}

}  // namespace

// ---- Boxes ----

CEq* eq_load_box(CKvfReader& r, EQBOX kind, EQSIZE size) {
  Nesting level(r);
  KvfAttributes a;
  const bool listed = eq_load_attribute(r, a, kKvfBoxMask);
  Chain box(r.charge(eq_create_node(kind)));
  if (!level.ok() || !listed) {
    r.cursor().skip_unsupport_command();
    return nullptr;
  }
  CEq* b = box.get();
  apply_nudge_size(b, a, size);
  apply_point_size(b, a);
  if (a.flags & EQFLAG_COLOR) b->m_color = a.color;
  if (a.flags & EQFLAG_BACK_COLOR) b->m_back_color = a.color2;
  if (r.version() > 310) b->m_flags &= ~UInt32(EQFLAG_MIN_ASCENT | EQFLAG_MIN_DESCENT);
  b->m_flags |= a.flags & kKvfBoxMask;
  if (!read_box_body(r, b, b->m_size)) return nullptr;
  return box.release();
}

namespace {

// The list and the alignments of a multibox or a matrix column at the
// cursor; false (the object skipped) when they cannot be read.
[[gnu::noinline]] bool read_lines_head(CKvfReader& r, bool row, KvfAttributes& a, SInt32& h, SInt32& v) {
  KvfCursor& c = r.cursor();
  KvfParams p;
  if (!eq_load_attribute(r, a, row ? kKvfRowBoxMask : kKvfFrameReadMask) || !c.get_params('(', ')', p) ||
      (!row && p.count() < 2)) {
    c.skip_unsupport_command();
    return false;
  }
  SInt32 first = row ? 0 : 3, second = row ? 1 : 0;
  p.get_int(0, first);
  p.get_int(1, second);
  h = row ? second : first;
  v = row ? first : second;
  return true;
}

// A multibox or a matrix column: alignments from the list, then boxes and
// multiboxes only.
[[gnu::noinline]] CEq* load_lines(CKvfReader& r, EQSIZE size, bool row) {
  Nesting level(r);
  KvfCursor& c = r.cursor();
  if (!level.ok()) {
    c.skip_unsupport_command();
    return nullptr;
  }
  KvfAttributes a;
  SInt32 h = 0, v = 0;
  if (!read_lines_head(r, row, a, h, v)) return nullptr;
  Chain lines(r.charge(eq_create_node(EQALIGN_H(h), EQALIGN_V(v))));
  CEq* m = lines.get();
  if (row) m->m_type = EQTYPE_ROWBOX;
  apply_nudge_size(m, a, size);
  apply_point_size(m, a);
  m->m_flags |= a.flags & (row ? kKvfRowBoxMask : kKvfFrameMask);
  if (a.flags & EQFLAG_COLOR) m->m_color = a.color;
  if (row && (a.flags & EQFLAG_BACK_COLOR)) m->m_back_color = a.color2;
  long start = 0, length = 0;
  if (c.peek() != '{') return nullptr;
  if (!c.get_body_range('{', '}', start, length) || length == 0) return nullptr;
  KvfNarrow body(c, start, length);
  Children children(r, m);
  bool first_object = true;
  while (!c.at_end()) {
    if (!first_object && c.skip_control_char() < 0) break;
    first_object = false;
    std::string_view name;
    if (c.peek() != '\\' || !c.get_command(name)) return nullptr;
    CEq* line = nullptr;
    if (is(name, "B"))
      line = eq_load_box(r, EQBOX_FULL, m->m_size);
    else if (is(name, "M"))
      line = load_lines(r, m->m_size, false);
    else
      return nullptr;
    if (line == nullptr) break;
    children.add(line);
  }
  // Lines that end early keep what was read, but a multibox needs a line.
  if (children.empty()) return nullptr;
  children.hand_over();
  return lines.release();
}

}  // namespace

CEq* eq_load_multibox(CKvfReader& r, EQSIZE size) { return load_lines(r, size, false); }
CEq* eq_load_rowbox(CKvfReader& r, EQSIZE size) { return load_lines(r, size, true); }

// ---- Stretchy symbols, signs ----

CEq* eq_load_variable(CKvfReader& r, EQSIZE size) {
  KvfCursor& c = r.cursor();
  KvfAttributes a;
  KvfParams p;
  SInt32 kind = -1;
  if (!eq_load_attribute(r, a, kKvfVariableMask) || !c.get_params('(', ')', p) || !p.get_int(0, kind) || kind < 0 ||
      kind >= kKvfVariableKindCount)
    return nullptr;
  SInt32 value = 0, style = 0, lines = 0;
  if (kvf_variable_has_value(kind) || kind == kKvfFrameKind) {
    if (p.count() < 2) return nullptr;
    if (kind == kKvfFrameKind) {
      if (!p.blank(1)) p.get_int(1, style);
      if (p.count() >= 3 && !p.blank(2)) p.get_int(2, lines);
    } else {
      value = 1;
      if (!p.blank(1) && !p.get_int(1, value)) value = 1;
      if (value < 1 || value > kKvfMaxIntegralSigns) return nullptr;
    }
  }
  CEq* n = r.charge(eq_create_node(EQVARIABLE(kind), SInt16(0)));
  n->m_value = value;
  n->SetParamLong(0, style);
  n->SetParamLong(1, lines);
  apply_sign(n, a, size, true);
  return n;
}

namespace {

// "\L" and "\VS": a symbol number mapped to its index.
CEq* load_symbol_sign(CKvfReader& r, EQSIZE size, EQTYPE type) {
  KvfAttributes a;
  KvfParams p;
  SInt32 code = -1, index = 0;
  if (!eq_load_attribute(r, a, kKvfSignMask) || !r.cursor().get_params('(', ')', p) ||
      p.count() < (type == EQTYPE_LARGEOP ? 2 : 1) || !p.get_int(0, code) || !symbol_index(code, index))
    return nullptr;
  SInt32 count = 1;
  if (type == EQTYPE_LARGEOP && !p.blank(1) && !p.get_int(1, count)) count = 1;
  if (count < 1 || count > kKvfMaxIntegralSigns) return nullptr;
  CEq* n = r.charge(eq_create_node());
  n->m_type = type;
  if (type == EQTYPE_LARGEOP) {
    n->m_subtype = index;
    n->SetParamLong(0, count);
  } else {
    n->m_value = index;
  }
  apply_sign(n, a, size, false);
  return n;
}

}  // namespace

CEq* eq_load_largeop(CKvfReader& r, EQSIZE size) { return load_symbol_sign(r, size, EQTYPE_LARGEOP); }
CEq* eq_load_variable_symbol(CKvfReader& r, EQSIZE size) { return load_symbol_sign(r, size, EQTYPE_WIDE_SYMBOL); }

CEq* eq_load_integral(CKvfReader& r, EQSIZE size) {
  KvfAttributes a;
  KvfParams p;
  SInt32 kind = -1, count = 1;
  if (!eq_load_attribute(r, a, kKvfSignMask) || !r.cursor().get_params('(', ')', p) || !p.get_int(0, kind) ||
      kind < EQINTEGRAL_PLAIN || kind > EQINTEGRAL_CONTOUR_COUNTERCLOCKWISE)
    return nullptr;
  if (!p.blank(1) && !p.get_int(1, count)) count = 1;
  // Signs are drawn side by side: a count no document holds would stall layout.
  if (count < 1 || count > kKvfMaxIntegralSigns) return nullptr;
  CEq* n = r.charge(eq_create_node(EQINTEGRAL(kind), int(count)));
  apply_sign(n, a, size, false);
  return n;
}

// ---- Accents ----

namespace {

void attach_accent(CEq* character, CEq* accent, SInt32 position) {
  switch (position) {
    case EQACCENT_THROUGH: eq_set_through_accent(character, accent); break;
    case EQACCENT_RIGHT: eq_set_right_accent(character, accent); break;
    case EQACCENT_LEFT: eq_set_left_accent(character, accent); break;
    default: eq_set_upper_accent(character, accent); break;
  }
}

}  // namespace

CEq* eq_load_accent(CKvfReader& r, EQSIZE size) {
  KvfAttributes a;
  KvfParams p;
  SInt32 position = 0, kind = 0;
  if (!eq_load_attribute(r, a, kKvfSignMask) || !r.cursor().get_params('(', ')', p) || p.count() < 2 ||
      !p.get_int(0, position) || !p.get_int(1, kind))
    return nullptr;
  if (kind < 0 || kind >= kAccentKindCount) {
    r.note_loss("an accent of unknown kind " + std::to_string(kind) + ", with what it stands on");
    return nullptr;
  }
  const KvfLoadTables& t = r.tables();
  if (position == EQACCENT_LOWER && r.version() == 100 && t.space_tbl[57].value() == 0)
    position = EQACCENT_THROUGH;
  if (position != EQACCENT_THROUGH && position != EQACCENT_RIGHT && position != EQACCENT_LEFT)
    position = EQACCENT_UPPER;
  CEq* n = r.charge(eq_create_node(EQACCENT(position), ACCENT(kind)));
  apply_nudge_size(n, a, size);
  if (a.flags & EQFLAG_FACE) n->m_char_info.m_face = a.face;
  apply_point_size(n, a);
  if (a.flags & EQFLAG_COLOR) n->m_color = a.color;
  n->m_flags |= a.flags;
  return n;
}

CEq* eq_load_accent_width_char(CKvfReader& r, EQSIZE size) {
  Nesting level(r);
  KvfCursor& c = r.cursor();
  Chain accent(eq_load_accent(r, size));
  if (accent.get() == nullptr || !level.ok() || c.skip_control_char() < 0 || c.peek() != '{') {
    c.skip_unsupport_command();
    return nullptr;
  }
  r.charge_unkept();  // the run's box
  CEq* chain = nullptr;
  if (!read_box_body(r, nullptr, size, &chain) || chain == nullptr) return nullptr;
  Chain owned(chain);
  // Accents sit on characters; the writer wraps them around nothing else.
  if (chain->m_type != EQTYPE_CHAR) return nullptr;
  const SInt32 position = accent.get()->m_subtype;
  attach_accent(chain, accent.release(), position);
  return owned.release();
}

// ---- Character runs ----

namespace {

enum class RunType { kBytes, kWords, kUnicode, kSymbols };

bool size_allows(SInt32 z, SInt16 s) {
  if (z == 1) return (s & kAutoStyleAtSize1) != 0;
  if (z == 2) return (s & kAutoStyleAtSize2) != 0;
  if (z == 3) return (s & kAutoStyleAtSize3) != 0;
  return true;
}

bool is_alpha(SInt32 c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The style a "\C" node takes when its list gives none; with
// capitals_upright (the text's "\NOUCVAR"), a word that begins with a capital
// is no variable.
void automatic_style(CEq* n, SInt32 byte, long function, SInt16 s, bool capitals_upright, CEqWordCase& word) {
  const bool allows = size_allows(n->m_size, s);
  const SInt32 code = n->m_value;
  if ((s & kAutoStyleFunctions) && function >= 0) {
    n->m_style = allows ? EQSTYLE_FUNCTION : EQSTYLE_MATH;
    n->SetFunctionIndex(SInt32(function));
  } else if ((s & kAutoStyleNumbers) && byte >= '0' && byte <= '9') {
    n->m_style = allows ? EQSTYLE_NUMBER : EQSTYLE_MATH;
  } else if (byte == '+' || byte == '<' || byte == '=' || byte == '>') {
    n->m_style = EQSTYLE_OPERATOR;
  } else if (n->m_subtype == EQCHAR_ONEBYTE &&
             (code == 45 || code == 208 || code == 209 || code == 301 || code == 464 || code == 465)) {
    n->m_style = EQSTYLE_TEXT;
  } else if ((s & kAutoStyleVariables) && is_alpha(byte)) {
    if (!allows)
      n->m_style = EQSTYLE_MATH;
    else if (!capitals_upright)
      n->m_style = EQSTYLE_VARIABLE;
    else
      // The word this letter belongs to, found from the letter itself (it is
      // already linked after the run's earlier nodes): looking from a
      // preceding digit or sign would miss a capital that starts a word.
      n->m_style = word.starts_upper(n) ? EQSTYLE_MATH : EQSTYLE_VARIABLE;
  } else {
    n->m_style = EQSTYLE_MATH;
  }
}

// The list's attributes on one node of a run.
void apply_run(CEq* n, const KvfAttributes& a, EQSIZE size, RunType type) {
  apply_nudge_size(n, a, size);
  if (a.flags & EQFLAG_STYLE) n->m_style = EQSTYLE(a.style);
  if (a.flags & EQFLAG_PART) n->m_part = UInt16(a.part);
  if (a.flags & EQFLAG_FONT) {
    if (a.font_name != nullptr) n->m_char_info.m_name = *a.font_name;
    if (type != RunType::kWords) n->m_style = EQSTYLE_MATH;
  }
  if (a.flags & EQFLAG_FACE) n->m_char_info.m_face = a.face;
  apply_point_size(n, a);
  if (a.flags & EQFLAG_COLOR) n->m_color = a.color;
  n->m_flags |= a.flags;
}

// One reader a kind of run, so that each character's steps are only its kind's.
template <RunType type>
CEq* load_run(CKvfReader& r, EQSIZE size) {
  KvfAttributes a;
  KvfParams p;
  if (!eq_load_attribute(r, a, type == RunType::kSymbols ? kKvfSymbolRunMask : kKvfRunMask) ||
      !r.cursor().get_params('(', ')', p))
    return nullptr;
  const SInt16 settings = r.auto_style();
  const bool capitals_upright = r.tables().noUCVarForWord != 0;
  const EQSIZE z = (a.flags & EQFLAG_SIZE) ? EQSIZE(a.size) : size;
  Chain run;
  // Its own copy: a run refused takes its nodes away, and the row's record
  // must not name them.
  CEqWordCase word = r.preceding_word();
  // A character of a byte, word or Unicode run: add gives it its style.
  const auto character = [&r](EQCHAR kind, UInt16 code) {
    return r.charge(eq_create_node_char(kind, code, EQSTYLE_MATH));
  };
  // Most runs carry no list: their characters take the size alone.
  const bool listed = a.flags != 0 || a.nudge_x != 0 || a.nudge_y != 0;
  const auto add = [&](CEq* n, SInt32 byte, long function) {
    run.add(n, n);
    // The word of a letter may begin before the run (the writer cuts runs
    // where the style changes, as after a function name): the run's first
    // node looks back across the node read before it while the run is read.
    if (n == run.get()) n->m_prev = r.preceding();
    if (listed)
      apply_run(n, a, size, type);
    else
      n->m_size = size;
    if (type == RunType::kBytes && !(a.flags & EQFLAG_STYLE)) {
      n->m_size = z;
      // A font of its own keeps the plain style apply_run gave it.
      if (!(a.flags & EQFLAG_FONT)) automatic_style(n, byte, function, settings, capitals_upright, word);
    } else if ((type == RunType::kWords || type == RunType::kUnicode) && !(a.flags & EQFLAG_STYLE)) {
      if (!(type == RunType::kUnicode && (a.flags & EQFLAG_FONT))) n->m_style = EQSTYLE_TEXT;
    }
  };
  // A comma of the text is written "\,": a bare one separates parts of the
  // run and is left out.
  if (type == RunType::kBytes && p.count() > 1) r.note_loss("a comma in a run of characters not written as \\,");
  for (SInt32 i = 0; i < p.count(); ++i) {
    const std::string_view text = p.text(i);
    switch (type) {
      case RunType::kBytes: {
        long function = -1, left = 0;
        for (size_t k = 0; k < text.size(); ++k) {
          const SInt32 byte = static_cast<unsigned char>(text[k]);
          if (left == 0) function = -1;
          if (left == 0 && (settings & kAutoStyleFunctions)) {
            long index = 0, length = 0;
            if (CEqn::eq_is_function_str(text.substr(k), index, length) && length > 0) function = index, left = length;
          }
          if (left > 0) --left;
          if (byte >= 1 && byte <= 4) {
            // A two-byte code; a lead byte with nothing after it is a broken run.
            if (k + 1 >= text.size()) return nullptr;
            const UInt16 code = UInt16(byte * 256 + static_cast<unsigned char>(text[++k]));
            add(character(EQCHAR_ONEBYTE, code), byte, function);
          } else if (byte == '=' || byte == '+') {
            add(character(EQCHAR_SYMBOL, UInt16(byte == '=' ? kSymbolEqual : kSymbolPlus)), byte, function);
          } else {
            add(character(EQCHAR_ONEBYTE, UInt16(byte)), byte, function);
          }
        }
        break;
      }
      case RunType::kWords:
        for (size_t k = 0; k + 1 < text.size(); k += 2) {
          const UInt16 code = UInt16(static_cast<unsigned char>(text[k]) * 256 + static_cast<unsigned char>(text[k + 1]));
          add(character(EQCHAR_TWOBYTE, code), 0, -1);
        }
        break;
      case RunType::kUnicode: {
        long long u = 0;
        if (!p.get_long(i, u)) {
          r.note_loss("a character code that is not a number");
          return nullptr;
        }
        UInt8 b = u >= 0 && u <= 0x10FFFF ? Unicode2MacRoman(UInt32(u)) : 0;
        // Control bytes are no text, and 1-4 would read back as a code's high byte.
        if (b < 0x20) {
          r.note_loss("a character the program's text cannot hold (" + std::to_string(u) + "), shown as ?");
          b = '?';
        }
        add(character(EQCHAR_ONEBYTE, UInt16(b)), 0, -1);
        break;
      }
      case RunType::kSymbols: {
        SInt32 code = 0, index = 0;
        if (!p.get_int(i, code)) return nullptr;
        const KvfLoadTables& t = r.tables();
        const SInt32 v = r.version();
        const std::string_view greek(reinterpret_cast<const char*>(t.style_tbl[3].name + 1),
                                     t.style_tbl[3].name[0] < 8 ? 0 : 8);
        if (code == 48 && v < (t.isWinFormat ? 410 : 421) && (greek == "KVa Gree" || greek == "TS Greek"))
          code = 673;
        CEq* n = symbol_index(code, index) ? r.charge(eq_create_node_char(EQCHAR_SYMBOL, UInt16(index)))
                                           : r.charge(eq_create_node_char(EQCHAR_ONEBYTE, UInt16('?')));
        add(n, 0, -1);
        break;
      }
    }
  }
  CEq* head = run.release();
  if (head != nullptr) head->m_prev = nullptr;  // linked where the run is placed
  return head;
}

}  // namespace

CEq* eq_load_char(CKvfReader& r, EQSIZE size) { return load_run<RunType::kBytes>(r, size); }
CEq* eq_load_word(CKvfReader& r, EQSIZE size) { return load_run<RunType::kWords>(r, size); }
CEq* eq_load_unicode(CKvfReader& r, EQSIZE size) { return load_run<RunType::kUnicode>(r, size); }
CEq* eq_load_symbol(CKvfReader& r, EQSIZE size) { return load_run<RunType::kSymbols>(r, size); }

// ---- Spaces, struts, marks, phantoms ----

CEq* eq_load_space(CKvfReader& r, EQSIZE size) {
  KvfAttributes a;
  KvfParams p;
  SInt32 kind = -1;
  if (!eq_load_attribute(r, a, kKvfSizeMask) || !r.cursor().get_params('(', ')', p) || !p.get_int(0, kind) ||
      kind < 0 || kind > 39)
    return nullptr;
  long long width = 0;
  if (kind == 27 && (!p.get_long(1, width) || width < 0 || width > 0x7FFFFFFF)) return nullptr;
  CEq* n = r.charge(eq_create_node_space(char(kind), unsigned(width)));
  n->m_size = (a.flags & EQFLAG_SIZE) ? EQSIZE(a.size) : size;
  n->m_flags |= a.flags & kKvfSizeMask;
  return n;
}

CEq* eq_load_linespace(CKvfReader& r, EQSIZE) {
  // Meaningful only inside a box body, which reads it itself.
  KvfParams p;
  r.cursor().get_params('(', ')', p);
  return nullptr;
}

namespace {

CEq* sized(CKvfReader& r, CEq* n, EQSIZE size) {
  r.charge(n)->m_size = size;
  return n;
}

CEq* typed(CKvfReader& r, EQTYPE type, EQSIZE size) {
  CEq* n = sized(r, eq_create_node(), size);
  n->m_type = type;
  return n;
}

// A phantom's box in the older form: its content straight in braces.
CEq* load_bare_phantom_box(CKvfReader& r, EQSIZE size) {
  Nesting level(r);
  if (!level.ok()) {
    r.cursor().skip_unsupport_command();
    return nullptr;
  }
  Chain b(r.charge(eq_create_node(EQBOX_FULL)));
  b.get()->m_size = size;
  if (r.version() > 310) b.get()->m_flags &= ~UInt32(EQFLAG_MIN_ASCENT | EQFLAG_MIN_DESCENT);
  if (!read_box_body(r, b.get(), size)) return nullptr;
  return b.release();
}

// A phantom and its box are one level of nesting, the box's.
CEq* load_phantom(CKvfReader& r, EQSIZE size, EQTYPE type) {
  KvfCursor& c = r.cursor();
  const long at = c.pos();
  std::string_view name;
  CEq* box = nullptr;
  if (c.get_command(name) && is(name, "B")) {
    box = eq_load_box(r, EQBOX_FULL, size);
  } else {
    c.set_pos(at);
    if (c.peek() != '{') return nullptr;
    box = load_bare_phantom_box(r, size);
  }
  if (box == nullptr) return nullptr;
  Chain owned(box);
  CEq* phantom = typed(r, type, size);
  phantom->m_phantom_box = owned.release();
  box->m_parent = phantom;
  return phantom;
}

}  // namespace

CEq* eq_load_vphantom(CKvfReader& r, EQSIZE size) { return load_phantom(r, size, EQTYPE_VPHANTOM); }
CEq* eq_load_hphantom(CKvfReader& r, EQSIZE size) { return load_phantom(r, size, EQTYPE_HPHANTOM); }
CEq* eq_load_mathstrut(CKvfReader& r, EQSIZE size) { return sized(r, eq_make_mathstruct(), size); }
CEq* eq_load_mathstrut_a(CKvfReader& r, EQSIZE size) { return sized(r, eq_make_mathstruct_ascent(), size); }
CEq* eq_load_mathstrut_d(CKvfReader& r, EQSIZE size) { return sized(r, eq_make_mathstruct_descent(), size); }
CEq* eq_load_hfill(CKvfReader& r, EQSIZE size) { return typed(r, EQTYPE_HFILL, size); }
CEq* eq_load_tab(CKvfReader& r, EQSIZE size) { return typed(r, EQTYPE_TAB, size); }

CEq* eq_load_align(CKvfReader& r, EQSIZE size) {
  CEq* n = sized(r, eq_make_align(), size);
  n->m_subtype = 0;
  return n;
}

CEq* eq_load_mathstrut_h(CKvfReader& r, EQSIZE size) {
  KvfParams p;
  if (!r.cursor().get_params('(', ')', p)) return nullptr;
  CEq* n = sized(r, eq_make_mathstruct_horizontal(MATH_STRUCT_H_EM), size);
  SInt32 kind = 0;
  if (p.get_int(0, kind) && kind >= MATH_STRUCT_H_EM && kind <= kKvfLastMathStruct) n->m_value = kind;
  return n;
}

// ---- Templates ----

namespace {

bool slot_takes(SlotRole role, std::string_view name);

// A slot that holds a sign, not a box: nothing nests in it.
[[gnu::noinline]] CEq* load_sign_slot(CKvfReader& r, SlotRole role, std::string_view name, EQSIZE size) {
  switch (role) {
    case SlotRole::kStretchy: return eq_load_variable(r, size);
    case SlotRole::kIntegralSign: return is(name, "I") ? eq_load_integral(r, size) : eq_load_variable(r, size);
    case SlotRole::kLargeOperator: return is(name, "L") ? eq_load_largeop(r, size) : eq_load_variable(r, size);
    case SlotRole::kAccent: return eq_load_accent(r, size);
    case SlotRole::kWideSymbol: return eq_load_variable_symbol(r, size);
    default: return nullptr;
  }
}

// One slot object at the cursor; null when it is missing or fails. matched
// tells whether the command word was one the slot takes.
CEq* load_slot(CKvfReader& r, const TemplateSlot& slot, EQSIZE t, bool& matched) {
  KvfCursor& c = r.cursor();
  std::string_view name;
  matched = false;
  if (!next_command(c, name)) return nullptr;
  matched = slot_takes(slot.read_role, name);
  if (!matched) return nullptr;
  const EQSIZE size = eq_slot_size(slot.read_size, t);
  switch (slot.read_role) {
    case SlotRole::kBody:
    case SlotRole::kLower:
    case SlotRole::kUpper:
    case SlotRole::kOperatorBox:
      return is(name, "B") ? eq_load_box(r, eq_slot_box_kind(slot.read_role), size) : eq_load_multibox(r, size);
    default: return load_sign_slot(r, slot.read_role, name, size);
  }
}

bool slot_takes(SlotRole role, std::string_view name) {
  switch (role) {
    case SlotRole::kBody:
    case SlotRole::kLower:
    case SlotRole::kUpper:
    case SlotRole::kOperatorBox: return is(name, "B") || is(name, "M");
    case SlotRole::kStretchy: return is(name, "V");
    case SlotRole::kIntegralSign: return is(name, "I") || is(name, "V");
    case SlotRole::kLargeOperator: return is(name, "L") || is(name, "V");
    case SlotRole::kAccent: return is(name, "A");
    case SlotRole::kWideSymbol: return is(name, "VS");
  }
  return false;
}

// What reading a part of an object came to.
enum class Verdict { kRead, kNoNode, kSyntaxError };

constexpr std::string_view kTemplateMisfit = "a template whose parts do not fit its kind";
constexpr std::string_view kMatrixMisfit = "a matrix whose parts do not fit its rows and columns";

CEq* refuse(CKvfReader& r, Verdict verdict, std::string_view what = kTemplateMisfit) {
  if (verdict == Verdict::kSyntaxError) {
    r.note_syntax_error();
    r.note_loss(what);
  }
  return nullptr;
}

CEq* syntax_error(CKvfReader& r, std::string_view what = kTemplateMisfit) {
  return refuse(r, Verdict::kSyntaxError, what);
}

// What a template's parameter group says, taken before its body is read.
struct TemplateHead {
  SInt32 kind = -1;
  SInt32 align = 0, option = 0;
  // Matrices.
  SInt32 rows = 0, columns = 0, valign = 0, halign = 0, switches = 0;
};

bool read_template_params(const TemplateKind& kind, const KvfParams& p, SInt32& align, SInt32& option) {
  const SInt32 n = p.count();
  align = 0;
  option = 0;
  switch (kind.kvf_family) {
    case KvfFamily::kFence:
    case KvfFamily::kMidFence:
      if (n < 2) return kind.kvf_family == KvfFamily::kMidFence && n == 1;
      p.get_int(1, align);
      if (n == 3) p.get_int(2, option);
      return true;
    case KvfFamily::kBar:
      if (n >= 2) p.get_int(1, align);
      if (n == 3) p.get_int(2, option);
      return true;
    case KvfFamily::kAligned:
    case KvfFamily::kLargeOp:
      if (n == 2) p.get_int(1, align);
      return true;
    case KvfFamily::kRoot:
      if (n < 2) return false;
      p.get_int(1, align);
      return true;
    case KvfFamily::kScript:
      if (n >= 2) {
        SInt32 v = 0;
        p.get_int(1, v);
        align = SInt8(v & 0xFF);
        if (align == 5) {
          if (n < 3 || p.blank(2)) return false;
          p.get_int(2, option);
        }
      }
      return true;
    case KvfFamily::kPlain:
    case KvfFamily::kMatrix: return true;
  }
  return true;
}

Verdict read_matrix_params(CKvfReader& r, const KvfParams& p, TemplateHead& head) {
  if (p.count() < 5) {
    r.note_loss("a matrix without its rows and columns");
    return Verdict::kNoNode;
  }
  p.get_int(1, head.rows);
  p.get_int(2, head.columns);
  p.get_int(3, head.valign);
  p.get_int(4, head.halign);
  if (p.count() >= 6) {
    if (p.blank(5)) return Verdict::kNoNode;
    if (!p.get_int(5, head.switches)) head.switches = 0;
  }
  // The record holds 32 rows and 32 columns.
  constexpr SInt32 kMost = CEqMatrixRecord::kMaxRules;
  const auto shape = [&head] {
    return "a matrix of " + std::to_string(head.rows) + " x " + std::to_string(head.columns) + " cells (1 to " +
           std::to_string(kMost) + " rows and columns)";
  };
  // The model holds no larger matrix: the text is refused, not opened without it.
  if (head.rows > kMost || head.columns > kMost) r.refuse_text(shape());
  if (head.rows < 1 || head.columns < 1) {
    r.note_loss(shape());
    return Verdict::kSyntaxError;
  }
  return Verdict::kRead;
}

// The list, the parameter group and the body's range of "\T" at the cursor,
// all consumed, and what the group says of the template to build.
[[gnu::noinline]] Verdict read_template_head(CKvfReader& r, KvfAttributes& a, TemplateHead& head, long& start,
                                             long& length) {
  KvfCursor& c = r.cursor();
  KvfParams p;
  if (!eq_load_attribute(r, a, kKvfFrameReadMask) || !c.get_params('(', ')', p)) {
    c.skip_unsupport_command();
    return Verdict::kNoNode;
  }
  const bool body = c.peek() == '{' && c.get_body_range('{', '}', start, length) && length > 0;
  if (!body || !p.get_int(0, head.kind)) return Verdict::kNoNode;
  if (eq_template_kind(head.kind) == nullptr) {
    r.note_loss("a template of unknown kind " + std::to_string(head.kind));
    return Verdict::kNoNode;
  }
  const TemplateKind& kind = *eq_template_kind(head.kind);
  if (kind.kvf_family == KvfFamily::kMatrix) return read_matrix_params(r, p, head);
  return read_template_params(kind, p, head.align, head.option) ? Verdict::kRead : Verdict::kSyntaxError;
}

CEq* load_matrix(CKvfReader& r, const TemplateHead& head, EQSIZE t);

CEq* load_template_kind(CKvfReader& r, const TemplateHead& head, EQSIZE t) {
  const TemplateKind& kind = *eq_template_kind(head.kind);
  if (kind.kvf_family == KvfFamily::kMatrix) return load_matrix(r, head, t);
  Chain temp(r.charge(eq_create_node(EQTEMP(head.kind), false)));
  CEq* node = temp.get();
  node->m_size = t;
  node->SetTemplateAlign(head.align);
  node->SetTemplateOption(SInt16(head.option));
  Children children(r, node);
  for (UInt8 i = 0; i < kind.slot_count; ++i) {
    bool matched = false;
    CEq* child = load_slot(r, kind.slots[i], t, matched);
    if (child == nullptr) return matched ? nullptr : syntax_error(r);
    children.add(child);
  }
  children.hand_over();
  return temp.release();
}

// A rule of matrix m ("\HL" or "\VL", after its command) into its record;
// texts of the versions that swapped the two lists put it into the other.
[[gnu::noinline]] Verdict load_matrix_rule(CKvfReader& r, CEq* m, bool horizontal, bool swapped) {
  KvfParams q;
  if (!r.cursor().get_params('(', ')', q) || q.count() < 4 || q.blank(0) || q.blank(1) || q.blank(2))
    return Verdict::kSyntaxError;
  if (q.blank(3) || (q.count() >= 5 && q.blank(4))) return Verdict::kNoNode;
  SInt32 index = -1, first = 0, last = 0, color = 0;
  q.get_int(1, index);
  q.get_int(2, first);
  q.get_int(3, last);
  if (q.count() >= 5 && !q.get_int(4, color)) color = 0;
  if (index < 0 || index >= CEqMatrixRecord::kMaxRules) return Verdict::kSyntaxError;
  CEq* rule = r.charge(eq_create_node(horizontal ? EQVARIABLE(23) : EQVARIABLE(22), SInt16(0)));
  rule->m_size = m->m_size;
  rule->m_parent = m;
  rule->m_color = color > 0 ? r.mapped_color(color) : 0;
  CEqMatrixRecord* record = m->GetMatrixInfo();
  if (horizontal != swapped)
    record->SetHRule(index, SInt16(first), SInt16(last), rule);
  else
    record->SetVRule(index, SInt16(first), SInt16(last), rule);
  return Verdict::kRead;
}

[[gnu::noinline]] CEq* load_matrix(CKvfReader& r, const TemplateHead& head, EQSIZE t) {
  KvfCursor& c = r.cursor();
  Chain matrix(r.charge(eq_create_node(EQTEMP_MATRIX, false)));
  CEq* m = matrix.get();
  m->m_size = t;
  CEqMatrixRecord* record = m->GetMatrixInfo();
  record->m_rows = SInt16(head.rows);
  record->m_columns = SInt16(head.columns);
  record->m_valign = head.valign;
  record->m_halign = head.halign;
  record->m_second_switch = (head.switches == 1 || head.switches == 3) ? 1 : 0;
  record->m_equal_widths = (head.switches == 2 || head.switches == 3) ? 1 : 0;
  const SInt32 v = r.version();
  const bool swapped = v >= 209 && v < 380;
  Children columns_read(r, m);
  SInt32 count = 0;
  while (true) {
    std::string_view name;
    if (!next_command(c, name)) break;
    if (is(name, "HL") || is(name, "VL")) {
      const Verdict verdict = load_matrix_rule(r, m, is(name, "HL"), swapped);
      if (verdict != Verdict::kRead) return refuse(r, verdict, kMatrixMisfit);
    } else if (is(name, "R")) {
      // More columns than the list gives would overflow the record.
      if (count >= head.columns) return syntax_error(r, kMatrixMisfit);
      CEq* column = eq_load_rowbox(r, t);
      if (column == nullptr) return nullptr;
      columns_read.add(column);
      ++count;
    } else {
      return syntax_error(r, kMatrixMisfit);
    }
  }
  if (count != head.columns) return syntax_error(r, kMatrixMisfit);
  columns_read.hand_over();
  return matrix.release();
}

}  // namespace

CEq* eq_load_template(CKvfReader& r, EQSIZE size) {
  Nesting level(r);
  if (!level.ok()) {
    r.cursor().skip_unsupport_command();
    return nullptr;
  }
  KvfAttributes a;
  TemplateHead head;
  long start = 0, length = 0;
  const Verdict verdict = read_template_head(r, a, head, start, length);
  if (verdict == Verdict::kNoNode) r.note_loss("a template that cannot be read");
  if (verdict != Verdict::kRead) return refuse(r, verdict);
  Chain read;
  {
    KvfNarrow narrow(r.cursor(), start, length);
    read.add(load_template_kind(r, head, size));
  }
  CEq* temp = read.get();
  if (temp == nullptr) return nullptr;
  temp->m_nudge = {a.nudge_x, a.nudge_y};
  if (a.flags & EQFLAG_SIZE) temp->m_size = EQSIZE(a.size);
  apply_point_size(temp, a);
  temp->m_flags |= a.flags & kKvfFrameMask;
  if (a.flags & EQFLAG_COLOR) temp->m_color = a.color;
  return read.release();
}

CEq* kvf_load_root(CKvfReader& r, EQSIZE size) {
  r.begin_content();
  Chain read(r.eq_load_objects(size));
  CEq* root = read.get();
  // A document's root is a box or a multibox; anything else is no equation.
  if (root == nullptr || (root->m_type != EQTYPE_BOX && root->m_type != EQTYPE_MULTIBOX)) return nullptr;
  if (root->m_next != nullptr) return nullptr;  // one object, not a chain of them
  if (root->m_type == EQTYPE_MULTIBOX || root->m_child != nullptr) return read.release();
  Chain box(read.release());
  Chain lines(r.charge(eq_create_node(EQALIGN_H_EQUAL, EQALIGN_V_BASELINE)));
  // Linked both ways, so the multibox owns and lists its one line.
  eq_set_leaf(lines.get(), box.release());
  r.doc().eq_reset_array(lines.get());
  return lines.release();
}
