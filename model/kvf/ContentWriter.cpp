// Writing the content section: one object per node, character runs shared by
// neighbours that look alike, accents wrapped around the run they sit on.
#include <string>

#include "model/CEqn.h"
#include "model/kvf/ContentObjects.h"
#include "model/kvf/KvfTokenizer.h"

void kvf_internal_error() { throw InternalAssertError("a node the KVF writer cannot express"); }

namespace {

// The node after the one just written, or null when that was the stop node.
CEq* after(CEq* last, CEq* stop) { return last == stop ? nullptr : last->m_next; }

void expect_type(const CEq* node, EQTYPE type) {
  if (node == nullptr || node->m_type != type) kvf_internal_error();
}

// The children of node, each as its own object.
void save_children(CKvfWriter& w, std::string& out, const CEq* node) {
  for (CEq* c = node->m_child; c != nullptr;) c = w.eq_save_object(out, c, nullptr);
}

// Face bits as written: 1 plain, else 2 bold, 4 italic, 8 underline, 16
// outline, 32 shadow, 64 for bit 7.
int written_face(SInt16 face) {
  int v = 0;
  for (int bit = 0; bit < 5; ++bit)
    if (face & (1 << bit)) v += 2 << bit;
  if (face & 0x80) v += 64;
  return v == 0 ? 1 : v;
}

// The symbol number of a symbol-table index; a broken tree otherwise.
UInt32 symbol_code(SInt32 index) {
  if (index < 0 || index >= SInt32(kEqSymbolCount)) kvf_internal_error();
  return CEqn::m_EqSymbolTbl[index].id;
}

}  // namespace

bool eq_save_attribute(CKvfWriter& w, std::string& out, const CEq* node, UInt32 mask) {
  if (node == nullptr) kvf_internal_error();
  const UInt32 set = node->m_flags & mask;
  const bool nudged = node->m_nudge.h != 0 || node->m_nudge.v != 0;
  // A box's colour goes with its background; every other node's colour,
  // framed-box templates included (their background is their frame's), is
  // written whenever it is set, so that it reads back.
  const bool coloured =
      node->m_type == EQTYPE_BOX ? node->m_back_color != 0 && node->m_color != 0 : node->m_color != 0;
  if (set == 0 && !nudged && !coloured) return false;
  // The whole group is put together here and appended at once: eleven
  // numbers at most, and the font size in at most 64 bytes.
  char text[16 * 24 + 64];
  char* p = text;
  p = kvf_put(p, '[');
  if (node->m_nudge.h != 0) p = kvf_put(p, long(node->m_nudge.h));
  p = kvf_put(p, ',');
  if (node->m_nudge.v != 0) p = kvf_put(p, long(node->m_nudge.v));
  p = kvf_put(p, ',');
  if (set & EQFLAG_SIZE) p = kvf_put(p, int(node->m_size));
  p = kvf_put(p, ',');
  if (set & EQFLAG_STYLE) p = kvf_put(p, int(node->m_style));
  p = kvf_put(p, ',');
  if (set & EQFLAG_PART) p = kvf_put(p, unsigned(node->m_part));
  p = kvf_put(p, ',');
  if (set & EQFLAG_FONT) p = kvf_put(p, long(w.font_number(node->m_char_info.m_name)));
  p = kvf_put(p, ',');
  if (set & EQFLAG_FONT_SIZE) p += float2str(node->m_char_info.m_size, 4, p, false);
  p = kvf_put(p, ',');
  if (set & EQFLAG_FACE) p = kvf_put(p, written_face(node->m_char_info.m_face));
  p = kvf_put(p, ',');
  // The plain colour chosen by hand (0 with its flag) is written too, or
  // the choice would be lost.
  if (node->m_color != 0 || (set & EQFLAG_COLOR)) p = kvf_put(p, static_cast<unsigned long>(node->m_color));
  p = kvf_put(p, ',');
  const bool second = (mask & EQFLAG_BACK_COLOR) != 0 && node->m_back_color != 0;
  if (node->m_type == EQTYPE_BOX) {
    int bits = 0;
    if (node->m_flags & EQFLAG_MIN_ASCENT) bits += 1;
    if (node->m_flags & EQFLAG_MIN_DESCENT) bits += 2;
    if (node->m_flags & EQFLAG_UNDERLINE4)
      bits += 4;
    else if (node->m_flags & EQFLAG_UNDERLINE8)
      bits += 8;
    if (bits != 0) p = kvf_put(p, bits);
    p = kvf_put(p, ',');
    if (second) p = kvf_put(p, static_cast<unsigned long>(node->m_back_color));
  } else if (second) {
    p = kvf_put(p, ',');
    p = kvf_put(p, static_cast<unsigned long>(node->m_back_color));
  }
  p = kvf_put(p, ']');
  out.append(text, size_t(p - text));
  return true;
}

