/*
 * Turns a template node of an equation into dialect text by a table lookup: the node's subtype
 * picks a row, and the row's pieces are written from left to right through one TexWriter. A piece
 * is fixed text, a child box, or a kind that write_piece hands to a helper, which mostly picks a
 * word by the subtype of a stretchy child. Child boxes go back to the writer, so nested content is
 * saved by the writer and not here. The writer is also where the helpers report each construct
 * that comes out as a neighbour's word or gets lost.
 */
#include "texdialect/TexTemplates.h"

#include <algorithm>
#include <string>
#include <vector>

#include "model/EqPlugIn.h"
#include "texdialect/TexDialect.h"
#include "texdialect/TexNodeQueries.h"
#include "texdialect/TexWriter.h"

namespace {

using K = TexPieceKind;

// Pieces, children numbered from 0 (C1 is 0).
constexpr TexPiece T(const char* text) { return {K::kText, -1, -1, text}; }
// A slot names the child box to write at this place. The order of slots in a row is the order of
// output and need not be the order of the children.
constexpr TexPiece S(SInt8 child) { return {K::kSlot, child}; }
// The default -1 stands for no child. The second index is read by the fence piece alone, which
// needs a left and a right side.
constexpr TexPiece P(K kind, SInt8 child = -1, SInt8 other = -1) { return {kind, child, other}; }

// Shared by the last three rows of the table, so those subtypes still give a visible marker and
// the content of their first child.
constexpr TexTemplateRow kUnsupportedRow = {"tex_save_unsupported", {P(K::kUnsupported)}};

// The position of a row is the template's subtype, so a row can't be moved or inserted without
// shifting the ones after it. kUpperHorizontal (3), kScriptFraction (7) and the kinds 57 to 63 in
// kNearbyTemplates count on these positions. Operands are reordered here where the dialect wants
// it: subtype 6 writes child 1, the bar, then child 0, and subtype 32 writes the sign from child
// 3, the limits from children 1 and 2, and the body from child 0 last.
constexpr TexTemplateRow kRows[kTexTemplateRows] = {
    {"tex_save_left_right", {P(K::kFence, 1, 2)}},
    {"tex_save_left", {P(K::kFence, 1, -1)}},
    {"tex_save_right", {P(K::kFence, -1, 1)}},
    {"tex_save_upper_horizontal", {P(K::kBracket, 2), S(0), T("^"), S(1)}},
    {"tex_save_lower_horizontal", {P(K::kBracket, 2), S(0), T("_"), S(1)}},
    {"tex_save_mid", {T("{"), S(0), P(K::kSeparator, 2), S(1), T("}")}},
    {"tex_save_vertical_fraction", {T("{"), S(1), P(K::kFractionBar, 2), S(0), T("}")}},
    {"tex_save_script_vertical_fraction", {T("{"), S(1), P(K::kFractionBar, 2), S(0), T("}")}},
    {"tex_save_diagonal_fraction", {T("{"), S(0), T("\\diag"), S(1), T("}")}},
    {"tex_save_script_diagonal_fraction", {T("{"), S(0), T("\\tdiag"), S(1), T("}")}},
    {"tex_save_slash_fraction", {T("{"), S(0), T("\\slash"), S(1), T("}")}},
    {"tex_save_sqrt", {P(K::kSqrtWord), S(0)}},
    {"tex_save_root_of", {P(K::kRootWord), P(K::kRootIndex, 1), P(K::kRootOf), S(0)}},
    {"tex_save_division", {T("\\division"), S(0)}},
    {"tex_save_division_quotient", {T("\\division"), S(0), T("^"), S(1)}},
    {"tex_save_subscript_superscript", {T("_"), S(0), T("^"), S(1)}},
    {"tex_save_subscript", {T("_"), S(0)}},
    {"tex_save_superscript", {T("^"), S(0)}},
    {"tex_save_lsubscript_lsuperscript", {T("{}_"), S(0), T("^"), S(1)}},
    {"tex_save_lsubscript", {T("{}_"), S(0)}},
    {"tex_save_lsuperscript", {T("{}^"), S(0)}},
    {"tex_save_under_over_script", {S(0), T("\\limits_"), S(1), T("^"), S(2)}},
    {"tex_save_under_script", {S(0), T("\\limits_"), S(1)}},
    {"tex_save_over_script", {S(0), T("\\limits^"), S(1)}},
    {"tex_save_op_sub_super", {T("\\mathop"), S(0), T("_"), S(1), T("^"), S(2)}},
    {"tex_save_op_sub", {T("\\mathop"), S(0), T("_"), S(1)}},
    {"tex_save_op_super", {T("\\mathop"), S(0), T("^"), S(1)}},
    {"tex_save_op_under_over", {T("\\mathop"), S(0), T("\\limits_"), S(1), T("^"), S(2)}},
    {"tex_save_op_under", {T("\\mathop"), S(0), T("\\limits_"), S(1)}},
    {"tex_save_op_over", {T("\\mathop"), S(0), T("\\limits^"), S(1)}},
    {"tex_save_int_box", {P(K::kSign, 1), S(0)}},
    {"tex_save_int_sub_box", {P(K::kSign, 2), T("_"), S(1), S(0)}},
    {"tex_save_int_sub_super_box", {P(K::kSign, 3), T("_"), S(1), T("^"), S(2), S(0)}},
    {"tex_save_int_under_box", {P(K::kSign, 2), T("\\limits_"), S(1), S(0)}},
    {"tex_save_int_under_over_box", {P(K::kSign, 3), T("\\limits_"), S(1), T("^"), S(2), S(0)}},
    {"tex_save_op_box", {P(K::kOperator, 1), S(0)}},
    {"tex_save_op_sub_box", {P(K::kOperator, 2), T("\\nolimits_"), S(1), S(0)}},
    {"tex_save_op_sub_super_box", {P(K::kOperator, 3), T("\\nolimits_"), S(1), T("^"), S(2), S(0)}},
    {"tex_save_op_under_box", {P(K::kOperator, 2), T("\\limits_"), S(1), S(0)}},
    {"tex_save_op_under_over_box", {P(K::kOperator, 3), T("\\limits_"), S(1), T("^"), S(2), S(0)}},
    {"tex_save_longarrow_under_over", {P(K::kLongArrow, 2), T("\\limits_"), S(0), T("^"), S(1)}},
    {"tex_save_longarrow_under", {P(K::kLongArrow, 1), T("\\limits_"), S(0)}},
    {"tex_save_longarrow_over", {P(K::kLongArrow, 1), T("\\limits^"), S(0)}},
    {"tex_save_underarrow", {P(K::kUnderArrow, 1), S(0)}},
    {"tex_save_overarrow", {P(K::kOverArrow, 1), S(0)}},
    {"tex_save_under", {P(K::kUnderMark, 1), S(0)}},
    {"tex_save_over", {P(K::kOverMark, 1), S(0)}},
    {"tex_save_matrix", {P(K::kMatrix)}},
    {"tex_save_temp_left_accent", {P(K::kAccentBefore, 1), S(0), P(K::kAccentAfter, 1)}},
    {"tex_save_temp_upper_accent", {P(K::kAccentBefore, 1), S(0), P(K::kAccentAfter, 1)}},
    {"tex_save_temp_right_accent", {P(K::kAccentBefore, 1), S(0), P(K::kAccentAfter, 1)}},
    {"tex_save_multibox", {S(0)}},
    {"tex_save_buildrel", {T("\\buildrel"), S(1), T("\\over"), S(0)}},
    {"tex_save_temp_wide", {P(K::kWide, 1), S(0)}},
    {"tex_save_rdivision", {T("\\rdivision"), S(0)}},
    {"tex_save_rdivision_quotient", {T("\\rdivision"), S(0), T("_"), S(1)}},
    {"tex_save_negate", {P(K::kNegation, 1), S(0)}},
    {"tex_save_framed_box", {S(0)}},
    {"tex_save_full_sized_slot", {T("\\fullstyle"), S(0)}},
    {"tex_save_symbol_sized_slot", {T("\\symbolstyle"), S(0)}},
    {"tex_save_rdivision", {T("\\rdivision"), S(0)}},  // 60 angle division
    {"tex_save_sqrt", {P(K::kSqrtWord), S(0)}},        // 61 reverse square root
    {"tex_save_root_of", {P(K::kRootWord), P(K::kRootIndex, 1), P(K::kRootOf), S(0)}},  // 62
    {"tex_save_overarrow", {P(K::kOverArrow, 1), S(0)}},  // 63 centre arrow
    kUnsupportedRow,
    kUnsupportedRow,
    kUnsupportedRow,
};

// ---- Words chosen by a stretchy child's kind ----

SInt32 variable_kind(const CEq* node) {
  // A missing node and a node that is no variable both give -1. The lookups below have no entry
  // for -1, so callers need no null check of their own.
  return node != nullptr && node->m_type == EQTYPE_VARIABLE ? node->m_subtype : -1;
}

// A fence's delimiter; null for a kind without one.
const char* delimiter(SInt32 kind) {
  // Several kinds share a word, so the mapping can't be reversed. A kind that merely borrows its
  // word must also stand in lookalike_delimiter, or the substitution goes unrecorded.
  switch (kind) {
    case EQVARIABLE_LPAREN: return "(";
    case EQVARIABLE_RPAREN: return ")";
    case EQVARIABLE_LBRACKET: return "[";
    case EQVARIABLE_RBRACKET: return "]";
    case EQVARIABLE_LBRACE: return "\\{";
    case EQVARIABLE_RBRACE: return "\\}";
    case EQVARIABLE_LANGLE: return "<";
    case EQVARIABLE_RANGLE: return ">";
    case EQVARIABLE_LFLOOR: return "\\lfloor";
    case EQVARIABLE_RFLOOR: return "\\rfloor";
    case EQVARIABLE_LCEIL: return "\\lceil";
    case EQVARIABLE_RCEIL: return "\\rceil";
    case EQVARIABLE_LINE: return "|";
    case EQVARIABLE_VERTICAL_DOUBLE_LINE:
    case EQVARIABLE_VERTICAL_TRIPLE_LINE: return "\\|";
    case EQVARIABLE_LBBRACKET: return "\\lbbracket";
    case EQVARIABLE_RBBRACKET: return "\\rbbracket";
    case EQVARIABLE_LOPENBRACKET: return "\\lopenbracket";
    case EQVARIABLE_ROPENBRACKET: return "\\ropenbracket";
    case EQVARIABLE_ULCORNER: return "\\lceil";
    case EQVARIABLE_URCORNER: return "\\rceil";
    case EQVARIABLE_LLCORNER: return "\\lfloor";
    case EQVARIABLE_LRCORNER: return "\\rfloor";
    case EQVARIABLE_ULLCORNER: return "[";
    case EQVARIABLE_ULRCORNER: return "]";
    case EQVARIABLE_SLASH: return "/";
    case EQVARIABLE_BACKSLASH: return "\\backslash";
    case EQVARIABLE_UPARROW: return "\\uparrow";
    case EQVARIABLE_DOWNARROW: return "\\downarrow";
    case EQVARIABLE_UPDOWNARROW: return "\\updownarrow";
    default: return nullptr;
  }
}

// The delimiters written by a look-alike word: what the dialect lacks.
const char* lookalike_delimiter(SInt32 kind) {
  // Each kind listed here also needs a word in delimiter(), because fence_delimiter passes that
  // word on as what was written. The double line is left out on purpose of the table: "\|" is its
  // own word, while the triple line borrows it.
  switch (kind) {
    case EQVARIABLE_VERTICAL_TRIPLE_LINE: return "triple bar";
    case EQVARIABLE_ULCORNER: return "upper left corner";
    case EQVARIABLE_URCORNER: return "upper right corner";
    case EQVARIABLE_LLCORNER: return "lower left corner";
    case EQVARIABLE_LRCORNER: return "lower right corner";
    case EQVARIABLE_ULLCORNER: return "left corner pair";
    case EQVARIABLE_ULRCORNER: return "right corner pair";
    default: return nullptr;
  }
}

// The delimiter of a fence side, recording what the dialect lacks; null for
// no side or a kind without a word.
const char* fence_delimiter(TexWriter& w, const CEq* side) {
  // An absent side is -1 and stays silent. A side that exists but has no word is recorded as lost,
  // and the null result then makes write_fence put "." there.
  const SInt32 kind = variable_kind(side);
  const char* word = delimiter(kind);
  if (word == nullptr && kind != -1) w.lost(kTexNotConverted, "fence delimiter");
  if (const char* construct = lookalike_delimiter(kind); construct != nullptr) w.written_nearby(construct, word);
  return word;
}

// The templates written in the form of a neighbour.
struct NearbyTemplate {
  // This is the template's subtype, that is, its row in kRows, and not the kind of a stretchy
  // child as in the other tables.
  SInt32 kind;
  const char* construct;
  const char* written;
};
// These entries only add a record. The text itself comes from the row of the same number, so a
// change to one of those rows must be matched here.
constexpr NearbyTemplate kNearbyTemplates[] = {
    {57, "framed box", "its content"},
    {58, "full-sized slot", "\\fullstyle"},
    {59, "symbol-sized slot", "\\symbolstyle"},
    {60, "angle division", "\\rdivision"},
    {61, "reverse root", "\\sqrt"},
    {62, "reverse root", "\\root"},
    {63, "centre arrow", "an over arrow"},
};

// A negation strikes its box out with \not's slash; another stroke is
// written as the slash.
void write_negation(TexWriter& w, const CEq* stroke) {
  // A missing stroke gives -1, which is neither cross nor slash, so it is recorded as a stroke of
  // another kind and still written as \not.
  const SInt32 kind = variable_kind(stroke);
  if (kind == EQVARIABLE_CROSS)
    w.written_nearby("crossing-out", "\\not");
  else if (kind != EQVARIABLE_SLASH)
    w.written_nearby("negation stroke of this kind", "\\not");
  w.put("\\not");
}

// The bar of a fraction: \over's line (\tover's in script size), a
// bar-less \above0pt for the transparent line; any other bar is named.
constexpr SInt32 kScriptFraction = 7;
// Null means that \over or \tover draws exactly this bar and nothing needs recording. The
// transparent line gets here in script size only, since write_fraction_bar deals with the
// full-size case first.
const char* lacking_fraction_bar(SInt32 kind) {
  switch (kind) {
    case EQVARIABLE_LINE2: return nullptr;
    case EQVARIABLE_HORIZONTAL_DOUBLE_LINE: return "double fraction bar";
    case EQVARIABLE_HORIZONTAL_TRIPLE_LINE: return "triple fraction bar";
    case texnode::kTransparentLine: return "transparent fraction bar";
    default: return "fraction bar of this kind";
  }
}
// Called between the two operands, as the bar word is infix: the row has already written "{" and
// the numerator. A transparent bar under subtype 6 gives \above0pt with no record; under subtype 7
// it gives \tover, recorded as a transparent fraction bar.
void write_fraction_bar(TexWriter& w, const CEq* t, const CEq* bar) {
  const bool script = t->m_subtype == kScriptFraction;
  const SInt32 kind = variable_kind(bar);
  // Only the full-size fraction has a bar-less form here, so the script test has to come along
  // with the test for the transparent line.
  if (!script && kind == texnode::kTransparentLine) {
    w.put("\\above0pt");
    return;
  }
  const char* word = script ? "\\tover" : "\\over";
  if (const char* lacking = lacking_fraction_bar(kind)) w.written_nearby(lacking, word);
  w.put(word);
}

// One row holds the three words of an arrow. Callers choose the column with a pointer to member,
// so a single lookup serves all three arrow pieces.
struct ArrowWords {
  SInt32 kind;
  const char* longArrow;
  const char* under;
  const char* over;
};
constexpr ArrowWords kArrows[] = {
    {EQVARIABLE_LEFTARROW, "\\longleftarrow", "\\underleftarrow", "\\overleftarrow"},
    {EQVARIABLE_RIGHTARROW, "\\longrightarrow", "\\underrightarrow", "\\overrightarrow"},
    {EQVARIABLE_LEFTRIGHTARROW, "\\longleftrightarrow", "\\underleftrightarrow", "\\overleftrightarrow"},
};

// The arrows the dialect has no word for, written as the arrow of the kind
// written_as.
struct NearbyArrow {
  // The original kind is looked up first and exchanged for written_as, which must itself be a kind
  // in kArrows. The exchange happens once, so entries can't be chained.
  SInt32 kind;
  const char* construct;
  SInt32 written_as;
};
// Pairs that point both ways become the two-headed arrow whichever side is longer, and a single
// harpoon keeps its direction but loses whether its barb is up or down.
constexpr NearbyArrow kNearbyArrows[] = {
    {EQVARIABLE_SRIGHT_LLEFT_ARROWS, "pair of arrows", EQVARIABLE_LEFTRIGHTARROW},
    {EQVARIABLE_LRIGHT_SLEFT_ARROWS, "pair of arrows", EQVARIABLE_LEFTRIGHTARROW},
    {EQVARIABLE_LRIGHT_LLEFT_ARROWS, "pair of arrows", EQVARIABLE_LEFTRIGHTARROW},
    {EQVARIABLE_SRIGHT_LLEFT_HARPOONS, "pair of harpoons", EQVARIABLE_LEFTRIGHTARROW},
    {EQVARIABLE_LRIGHT_SLEFT_HARPOONS, "pair of harpoons", EQVARIABLE_LEFTRIGHTARROW},
    {EQVARIABLE_LRIGHT_LLEFT_HARPOONS, "pair of harpoons", EQVARIABLE_LEFTRIGHTARROW},
    {EQVARIABLE_LEFTHARPOON_UP, "harpoon", EQVARIABLE_LEFTARROW},
    {EQVARIABLE_LEFTHARPOON_DOWN, "harpoon", EQVARIABLE_LEFTARROW},
    {EQVARIABLE_RIGHTHARPOON_UP, "harpoon", EQVARIABLE_RIGHTARROW},
    {EQVARIABLE_RIGHTHARPOON_DOWN, "harpoon", EQVARIABLE_RIGHTARROW},
};

// A null word means that the mark has no form in that position, which makes write_mark and
// write_labelled_bracket fall back to a default.
struct MarkWords {
  SInt32 kind;
  const char* under;
  const char* over;
};
// Braces, brackets and parentheses have a word on one side only, while the single and double lines
// have one on both.
constexpr MarkWords kMarks[] = {
    {EQVARIABLE_OVERBRACE, nullptr, "\\overbrace"},       {EQVARIABLE_UNDERBRACE, "\\underbrace", nullptr},
    {EQVARIABLE_OVERBRACKET, nullptr, "\\overbracket"},   {EQVARIABLE_UNDERBRACKET, "\\underbracket", nullptr},
    {EQVARIABLE_OVERPAREN, nullptr, "\\overparen"},       {EQVARIABLE_UNDERPAREN, "\\underparen", nullptr},
    {EQVARIABLE_LINE2, "\\underline", "\\overline"},      {EQVARIABLE_HORIZONTAL_DOUBLE_LINE, "\\undereq", "\\overeq"},
    {EQVARIABLE_OVERTILDE, nullptr, "\\overtilde"},       {EQVARIABLE_OVERHAT, nullptr, "\\overhat"},
};

// Works for any table whose rows have a kind field, and takes the table's length from the array
// type. The first match wins, so a second row of the same kind would never be found.
template <typename Row, size_t N>
const Row* find_kind(const Row (&rows)[N], SInt32 kind) {
  for (const Row& row : rows)
    if (row.kind == kind) return &row;
  return nullptr;
}

// An arrow's word; an arrow without one takes its neighbour's, recorded;
// null for a kind with neither.
const char* arrow_word(TexWriter& w, const CEq* symbol, const char* ArrowWords::*which) {
  // An upward left harpoon in an over arrow is exchanged for the left arrow, yields \overleftarrow
  // and is recorded as "harpoon". An unknown kind finds no row in either table and returns null,
  // which the caller hands to put_word together with the construct's name.
  SInt32 kind = variable_kind(symbol);
  const NearbyArrow* nearby = find_kind(kNearbyArrows, kind);
  if (nearby != nullptr) kind = nearby->written_as;
  const ArrowWords* row = find_kind(kArrows, kind);
  const char* word = row != nullptr ? row->*which : nullptr;
  // Recorded only once a word is found, so that the record can name what was really written.
  if (nearby != nullptr && word != nullptr) w.written_nearby(nearby->construct, word);
  return word;
}

// Null has two causes that callers treat alike: the kind has no row, or its row has no word for
// the side asked for.
const char* mark_word(const CEq* symbol, const char* MarkWords::*which) {
  const MarkWords* row = find_kind(kMarks, variable_kind(symbol));
  return row != nullptr ? row->*which : nullptr;
}

// A mark without a word of its own is written as the line in its place.
void write_mark(TexWriter& w, const CEq* symbol, bool over) {
  const char* word = mark_word(symbol, over ? &MarkWords::over : &MarkWords::under);
  if (word == nullptr) {
    word = over ? "\\overline" : "\\underline";
    w.written_nearby(over ? "over mark of this kind" : "under mark of this kind", word);
  }
  w.put(word);
}

// The labelled brace templates: the brace, the bracket and the parenthesis
// have words, which read back with their label; any other bracket is
// written as the brace.
constexpr SInt32 kUpperHorizontal = 3;
// A range test, so it depends on the brace, bracket and parenthesis kinds being numbered together
// from overbrace to underparen. It keeps out marks such as the single line, which have words in
// kMarks but are not used with a label.
bool has_labelled_word(SInt32 kind) { return kind >= EQVARIABLE_OVERBRACE && kind <= EQVARIABLE_UNDERPAREN; }
// The word goes before the content, and the row then adds "^" or "_" and the label. An underbrace
// in the upper template passes the range test but has no over word, so it too ends as \overbrace
// with a record.
void write_labelled_bracket(TexWriter& w, const CEq* t, const CEq* bracket) {
  const bool over = t->m_subtype == kUpperHorizontal;
  const char* word = nullptr;
  if (has_labelled_word(variable_kind(bracket))) word = mark_word(bracket, over ? &MarkWords::over : &MarkWords::under);
  if (word == nullptr) {
    word = over ? "\\overbrace" : "\\underbrace";
    w.written_nearby("horizontal bracket of this kind", word);
  }
  w.put(word);
}

// The bar of a middle fence: the "parallel" words for double and triple
// lines, the "mid" words otherwise, by the alignment mode.
const char* separator_word(const CEq* t, const CEq* bar) {
  const SInt32 kind = variable_kind(bar);
  const bool parallel = kind == EQVARIABLE_VERTICAL_DOUBLE_LINE || kind == EQVARIABLE_VERTICAL_TRIPLE_LINE;
  // Modes 1, 3 and 5 share the "b" words and modes 2 and 4 the "c" words, and this merging isn't
  // recorded. A mode outside 0 to 5 gives null, which reaches put_word as "fence bar".
  switch (t->GetTemplateAlign()) {
    case 0: return parallel ? "\\parallel" : "\\mid";
    case 1: case 3: case 5: return parallel ? "\\bparallel" : "\\bmid";
    case 2: case 4: return parallel ? "\\cparallel" : "\\cmid";
    default: return nullptr;
  }
}

// Unlike the arrows and marks, the choice is made by m_value and not by the subtype, so
// variable_kind is of no use here.
const char* wide_word(const CEq* wide) {
  if (wide == nullptr) return nullptr;
  switch (wide->m_value) {
    case 704: return "\\widehat";
    case 706: return "\\widetriangle";
    default: return nullptr;
  }
}

// ---- Pieces that need more than a word ----

// The fence words by alignment mode: the full dialect keeps modes 1 and 2,
// the minimum-plain form has only \left and \right.
struct FenceWords {
  const char* left;
  const char* right;
};
// \left and \right read back with the editor's mode for the first
// delimiter; another mode is lost.
FenceWords fence_words(TexWriter& w, const CEq* t, SInt32 firstDelimiterKind) {
  // In the full dialect modes 1 and 2 have words of their own and return without a record. In the
  // minimum-plain form they go on to the comparison below, like all other modes.
  const SInt32 mode = t->GetTemplateAlign();
  if (!w.minimum_plain()) {
    if (mode == 1) return {"\\bleft", "\\bright"};
    if (mode == 2) return {"\\cleft", "\\cright"};
  }
  // Plain \left and \right carry no mode, so nothing is lost as long as the node's mode equals the
  // one that the first delimiter implies.
  if (mode != texnode::left_right_mode(firstDelimiterKind))
    w.written_nearby("fence alignment " + std::to_string(mode), "\\left and \\right");
  return {"\\left", "\\right"};
}

// A side without a delimiter is written "."; with none on either side the
// body stands alone.
void write_fence(TexWriter& w, CEq* t, SInt8 left, SInt8 right) {
  // Both delimiters are settled before any output, because whether \left is written at all depends
  // on both. A negative index means the template has no such side; a null word from an existing
  // side is treated the same from here on.
  const char* open = left >= 0 ? fence_delimiter(w, tex_child(t, left)) : nullptr;
  const char* close = right >= 0 ? fence_delimiter(w, tex_child(t, right)) : nullptr;
  CEq* body = tex_child(t, 0);
  if (open == nullptr && close == nullptr) {
    w.tex_save_box(body);
    return;
  }
  // The mode is judged by the first delimiter that is really written. If the left one has no word,
  // the right one must have, or the function would have returned above.
  const FenceWords words = fence_words(w, t, variable_kind(tex_child(t, open != nullptr ? left : right)));
  w.put(words.left);
  w.put(open != nullptr ? open : ".");
  w.tex_save_box(body);
  w.put(words.right);
  w.put(close != nullptr ? close : ".");
}

// In the minimum-plain form the index's braces become brackets: \sqrt[3]{x}.
void write_root_index(TexWriter& w, CEq* index) {
  // Remembers where the index begins, so that braces written earlier are left alone.
  const SInt32 start = w.length();
  w.tex_save_box(index);
  // Nothing is changed in the full dialect, for an index that wrote no text, or for text that
  // doesn't end in a brace to pair with the opening one.
  if (!w.minimum_plain() || w.length() == start || w.last_byte() != '}') return;
  // The pointer is taken after the index has been saved, since a handle's block can move when it
  // grows. Nothing may be written through the writer while bytes is in use.
  Handle text = w.text_block();
  char* bytes = *text;
  for (SInt32 i = start; i < w.length(); ++i)
    if (bytes[i] == '{') {
      // Only the outermost pair is exchanged: the first "{" after start and the last byte. With
      // start 5 and "{3}" written, the length is 8, so bytes 5 and 7 change and give "[3]"; in
      // "{a_{1}}" the inner braces stay.
      bytes[i] = '[';
      bytes[w.length() - 1] = ']';
      return;
    }
}

bool has_rules(const CEqMatrixRecord& record) {
  // Runs over the record's full capacity and not the matrix's own rows and columns; a single line
  // in either direction is enough.
  for (SInt32 i = 0; i < CEqMatrixRecord::kMaxRules; ++i)
    if (record.HRule(i)->rule() != nullptr || record.VRule(i)->rule() != nullptr) return true;
  return false;
}

// A missing cell writes nothing, yet its place is kept because write_matrix puts the "&" itself.
// The two node types need different save calls.
void write_cell(TexWriter& w, CEq* cell) {
  if (cell == nullptr) return;
  if (cell->m_type == EQTYPE_BOX) w.tex_save_type_box(cell, false, false);
  if (cell->m_type == EQTYPE_MULTIBOX) w.tex_save_type_alignbox(cell, false, true);
}

// Rows as the longest column has them; a shorter column leaves its lower
// cells empty.
void write_matrix(TexWriter& w, CEq* t) {
  // The node stores the matrix by columns but the text runs by rows, so this vector holds one
  // cursor per column, starting at its top cell. Columns of two cells (a, c) and one cell (b) give
  // two rows, {a&b} and {c&}, each followed by \cr.
  std::vector<CEq*> columns;
  size_t rows = 0;
  for (CEq* column = t->m_child; column != nullptr; column = column->m_next) {
    columns.push_back(column->m_child);
    rows = std::max<size_t>(rows, size_t(eq_get_node_count(column->m_child)));
  }
  const CEqMatrixRecord* record = t->FindMatrixInfo();
  // Without a matrix record both alignments count as 0. Only left, right, top and bottom have
  // words, and any other alignment is left unsaid.
  const SInt32 alignH = record != nullptr ? record->m_halign : 0;
  const SInt32 alignV = record != nullptr ? record->m_valign : 0;
  if (record != nullptr && has_rules(*record)) w.written_nearby("matrix line", "a matrix without lines");
  w.put("\\matrix");
  if (alignH == EQALIGN_H_LEFT) w.put("\\eqleft");
  if (alignH == EQALIGN_H_RIGHT) w.put("\\eqright");
  if (alignV == EQALIGN_V_TOP) w.put("\\eqtop");
  if (alignV == EQALIGN_V_BOTTOM) w.put("\\eqbottom");
  w.put('{');
  w.put(kTexLineBreak);
  for (size_t r = 0; r < rows; ++r) {
    w.put('{');
    for (size_t c = 0; c < columns.size(); ++c) {
      if (c != 0) w.put('&');
      write_cell(w, columns[c]);
      // Moves the cursor down one row after its cell is written. A column that has run out stays
      // null, so it gives empty cells for the rows that remain.
      if (columns[c] != nullptr) columns[c] = columns[c]->m_next;
    }
    w.put('}');
    w.put("\\cr");
    w.put(kTexLineBreak);
  }
  w.put('}');
}

void write_piece(TexWriter& w, CEq* t, const TexPiece& p) {
  // Fetched for each piece, also for those that carry -1; the cases for such pieces don't use it.
  // The fence passes on the indexes instead, as it has to tell a side that isn't there.
  CEq* child = tex_child(t, p.child);
  // Matters to the root words alone, where alignment mode 1 selects the "c" forms.
  const bool mode1 = t->GetTemplateAlign() == 1;
  switch (p.kind) {
    case K::kEnd: break;
    case K::kText: w.put(p.text); break;
    case K::kSlot: w.tex_save_box(child); break;
    case K::kSign: w.tex_save_integral(child); break;
    case K::kOperator:
      if (child != nullptr && child->m_type == EQTYPE_LARGEOP) w.put(get_sbtb_plug_in(w.document(), child->m_subtype));
      break;
    case K::kLongArrow: w.put_word(arrow_word(w, child, &ArrowWords::longArrow), "long arrow"); break;
    case K::kUnderArrow: w.put_word(arrow_word(w, child, &ArrowWords::under), "under arrow"); break;
    case K::kOverArrow: w.put_word(arrow_word(w, child, &ArrowWords::over), "over arrow"); break;
    case K::kUnderMark: write_mark(w, child, false); break;
    case K::kOverMark: write_mark(w, child, true); break;
    // An accent is saved in two halves around the content, both from the same child, with the flag
    // telling the first half from the second.
    case K::kAccentBefore: w.tex_save_type_accent(child, true); break;
    case K::kAccentAfter: w.tex_save_type_accent(child, false); break;
    case K::kWide: w.put_word(wide_word(child), "wide accent"); break;
    case K::kFence: write_fence(w, t, p.child, p.other); break;
    case K::kSeparator: w.put_word(separator_word(t, child), "fence bar"); break;
    case K::kFractionBar: write_fraction_bar(w, t, child); break;
    // The root word, its index and \of must agree on the form: the full dialect gives
    // \root{3}\of{x}, the minimum-plain form \sqrt[3]{x}. All three ask minimum_plain(), so a
    // change to one form touches three cases.
    case K::kRootWord:
      if (w.minimum_plain())
        w.put(mode1 ? "\\csqrt" : "\\sqrt");
      else
        w.put(mode1 ? "\\croot" : "\\root");
      break;
    case K::kSqrtWord: w.put(mode1 ? "\\csqrt" : "\\sqrt"); break;
    case K::kRootIndex: write_root_index(w, child); break;
    case K::kRootOf:
      if (!w.minimum_plain()) w.put("\\of");
      break;
    case K::kMatrix: write_matrix(w, t); break;
    case K::kNegation: write_negation(w, child); break;
    case K::kBracket: write_labelled_bracket(w, t, child); break;
    case K::kUnsupported:
      w.lost(kTexNotConverted, "template");
      // "\_": a bare underscore would start a subscript.
      w.put("\\unsupported\\_template");
      // Only the first child's content is kept; the remaining children of an unsupported template
      // are not written.
      w.tex_save_box(t->m_child);
      break;
  }
}

}  // namespace

// Null for a subtype outside the table. Otherwise the pointer refers to constant static data, so
// it stays valid and must not be freed.
const TexTemplateRow* tex_save_type_template(SInt32 row) {
  return row >= 0 && row < kTexTemplateRows ? &kRows[row] : nullptr;
}

// A subtype without a row writes nothing and records nothing, unlike an unsupported row, which
// does both.
void tex_save_template(TexWriter& writer, CEq* node) {
  const TexTemplateRow* row = tex_save_type_template(node->m_subtype);
  if (row == nullptr) return;
  // The substitution is recorded before the pieces are written, so it comes ahead of any record
  // from the template's own children.
  for (const NearbyTemplate& nearby : kNearbyTemplates)
    if (nearby.kind == node->m_subtype) writer.written_nearby(nearby.construct, nearby.written);
  // A piece of kind kEnd closes a row that doesn't fill the array, and whatever follows it is
  // ignored.
  for (const TexPiece& piece : row->pieces) {
    if (piece.kind == TexPieceKind::kEnd) break;
    write_piece(writer, node, piece);
  }
}
