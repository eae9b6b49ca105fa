#include "texdialect/TexWriter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

#include "foundation/TextBlocks.h"
#include "foundation/memory.h"
#include "model/EqPlugIn.h"
#include "model/EqSymbolTable.h"
#include "texdialect/TexDialect.h"
#include "texdialect/TexNodeQueries.h"

// ---- Entry ----

Handle ExportTex(CEqn* document, CEq* node, UInt8 minimumPlainTeX, std::vector<TexLoss>* losses) {
  if (document == nullptr) return nullptr;
  TexWriter writer(document, minimumPlainTeX);
  Handle text = writer.eq_to_tex(node);
  if (losses != nullptr) *losses = writer.losses();
  return text;
}

SInt32 eq_get_node_count(const CEq* node) {
  if (node == nullptr) return 0;
  SInt32 count = 1;
  for (const CEq* n = node->m_prev; n != nullptr; n = n->m_prev) ++count;
  for (const CEq* n = node->m_next; n != nullptr; n = n->m_next) ++count;
  return count;
}

CEq* tex_child(const CEq* node, SInt32 n) {
  if (node == nullptr) return nullptr;
  CEq* child = node->m_child;
  while (child != nullptr && n-- > 0) child = child->m_next;
  return child;
}

bool tex_is_template(const CEq* node, SInt32 firstKind, SInt32 lastKind) {
  return node != nullptr && node->m_type == EQTYPE_TEMPLATE && node->m_subtype >= firstKind &&
         node->m_subtype <= lastKind;
}

TexWriter::TexWriter(CEqn* document, UInt8 minimumPlainTeX)
    : __eqn(document), gMinimumPlainTeXstyle(minimumPlainTeX) {}

// A block left by an export that ran out of memory is not handed out.
TexWriter::~TexWriter() { dispose_handle(yy_tex); }

namespace {

// Whether an accent's word stands before its base (an accent without a word
// counts as one that does).
bool written_before_base(const CEq* accent);

// The attributes no word of the dialect carries, by the nodes that have
// them, and what their items are written as.
struct UnwrittenAttribute {
  const char* construct;
  const char* written;
  bool (*has)(const CEq&);
};
constexpr UnwrittenAttribute kUnwrittenAttributes[] = {
    {"colour", "uncoloured items", [](const CEq& n) { return n.m_color != 0; }},
    {"background colour", "items without a background", [](const CEq& n) { return n.m_back_color != 0; }},
    {"nudge", "items in their own places", [](const CEq& n) { return n.m_nudge != HPoint{}; }},
};


}  // namespace

// The function and text styles have a form (words and \text), and so have
// the styles a face switch stands for.
bool TexWriter::lacks_style_form(const CEq& n) const {
  return (n.m_flags & kTexStyle) != 0 && !tex_is_function_letter(&n) && !tex_is_text_character(&n) &&
         !writes_style_face(&n);
}

// A font name the text cannot hold, and any in the minimum plain TeX form,
// whose TeX would load the name as a font file.
bool TexWriter::lacks_font_name_form(const CEq& n) const {
  return (n.m_flags & kTexFontName) != 0 && !n.m_char_info.m_name.is_empty() &&
         (minimum_plain() || !tex_writes_font_name(n.m_char_info.m_name.view()));
}