CEq* eq_save_type_box(CKvfWriter& w, std::string& out, CEq* node, CEq* stop) {
  expect_type(node, EQTYPE_BOX);
  kvf_cat(out, "\\B");
  eq_save_attribute(w, out, node, kKvfBoxMask);
  out += '{';
  for (SInt32 which = 1; which <= 2; ++which) {
    const HUnit spacing = node->GetLineSpacing(which);
    if (spacing.value() != 0)
      kvf_cat(out, "\\LS(", long(which), ',', long(spacing.unit()), ',', KvfGeneral{double(spacing.value())}, ')');
  }
  save_children(w, out, node);
  out += '}';
  return after(node, stop);
}

CEq* eq_save_type_multibox(CKvfWriter& w, std::string& out, CEq* node, CEq* stop) {
  // A matrix column given as the root is written as a multibox too.
  if (node == nullptr || (node->m_type != EQTYPE_MULTIBOX && node->m_type != EQTYPE_ROWBOX)) kvf_internal_error();
  kvf_cat(out, "\\M");
  eq_save_attribute(w, out, node, kKvfFrameMask);
  kvf_cat(out, '(', long(node->GetAlignH()), ',', long(node->GetAlignV()), "){");
  save_children(w, out, node);
  out += '}';
  return after(node, stop);
}

CEq* eq_save_type_rowbox(CKvfWriter& w, std::string& out, CEq* node, CEq* stop) {
  expect_type(node, EQTYPE_ROWBOX);
  const CEq* matrix = node->m_parent;
  if (matrix == nullptr || matrix->m_type != EQTYPE_TEMPLATE || matrix->m_subtype != EQTEMP_MATRIX ||
      matrix->FindMatrixInfo() == nullptr)
    kvf_internal_error();
  const CEqMatrixRecord& m = *matrix->FindMatrixInfo();
  kvf_cat(out, "\\R");
  eq_save_attribute(w, out, node, kKvfRowBoxMask);
  kvf_cat(out, '(', long(m.m_valign), ',', long(m.m_halign), "){");
  save_children(w, out, node);
  out += '}';
  return after(node, stop);
}

CEq* eq_save_type_template(CKvfWriter& w, std::string& out, CEq* node, CEq* stop) {
  expect_type(node, EQTYPE_TEMPLATE);
  kvf_cat(out, "\\T");
  eq_save_attribute(w, out, node, kKvfFrameMask);
  eq_save_template_params(out, node);
  out += '{';
  if (node->m_subtype == EQTEMP_MATRIX) eq_save_matrix_rules(out, node);
  save_children(w, out, node);
  out += '}';
  return after(node, stop);
}

namespace {

enum class RunKind { kBytes, kUnicode, kTwoByte, kSymbol };

RunKind run_kind(const CEq* n) {
  switch (n->m_subtype) {
    case EQCHAR_TWOBYTE: return RunKind::kTwoByte;
    case EQCHAR_SYMBOL: return RunKind::kSymbol;
    default: return n->m_value >= 128 && n->m_value <= 255 ? RunKind::kUnicode : RunKind::kBytes;
  }
}

// Whether a style difference between two nodes survives their run. Unicode
// and two-byte runs give every node the list's style, or the text style when
// the list has none; cutting such a run where only unwritten styles differ
// would write a text that does not read back to itself.
bool style_is_carried(RunKind kind, const CEq* first, const CEq* next) {
  if (kind != RunKind::kUnicode && kind != RunKind::kTwoByte) return true;
  return ((first->m_flags | next->m_flags) & EQFLAG_STYLE) != 0;
}

// Whether next may share the run that first began.
bool joins(const CEq* first, RunKind kind, const CEq* next) {
  if (next == nullptr || next->m_type != EQTYPE_CHAR || next->m_subtype != first->m_subtype) return false;
  if (kind == RunKind::kUnicode && (next->m_value < 128 || next->m_value > 255)) return false;
  if (((first->m_flags & kKvfRunMask) != 0) != ((next->m_flags & kKvfRunMask) != 0)) return false;
  if (!(first->m_nudge == next->m_nudge)) return false;
  if (first->m_size != next->m_size || first->m_part != next->m_part) return false;
  if (first->m_style != next->m_style && style_is_carried(kind, first, next)) return false;
  if (!(first->m_char_info == next->m_char_info)) return false;
  if (first->m_color != next->m_color) return false;
  return next->GetAccentInfo()->first == nullptr;
}

// One node's text inside the run.
void run_text(std::string& bytes, std::string& out, RunKind kind, const CEq* n, bool first) {
  switch (kind) {
    case RunKind::kBytes: {
      const SInt32 code = n->m_value;
      // A code of 256 and above is its two bytes, high byte first.
      if (code >= 256) bytes += char((code >> 8) & 0xFF);
      if ((code & 0xFF) != 0) bytes += char(code & 0xFF);  // the text holds no NUL
      break;
    }
    case RunKind::kUnicode:
      if (!first) out += ',';
      kvf_cat(out, static_cast<unsigned long>(MacRoman2Unicode(UInt32(n->m_value))));
      break;
    case RunKind::kTwoByte:
      bytes += char((n->m_value >> 8) & 0xFF);
      bytes += char(n->m_value & 0xFF);
      break;
    case RunKind::kSymbol:
      if (!first) out += ',';
      kvf_cat(out, static_cast<unsigned long>(symbol_code(n->m_value)));
      break;
  }
}

// The run from node on; the node to write next (null at the stop).
CEq* save_run(CKvfWriter& w, std::string& out, CEq* node, CEq* stop) {
  const RunKind kind = run_kind(node);
  static constexpr const char* kCommand[] = {"\\C", "\\u", "\\W", "\\S"};
  kvf_cat(out, kCommand[int(kind)]);
  eq_save_attribute(w, out, node, kind == RunKind::kSymbol ? kKvfSymbolRunMask : kKvfRunMask);
  out += '(';
  std::string bytes;
  CEq* n = node;
  bool first = true;
  while (true) {
    run_text(bytes, out, kind, n, first);
    first = false;
    if (n == stop) {
      n = nullptr;
      break;
    }
    CEq* next = n->m_next;
    if (!joins(node, kind, next)) {
      n = next;
      break;
    }
    n = next;
  }
  // Two-byte text is escaped like one-byte text: a raw second byte that is a
  // reserved character would otherwise end or cut the group.
  if (kind == RunKind::kBytes || kind == RunKind::kTwoByte) kvf_escape_text(out, bytes, false);
  out += ')';
  return n;
}

}  // namespace

CEq* eq_save_type_char(CKvfWriter& w, std::string& out, CEq* node, CEq* stop) {
  expect_type(node, EQTYPE_CHAR);
  // The accents in the order they were made; the latest one outermost.
  const CEq* accents[256];
  SInt32 count = 0;
  for (const CEq* a = node->GetAccentInfo()->first; a != nullptr && count < 256; a = a->m_accent_next)
    accents[count++] = a;
  for (SInt32 k = count - 1; k >= 0; --k) {
    kvf_cat(out, "\\A");
    eq_save_attribute(w, out, accents[k], kKvfSignMask);
    kvf_cat(out, '(', long(accents[k]->m_subtype), ',', long(accents[k]->GetParamLong(0)), "){");
  }
  CEq* next = save_run(w, out, node, stop);
  for (SInt32 k = 0; k < count; ++k) out += '}';
  return next;
}

CEq* eq_save_type_accent(CKvfWriter& w, std::string& out, CEq* node, CEq* stop) {
  expect_type(node, EQTYPE_ACCENT);
  kvf_cat(out, "\\A");
  eq_save_attribute(w, out, node, kKvfSignMask);
  kvf_cat(out, '(', long(node->m_subtype), ',', long(node->GetParamLong(0)), ')');
  return after(node, stop);
}

CEq* eq_save_type_variable(CKvfWriter& w, std::string& out, CEq* node, CEq* stop) {
  expect_type(node, EQTYPE_VARIABLE);
  kvf_cat(out, "\\V");
  eq_save_attribute(w, out, node, kKvfVariableMask);
  eq_save_variable_params(out, node);
  return after(node, stop);
}