// Walks the tree in document order without recursion: its depth is the
// document's.
void TexWriter::note_unwritten_attributes(const CEq* root) {
  std::vector<const CEq*> pending{root};
  std::vector<const CEq*> children;
  while (!pending.empty()) {
    const CEq* node = pending.back();
    pending.pop_back();
    for (const UnwrittenAttribute& attribute : kUnwrittenAttributes)
      if (attribute.has(*node)) written_nearby(attribute.construct, attribute.written);
    if (lacks_style_form(*node)) note_lacking_style();
    if (lacks_font_name_form(*node))
      written_nearby(minimum_plain() ? "font name in its plain TeX form" : "font name holding a quote or a backslash",
                     "items in their style's font");
    children.clear();
    if (node->m_phantom_box != nullptr) children.push_back(node->m_phantom_box);
    for (const CEq* child = node->m_child; child != nullptr; child = child->m_next) children.push_back(child);
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
}

Handle TexWriter::eq_to_tex(CEq* node) {
  if (node == nullptr) return nullptr;
  note_unwritten_attributes(node);
  dispose_handle(yy_tex);
  yy_tex = new_handle(0);
  yy_pos = letters_scanned_ = letter_run_start_ = 0;
  put("$$");
  if (node->m_type == EQTYPE_MULTIBOX)
    tex_save_type_alignbox(node, true, false);
  else if (node->m_type == EQTYPE_BOX)
    tex_save_type_box(node, true, false);
  put("$$");
  put('\0');
  Handle text = yy_tex;
  yy_tex = nullptr;
  return text;
}

void TexWriter::put(const char* text) {
  if (const SInt32 size = hstrcat(yy_tex, text); size > 0) yy_pos = size;
}

void TexWriter::put(char c) { yy_pos = hcharcat(yy_tex, c); }

void TexWriter::lost(const char* message, const std::string& detail) {
  TexLoss loss{message, detail};
  if (std::find(losses_.begin(), losses_.end(), loss) == losses_.end()) losses_.push_back(std::move(loss));
}

void TexWriter::put_word(const char* word, const char* construct) {
  if (word == nullptr)
    lost(kTexNotConverted, construct);
  else
    put(word);
}

void TexWriter::written_nearby(const std::string& construct, const std::string& word) {
  lost(kTexForBetterOutput, "the TeX dialect has no " + construct + ": written as " + word);
}

char TexWriter::last_byte() const { return yy_pos > 0 ? (*yy_tex)[yy_pos - 1] : '\0'; }

// ---- Boxes ----

void TexWriter::tex_save_box(CEq* slot) {
  if (slot == nullptr) return;
  if (slot->m_type == EQTYPE_BOX) tex_save_type_box(slot, false, true);
  if (slot->m_type == EQTYPE_MULTIBOX) tex_save_type_alignbox(slot, false, true);
}

void TexWriter::tex_save_type_box(CEq* box, bool standalone, bool group) {
  if (box == nullptr || box->m_type != EQTYPE_BOX) return;
  const UInt32 own = box->m_flags & kTexAttributeMask;
  if (own == 0) {
    if (group) put('{');
    tex_save_box_children(box, 0);
    if (group) put('}');
    return;
  }
  const bool free = standalone || box->m_parent == nullptr;
  const bool opens = group || free || tex_attribute_group_opens(box);
  tex_save_attribute_header(box, free);
  if (opens) put('{');
  tex_save_font_switches(box, free);
  tex_save_box_children(box, own);
  if (opens) put('}');
}

// Every child is written: a child that lacks one of the box's own attribute
// bits ends the box's run of groups, so it is taken up again with the bits
// it has rather than left out.
void TexWriter::tex_save_box_children(CEq* box, UInt32 mask) {
  CEq* node = box->m_child;
  while (node != nullptr) {
    CEq* next = tex_save_style(node, nullptr, mask, box->m_flags, box->m_size, box->m_part);
    if (next == node) next = tex_save_style(node, nullptr, mask & run_flags(node), box->m_flags, box->m_size, box->m_part);
    node = next;
  }
}

namespace {

// The opener of a multibox by its horizontal alignment; null for the plain
// "{" (written only when a group is asked for).
const char* multibox_opener(SInt32 alignH) {
  switch (alignH) {
    case EQALIGN_H_CENTER: return "\\eqcenter{";
    case EQALIGN_H_RIGHT: return "\\eqright{";
    default: return nullptr;
  }
}

// The line alignments the dialect has no word for; their lines come back
// left-aligned.
const char* lacking_line_alignment(SInt32 alignH) {
  switch (alignH) {
    case EQALIGN_H_EQUAL:
    case EQALIGN_H_EQUAL_MOVE: return "line alignment at the equal sign";
    case EQALIGN_H_PERIOD: return "line alignment at the period";
    case EQALIGN_H_COMMA: return "line alignment at the comma";
    default: return nullptr;
  }
}

const char* vertical_alignment_word(SInt32 alignV) {
  switch (alignV) {
    case EQALIGN_V_TOP: return "\\eqtop";
    case EQALIGN_V_BOTTOM: return "\\eqbottom";
    default: return nullptr;
  }
}

}  // namespace

void TexWriter::tex_save_type_alignbox(CEq* multibox, bool standalone, bool group) {
  if (multibox == nullptr || multibox->m_type != EQTYPE_MULTIBOX) return;
  put(kTexLineBreak);
  bool attributeGroup = false;
  if ((multibox->m_flags & kTexAttributeMask) != 0) {
    const bool free = standalone || multibox->m_parent == nullptr;
    attributeGroup = free || tex_attribute_group_opens(multibox);
    tex_save_attribute_header(multibox, free);
    if (attributeGroup) put('{');
    tex_save_font_switches(multibox, free);
    put(kTexLineBreak);
  }
  // The alignments come from the multibox's own fields; a vertical word
  // needs a group to apply to.
  const char* vertical = vertical_alignment_word(multibox->GetAlignV());
  const char* opener = multibox_opener(multibox->GetAlignH());
  if (const char* lacking = lacking_line_alignment(multibox->GetAlignH())) written_nearby(lacking, "left-aligned lines");
  const bool plainOpener = opener == nullptr && (group || vertical != nullptr);
  if (vertical != nullptr) put(vertical);
  if (opener != nullptr) put(opener);
  if (plainOpener) {
    put('{');
    put(kTexLineBreak);
  }
  for (CEq* row = multibox->m_child; row != nullptr; row = row->m_next) {
    tex_save_type_box(row, false, true);
    put("\\cr");
    put(kTexLineBreak);
  }
  if (opener != nullptr || plainOpener) {
    put(kTexLineBreak);
    put('}');
  }
  if (attributeGroup) {
    put(kTexLineBreak);
    put('}');
  }
}

// ---- Nodes of a row ----

namespace {

using NodeWriter = void (*)(TexWriter&, CEq*);

void write_nothing(TexWriter&, CEq*) {}
// A box or multibox standing in a row (a multi-line part of a line, say) is
// written as a group of its own.
void write_box(TexWriter& w, CEq* node) { w.tex_save_box(node); }
void write_template(TexWriter& w, CEq* node) {
  if (node->m_subtype >= 0 && node->m_subtype < kTemplateKindCount) tex_save_template(w, node);
}
void write_char(TexWriter& w, CEq* node) { w.tex_save_type_char(node); }
// An accent standing alone writes its word whichever side it takes.
void write_accent(TexWriter& w, CEq* node) {
  w.tex_save_type_accent(node, true);
  w.tex_save_type_accent(node, false);
}
void write_integral(TexWriter& w, CEq* node) { w.tex_save_integral(node); }
void write_strut(TexWriter& w, CEq*) { w.put("\\mathstrut"); }
// The dialect's one strut is the whole one.
void write_part_strut(TexWriter& w, CEq* node) {
  w.written_nearby(node->m_type == EQTYPE_MATHSTRUCT_ASCENT ? "ascent strut" : "descent strut", "\\mathstrut");
  write_strut(w, node);
}
void write_phantom_box(TexWriter& w, CEq* node) {
  CEq* box = node->m_phantom_box;
  if (box == nullptr) return;
  w.put(node->m_type == EQTYPE_VPHANTOM ? "\\vphantom" : "\\hphantom");
  if (box->m_type == EQTYPE_MULTIBOX)
    w.tex_save_type_alignbox(box, true, true);
  else
    w.tex_save_type_box(box, true, true);
}
void write_align(TexWriter& w, CEq*) { w.put('&'); }
void write_hfill(TexWriter& w, CEq*) { w.put("\\hfill"); }
// A tab takes no room and draws nothing.
void write_tab(TexWriter& w, CEq*) { w.written_nearby("tab", "nothing"); }
// The space of a horizontal strut's width stands in its place: kinds 3 to 5
// are an em wide, 6 to 8 half an em, the others take no room.
void write_horizontal_strut(TexWriter& w, CEq* node) {
  const SInt32 kind = node->m_value;
  const char* space = kind >= 3 && kind <= 5 ? "\\quad" : kind >= 6 && kind <= 8 ? "\\;" : nullptr;
  w.written_nearby("horizontal strut", space != nullptr ? space : "nothing");
  if (space != nullptr) w.put(space);
}

// The space commands by space code (the low byte of the subtype, signed),
// each with the one code the reader gives it back as: the others that share
// its word are written as that width.
struct SpaceCommand {
  const char* word;
  SInt8 readsAs;
};
SpaceCommand space_command(SInt8 code) {
  switch (code) {
    case 0: return {"\\0", 0};
    case 1: case 18: case 23: case 24: return {"\\1", 1};
    case 2: case 7: case 9: case 10: case 15: case 19: case 20: case 25: case 26: return {"\\,", 7};
    case 3: case 8: case 11: case 12: case 16: case 17: case 21: case 22: return {"\\>", 8};
    case 4: case 13: case 29: return {"\\;", 4};
    case 6: case 14: case 28: return {"\\quad", 6};
    default: return {"\\ ", 5};
  }
}
// The dialect has no negative space: none is nearer than a blank's width
// the wrong way.
constexpr SInt8 kFirstNegativeSpace = 30, kLastNegativeSpace = 39;
void write_space(TexWriter& w, CEq* node) {
  const SInt8 code = SInt8(node->m_subtype & 0xFF);
  if (code >= kFirstNegativeSpace && code <= kLastNegativeSpace) return w.written_nearby("negative space", "nothing");
  const SpaceCommand command = space_command(code);
  if (command.readsAs != code) w.written_nearby("space of this width", command.word);
  w.put(command.word);
}

// By EQTYPE, 0-20.
constexpr std::array<NodeWriter, 21> kNodeWriters = {
    write_nothing,      // 0
    write_box,          // 1 box
    write_box,          // 2 multibox
    write_nothing,      // 3 row box
    write_template,     // 4
    write_char,         // 5
    write_accent,       // 6
    write_nothing,      // 7 stretchy symbol: its template writes it
    write_nothing,      // 8 large operator: likewise
    write_nothing,      // 9 wide symbol: likewise
    write_integral,     // 10
    write_strut,        // 11 math strut
    write_phantom_box,  // 12 vertical phantom
    write_phantom_box,  // 13 horizontal phantom
    write_align,        // 14 alignment mark
    write_tab,          // 15
    write_space,        // 16
    write_hfill,        // 17
    write_part_strut,   // 18 ascent strut
    write_part_strut,   // 19 descent strut
    write_horizontal_strut,  // 20
};

}  // namespace

void TexWriter::tex_save_eq(CEq* node) {
  if (node == nullptr || node->m_type < 0 || node->m_type >= SInt32(kNodeWriters.size())) return;
  kNodeWriters[size_t(node->m_type)](*this, node);
}

void TexWriter::tex_save_braced_or_plain(CEq* node) {
  if (node->m_type == EQTYPE_TEMPLATE && tex_is_template(node->m_next, EQTEMP_SUBSCRIPT_SUPERSCRIPT, EQTEMP_SUPERSCRIPT)) {
    put('{');
    tex_save_eq(node);
    put('}');
    return;
  }
  tex_save_eq(node);
}

// ---- Characters ----

namespace {

// The bytes a one-byte character cannot stand as: they would be blanks,
// a comment, a prime or half of a two-byte pair when read back.
bool needs_char_code(UInt8 code) { return code <= 32 || code >= 128 || code == '%'; }

}  // namespace

// Whether the text ends in a command word (a backslash and letters), after
// which a letter would lengthen the word. The start of the trailing run of
// letters is carried forward from the last call, so a long run of letters
// is read once, not once a letter. (Writers that mend bytes in place only
// swap braces for brackets, which leaves every run of letters as it was.)
bool TexWriter::ends_in_command_word() {
  if (letters_scanned_ > yy_pos) letters_scanned_ = letter_run_start_ = 0;
  const char* text = *yy_tex;
  for (; letters_scanned_ < yy_pos; ++letters_scanned_)
    if (!tex_is_letter(UInt8(text[letters_scanned_]))) letter_run_start_ = letters_scanned_ + 1;
  return letter_run_start_ < yy_pos && letter_run_start_ > 0 && text[letter_run_start_ - 1] == '\\';
}

void TexWriter::tex_save_type_char(CEq* node) {
  if (node == nullptr || node->m_type != EQTYPE_CHAR) return;
  const bool braced = texnode::has_accents(node) &&
                      (tex_is_template(node->m_next, EQTEMP_SUBSCRIPT_SUPERSCRIPT, EQTEMP_SUPERSCRIPT) ||
                       tex_is_template(node->m_prev, EQTEMP_LSUBSCRIPT_LSUPERSCRIPT, EQTEMP_LSUPERSCRIPT));
  if (braced) put('{');
  switch (node->m_subtype) {
    case EQCHAR_ONEBYTE: tex_save_english(node); break;
    case EQCHAR_TWOBYTE: tex_save_twobyte(node); break;
    case EQCHAR_SYMBOL: tex_save_symbol(node); break;
    default: break;
  }
  if (braced) put('}');
}

// A blank keeps a character from running into the command word before it:
// after any node but text that ends in a letter, and after text that ends
// in a command word (a right accent's, say) when a letter follows.
void TexWriter::tex_save_separator(const CEq* node) {
  if (yy_pos == 0) return;
  const CEq* prev = node->m_prev;
  const bool afterText = prev != nullptr && prev->m_type == EQTYPE_CHAR &&
                         (prev->m_subtype == EQCHAR_ONEBYTE || prev->m_subtype == EQCHAR_TWOBYTE);
  const bool letter = node->m_subtype == EQCHAR_ONEBYTE && tex_is_letter(node->m_value & 0xFF);
  if ((!afterText && tex_is_letter(UInt8(last_byte()))) || (letter && ends_in_command_word()))
    put(' ');
}

void TexWriter::tex_save_onebyte_code(UInt8 code, bool blank) {
  switch (code) {
    case '$': case '&': case '^': case '_': case '{': case '}': put('\\'); put(char(code)); return;
    case '\\':
      // The word reads back as the backslash symbol, not as text.
      written_nearby("backslash character", "\\backslash");
      put("\\backslash ");
      return;
    case '\'': put("\\'"); return;
    default: break;
  }
  if (needs_char_code(code)) {
    char digits[16] = "\\char";
    const auto end = std::to_chars(digits + 5, digits + sizeof digits - 2, unsigned(code)).ptr;
    end[0] = ' ';
    end[1] = '\0';
    put(digits);
    return;
  }
  if (blank) put(' ');
  put(char(code));
}

void TexWriter::tex_save_english(CEq* node) {
  tex_save_separator(node);
  const UInt8 code = UInt8(node->m_value & 0xFF);
  if (!texnode::has_accents(node)) {
    tex_save_onebyte_code(code, false);
    return;
  }
  tex_save_accent_lbrace(node);
  const CEq* first = node->GetAccentInfo()->first;
  tex_save_onebyte_code(code, first->m_type == EQTYPE_ACCENT && written_before_base(first));
  tex_save_accent_rbrace(node);
}

// A pair whose first byte is no lead byte, or whose second is NUL, cannot
// stand raw (it would read as two characters, or end the text): its bytes
// are written as one-byte characters.
void TexWriter::tex_save_twobyte(CEq* node) {
  tex_save_separator(node);
  const bool accents = texnode::has_accents(node);
  if (accents) tex_save_accent_lbrace(node);
  const UInt8 high = UInt8((node->m_value >> 8) & 0xFF);
  const UInt8 low = UInt8(node->m_value & 0xFF);
  if (high >= 128 && low != 0) {
    put(char(high));
    put(char(low));
  } else {
    tex_save_onebyte_code(high, accents);
    tex_save_onebyte_code(low, false);
  }
  if (accents) tex_save_accent_rbrace(node);
}

void TexWriter::tex_save_symbol(CEq* node) {
  const SInt32 row = node->m_value;
  if (!texnode::has_accents(node)) {
    switch (row) {
      case kSymbolEqual: put('='); return;
      case kSymbolMinus: put('-'); return;
      case kSymbolPlus: put('+'); return;
      default: put(get_sbtb_plug_in(__eqn, row)); return;
    }
  }
  tex_save_accent_lbrace(node);
  put(get_sbtb_plug_in(__eqn, row));
  tex_save_accent_rbrace(node);
}

// ---- Accents ----

namespace {

struct AccentCommands {
  const char* over;   // left, upper and through accents
  const char* right;  // right accents
  // The accent the dialect lacks, where over is a neighbour's word.
  const char* lacking = nullptr;
};

// By ACCENT kind, 0-29.
constexpr AccentCommands kAccentCommands[kAccentKindCount] = {
    {"\\not", nullptr},       {"\\midbar", nullptr}, {"\\bar", nullptr},         {"\\vec", nullptr},
    {"\\tilde", "\\sptilde"}, {nullptr, "'"},        {nullptr, "''"},            {nullptr, "'''"},
    {"\\dot", "\\spdot"},     {"\\ddot", "\\spddot"}, {"\\dddot", "\\spdddot"},  {"\\check", "\\spcheck"},
    {"\\hat", "\\sphat"},     {"\\breve", nullptr},  {"\\acute", "\\spacute"},   {"\\grave", nullptr},
    {"\\bprime", nullptr},
    {"\\not", nullptr, "backslash accent"},
    {"\\not", nullptr, "cross accent"},
    {"\\H", nullptr},
    {"\\circdot", nullptr},   {nullptr, "\\spdegree"},
    {"\\midbar", nullptr, "second middle bar accent"},
    {"\\midbar", nullptr, "mid accent"},
    {"\\midbar", nullptr, "parallel accent"},
    {"\\breve", nullptr, "frown accent"},
    {"\\vec", nullptr, "left-right arrow accent"},
    {"\\vec", nullptr, "second arrow accent"},
    {"\\vec", nullptr, "right harpoon accent"},
    {"\\vec", nullptr, "left harpoon accent"},
};

bool is_over_position(SInt32 position) {
  return position == EQACCENT_LEFT || position == EQACCENT_UPPER || position == EQACCENT_THROUGH;
}

// An accent's word and the side of its base it is written on. A kind whose
// word stands on the other side only is written there, its mark on the
// wrong side of its base; a lower accent is left out, its base kept.
// `lacking` names what the dialect lacks. A kind out of range has neither.
struct AccentForm {
  const char* word = nullptr;
  bool before = true;
  const char* lacking = nullptr;
};

AccentForm accent_form(const CEq* accent) {
  const SInt32 kind = accent->GetParamLong(0);
  const SInt32 position = accent->m_subtype;
  if (kind < 0 || kind >= kAccentKindCount) return {};
  if (position == EQACCENT_LOWER) return {nullptr, true, "lower accent"};
  const AccentCommands& words = kAccentCommands[kind];
  const bool over = is_over_position(position);
  if (const char* word = over ? words.over : words.right) return {word, over, words.lacking};
  if (const char* word = over ? words.right : words.over)
    return {word, !over, over ? "accent of this kind before its base" : "accent of this kind after its base"};
  return {};
}

bool written_before_base(const CEq* accent) {
  const AccentForm form = accent_form(accent);
  return form.word == nullptr || form.before;
}

// The accent chain of a character in attachment order.
std::vector<CEq*> accent_chain(const CEq* character) {
  std::vector<CEq*> chain;
  for (CEq* a = character->GetAccentInfo()->first; a != nullptr && a->m_type == EQTYPE_ACCENT; a = a->m_accent_next)
    chain.push_back(a);
  return chain;
}

}  // namespace

void TexWriter::put_accent_command(const CEq* accent, bool before) {
  const AccentForm form = accent_form(accent);
  if (form.word == nullptr) {
    // Each accent is asked on both sides: the first notes the loss.
    if (!before) return;
    if (form.lacking != nullptr)
      written_nearby(form.lacking, "its base alone");
    else
      lost(kTexNotConverted, "accent");
    return;
  }
  if (form.before != before) return;
  if (form.lacking != nullptr) written_nearby(form.lacking, form.word);
  put(form.word);
}

void TexWriter::tex_save_type_accent(CEq* accent, bool before) {
  if (accent == nullptr || accent->m_type != EQTYPE_ACCENT) return;
  put_accent_command(accent, before);
}

// A1 ... An around the character: An's command, "{", ..., "{", A1's command
// (only the accents written before their base write one here).
void TexWriter::tex_save_accent_lbrace(CEq* character) {
  const std::vector<CEq*> chain = accent_chain(character);
  for (size_t i = chain.size(); i-- > 0;) {
    put_accent_command(chain[i], true);
    if (i != 0) put('{');
  }
}

// Then A1's command, "}", A2's command, ... (only the accents written after
// their base write one here).
void TexWriter::tex_save_accent_rbrace(CEq* character) {
  const std::vector<CEq*> chain = accent_chain(character);
  for (size_t i = 0; i < chain.size(); ++i) {
    if (i != 0) put('}');
    put_accent_command(chain[i], false);
  }
}

// ---- Integral signs ----

namespace {

constexpr const char* kStretchyIntegrals[] = {"\\xint", "\\xiint", "\\xiiint", "\\xiiiint", "\\xiiiiint"};
constexpr const char* kStretchyContours[] = {"\\xoint", "\\xoiint", "\\xoiiint", "\\xoiiiint", "\\xoiiiiint"};
constexpr const char* kContours[] = {"\\oint", "\\oiint", "\\oiiint"};
constexpr char kContourWithArrow[] = "the TeX dialect has no contour integral with an arrow: written as \\oint";

template <size_t N>
const char* by_count(const char* const (&names)[N], SInt32 count) {
  return count >= 1 && count <= SInt32(N) ? names[count - 1] : nullptr;
}

}  // namespace

void TexWriter::tex_save_integral(CEq* sign) {
  if (sign == nullptr) return;
  if (sign->m_type == EQTYPE_INTEGRAL) {
    tex_save_type_kind_of_integral(sign);
    return;
  }
  if (sign->m_type != EQTYPE_VARIABLE) return;
  switch (sign->m_subtype) {
    case EQVARIABLE_INTEGRAL: put(by_count(kStretchyIntegrals, sign->m_value)); break;
    // The contour integrals with an arrow are written as plain contour
    // integrals: the dialect has no word for the arrow.
    case EQVARIABLE_OINT_ARROWR:
    case EQVARIABLE_OINT_ARROWL:
      lost(kTexForBetterOutput, kContourWithArrow);
      [[fallthrough]];
    case EQVARIABLE_OINTEGRAL: put(by_count(kStretchyContours, sign->m_value)); break;
    default: break;
  }
}

// Kind 0 repeats "\int"; the contour kinds, with or without a ring, take
// the contour word of their count (the ring has no word of its own).
void TexWriter::tex_save_type_kind_of_integral(CEq* node) {
  const SInt32 count = node->GetParamLong(1);
  switch (node->m_subtype) {
    case EQINTEGRAL_PLAIN:
      put("\\int");
      for (SInt32 i = 1; i < count && i < kMaxSignCount; ++i) put("\\!\\!\\!\\int");
      break;
    case EQINTEGRAL_CONTOUR_CLOCKWISE:
    case EQINTEGRAL_CONTOUR_COUNTERCLOCKWISE:
      lost(kTexForBetterOutput, kContourWithArrow);
      [[fallthrough]];
    case EQINTEGRAL_CONTOUR: put(by_count(kContours, count)); break;
    default: break;
  }
}