CEq* eq_save_type_largeop(CKvfWriter& w, std::string& out, CEq* node, CEq* stop) {
  expect_type(node, EQTYPE_LARGEOP);
  kvf_cat(out, "\\L");
  eq_save_attribute(w, out, node, kKvfSignMask);
  kvf_cat(out, '(', static_cast<unsigned long>(symbol_code(node->m_subtype)), ',', long(node->GetParamLong(0)), ')');
  return after(node, stop);
}

CEq* eq_save_type_wide_symbol(CKvfWriter& w, std::string& out, CEq* node, CEq* stop) {
  expect_type(node, EQTYPE_WIDE_SYMBOL);
  kvf_cat(out, "\\VS");
  eq_save_attribute(w, out, node, kKvfWideSymbolWriteMask);
  kvf_cat(out, '(', static_cast<unsigned long>(symbol_code(node->m_value)), ')');
  return after(node, stop);
}

CEq* eq_save_type_integral(CKvfWriter& w, std::string& out, CEq* node, CEq* stop) {
  expect_type(node, EQTYPE_INTEGRAL);
  kvf_cat(out, "\\I");
  eq_save_attribute(w, out, node, kKvfSignMask);
  kvf_cat(out, '(', long(node->m_subtype), ',', long(node->GetParamLong(1)), ')');
  return after(node, stop);
}

CEq* eq_save_type_phantom(CKvfWriter& w, std::string& out, CEq* node, CEq* stop) {
  if (node == nullptr || (node->m_type != EQTYPE_VPHANTOM && node->m_type != EQTYPE_HPHANTOM)) kvf_internal_error();
  // The phantom's box as a box object, the one form the reader takes.
  kvf_cat(out, node->m_type == EQTYPE_VPHANTOM ? "\\VP" : "\\HP");
  if (node->m_phantom_box != nullptr && node->m_phantom_box->m_type == EQTYPE_BOX)
    eq_save_type_box(w, out, node->m_phantom_box, nullptr);
  else
    kvf_cat(out, "\\B{}");
  return after(node, stop);
}

namespace {

// "&" counts as a letter of a command name: a bare command followed at once by
// an alignment mark would read as one unknown command.
void end_bare_command(std::string& out, const CEq* node) {
  const CEq* next = node->m_next;
  if (next != nullptr && next->m_type == EQTYPE_ALIGN && next->m_subtype != 1) out += ' ';
}

}  // namespace

CEq* eq_save_type_align(CKvfWriter&, std::string& out, CEq* node, CEq* stop) {
  expect_type(node, EQTYPE_ALIGN);
  if (node->m_subtype == 1) {
    kvf_cat(out, "\\&");
    end_bare_command(out, node);
  } else {
    out += '&';
  }
  return after(node, stop);
}

CEq* eq_save_type_simple(CKvfWriter& w, std::string& out, CEq* node, CEq* stop) {
  if (node == nullptr) kvf_internal_error();
  switch (node->m_type) {
    case EQTYPE_MATHSTRUCT: kvf_cat(out, "\\MS"), end_bare_command(out, node); break;
    case EQTYPE_MATHSTRUCT_ASCENT: kvf_cat(out, "\\MSA"), end_bare_command(out, node); break;
    case EQTYPE_MATHSTRUCT_DESCENT: kvf_cat(out, "\\MSD"), end_bare_command(out, node); break;
    case EQTYPE_HFILL: kvf_cat(out, "\\HF"), end_bare_command(out, node); break;
    case EQTYPE_TAB: out += '#'; break;
    case EQTYPE_MATHSTRUCT_H: kvf_cat(out, "\\MSH(", long(node->m_value), ')'); break;
    case EQTYPE_SPACE: {
      const int kind = int(SInt8(node->m_subtype & 0xFF));
      kvf_cat(out, "\\SP");
      // A size class chosen by hand sets the space's width; the reader takes
      // it from the list.
      if (node->m_flags & EQFLAG_SIZE) eq_save_attribute(w, out, node, kKvfSizeMask);
      // The space of a given width carries it; the reader needs it.
      if (kind == 27)
        kvf_cat(out, '(', kind, ',', long(node->m_value), ')');
      else
        kvf_cat(out, '(', kind, ')');
      break;
    }
    default: kvf_internal_error();
  }
  return after(node, stop);
}
