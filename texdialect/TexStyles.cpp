// The attribute commands of boxes and runs, the division of a box's children
// into runs that share their attributes, and function names.
#include <charconv>
#include <cstring>

#include "model/CEqn.h"
#include "model/EqPlugIn.h"
#include "model/OpenTypeFontNames.h"
#include "texdialect/TexCommandTable.h"
#include "texdialect/TexNodeQueries.h"
#include "texdialect/TexWriter.h"

namespace {

// ---- Vocabularies ----

const char* size_class_command(EQSIZE size) {
  switch (size) {
    case EQSIZE_FULL: return "\\fullstyle";
    case EQSIZE_SUBSCRIPT: return "\\scriptstyle";
    case EQSIZE_SUBSUBSCRIPT:
    case EQSIZE_SUBSUBSUBSCRIPT: return "\\scriptscriptstyle";
    case EQSIZE_SYMBOL:
    case EQSIZE_INTEGRAL: return "\\symbolstyle";
    case EQSIZE_SUBSYMBOL:
    case EQSIZE_SUBINTEGRAL: return "\\scriptsymbolstyle";
    default: return nullptr;
  }
}

const char* math_class_command(UInt16 part) {
  switch (part) {
    case EQPART_ORDINARY:
    case EQPART_LETTER:
    case EQPART_DIGIT: return "\\mathord";
    case EQPART_LARGEOP: return "\\mathop";
    case EQPART_UNARY:
    case EQPART_BINARY: return "\\mathbin";
    case EQPART_RELATION: return "\\mathrel";
    case EQPART_OPENING: return "\\mathopen";
    case EQPART_CLOSING: return "\\mathclose";
    case EQPART_PUNCTUATION: return "\\mathpunct";
    default: return nullptr;
  }
}

constexpr SInt16 kBold = 1;
constexpr SInt16 kItalic = 2;

// Each switch adds its bit to the face: bold italic is both.
const char* face_switch(SInt16 face) {
  if (face == 0) return "\\rm ";
  if ((face & kBold) && (face & kItalic)) return "\\bf \\it ";
  if (face & kBold) return "\\bf ";
  if (face & kItalic) return "\\it ";
  return nullptr;
}

// The faces a switch carries whole.
bool face_has_switch(SInt16 face) { return face == 0 || face == kBold || face == kItalic; }

// A style's family and face, with a full font name ("KVCenturyNew Italic")
// split into the two.
struct StyleFont {
  unsigned char family[256] = {};
  short face = 0;
};
StyleFont style_font(const STYLE_TABLE& style) {
  StyleFont font;
  Simplify_OTF_FullName_Into_FamilyAndFace(style.name, style.face, font.family, font.face);
  return font;
}

bool same_family(const StyleFont& a, const StyleFont& b) {
  return std::memcmp(a.family, b.family, size_t(a.family[0]) + 1) == 0;
}

struct FaceGroup {
  const char* opener;
  const char* closer;
};

// The face group of function words, by the face of the function style in
// the default style table.
FaceGroup function_face_group(void* document) {
  const SInt16 face = get_styletbl_plug_in(document, EQSTYLE_FUNCTION);
  const bool bold = face & kBold, italic = face & kItalic;
  if (bold && italic) return {"\\it{\\bf{", "}}"};
  if (bold) return {"\\bf{", "}"};
  if (italic) return {"\\it{", "}"};
  return {"\\rm{", "}"};
}

// ---- Nodes ----

UInt32 own(const CEq* node) { return node->m_flags & kTexAttributeMask; }

bool same_font_name(const CEq* a, const CEq* b) {
  const HString& x = a->m_char_info.m_name;
  const HString& y = b->m_char_info.m_name;
  return x.is_empty() || y.is_empty() || x == y;
}

}  // namespace

bool tex_is_function_letter(const CEq* node) {
  return node != nullptr && node->m_type == EQTYPE_CHAR && node->m_subtype == EQCHAR_ONEBYTE &&
         (node->m_style & 0xFF) == EQSTYLE_FUNCTION && tex_is_letter(node->m_value & 0xFF);
}

bool tex_is_text_character(const CEq* node) {
  return node != nullptr && node->m_type == EQTYPE_CHAR &&
         (node->m_subtype == EQCHAR_ONEBYTE || node->m_subtype == EQCHAR_TWOBYTE) && texnode::has(node, kTexStyle) &&
         (node->m_style & 0xFF) == EQSTYLE_TEXT;
}

namespace {

bool same_size_and_class(const CEq* a, const CEq* b) { return a->m_size == b->m_size && a->m_part == b->m_part; }

// The node after last: where a range that ends at last stops (null for the
// end of the list).
const CEq* end_of(const CEq* last) { return last != nullptr ? last->m_next : nullptr; }

// ---- Words ----

// A word of letters with a backslash in front; words longer than any
// command or symbol name are cut, which no lookup then matches.
class Word {
 public:
  Word() { m_text[0] = '\\'; }
  bool add(SInt32 code) {
    if (m_length + 2 >= SInt32(sizeof m_text)) return false;
    m_text[++m_length] = char(code);
    m_text[m_length + 1] = '\0';
    return true;
  }
  SInt32 letters() const { return m_length; }
  const char* command() const { return m_text; }

 private:
  char m_text[72] = {};
  SInt32 m_length = 0;
};

// The letters from node on, at most count of them, that pass accept.
template <typename Accept>
Word word_from(const CEq* node, SInt32 count, Accept accept) {
  Word word;
  for (const CEq* n = node; n != nullptr && word.letters() < count && accept(n); n = n->m_next)
    if (!word.add(n->m_value & 0xFF)) break;
  return word;
}

}  // namespace

// ---- Commands ----

// The size classes the dialect lacks: the nearest word, or none (the user
// sizes: their items take the size around them).
void TexWriter::tex_save_box_size(EQSIZE sizeClass) {
  const char* command = size_class_command(sizeClass);
  if (command == nullptr)
    written_nearby("user size", "the size around it");
  else if (sizeClass == EQSIZE_SUBSUBSUBSCRIPT)
    written_nearby("sub-sub-subscript size", command);
  else if (sizeClass == EQSIZE_INTEGRAL)
    written_nearby("integral symbol size", command);
  put(command);
}

void TexWriter::tex_save_part(UInt16 mathClass) { put(math_class_command(mathClass)); }

void TexWriter::tex_save_fontsize(const CEq* node) {
  const float size = node->m_char_info.m_size;
  if (size < 1.0f || minimum_plain()) return;
  // One decimal, whatever the process locale.
  char text[64] = "\\size";
  char* end = std::to_chars(text + 5, text + sizeof text - 4, double(size), std::chars_format::fixed, 1).ptr;
  std::memcpy(end, "pt ", 4);
  put(text);
}

void TexWriter::tex_save_fontface(const CEq* node) { put(face_switch(run_face(node))); }

// The dialect names a font by a command that a \font definition gives it;
// the definition stands right before its one use (a later one gives the
// command another font). A name the quoted value cannot hold is not written.
void TexWriter::tex_save_fontname(const CEq* node) {
  const std::string_view name = node->m_char_info.m_name.view();
  if (minimum_plain() || !tex_writes_font_name(name)) return;
  put("\\font\\itemfont=\"");
  put(std::string(name).c_str());
  put("\"\\itemfont ");
}

bool tex_writes_font_name(std::string_view name) {
  return !name.empty() && name.find_first_of("\"\\") == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

namespace {

// The style the math style gives a letter or a digit.
SInt32 automatic_style(const CEq* character) {
  const SInt32 code = character->m_value & 0xFF;
  if (tex_is_letter(code)) return EQSTYLE_VARIABLE;
  if (code >= '0' && code <= '9') return EQSTYLE_NUMBER;
  return EQSTYLE_MATH;
}

// The column of a character's kind in the writer's table of style faces.
size_t character_kind(const CEq* character) {
  switch (automatic_style(character)) {
    case EQSTYLE_VARIABLE: return 0;
    case EQSTYLE_NUMBER: return 1;
    default: return 2;
  }
}

}  // namespace

// A style in the math style's font family whose face a switch carries is
// written as that face, where the reader takes the face back to it. The
// answer depends only on the style and the character's kind: it is worked
// out once for each.
bool TexWriter::writes_style_face(const CEq* node) const {
  if (__eqn == nullptr || node == nullptr || node->m_type != EQTYPE_CHAR || node->m_subtype != EQCHAR_ONEBYTE ||
      !texnode::has(node, kTexStyle) || texnode::has(node, kTexFace | kTexFontName) ||
      tex_is_function_letter(node) || tex_is_text_character(node))
    return false;
  if (node->m_style <= EQSTYLE_MATH || node->m_style >= EQSTYLE_BLACKBOARD) return false;
  SInt8& known = m_style_faces[size_t(node->m_style)][character_kind(node)];
  if (known == 0) {
    const SInt16 face = style_font(__eqn->m_style[node->m_style]).face;
    known = face_has_switch(face) && texnode::style_of_face(*__eqn, node, face) == node->m_style ? 1 : -1;
  }
  return known > 0;
}

SInt32 texnode::style_of_face(const CEqn& document, const CEq* character, SInt16 face) {
  if (character == nullptr || character->m_type != EQTYPE_CHAR || character->m_subtype != EQCHAR_ONEBYTE)
    return -1;
  const StyleFont math = style_font(document.m_style[EQSTYLE_MATH]);
  if (math.face != 0) return -1;
  const auto stands_for = [&](SInt32 style) {
    const StyleFont font = style_font(document.m_style[style]);
    return font.face == face && same_family(font, math);
  };
  if (const SInt32 automatic = automatic_style(character); automatic != EQSTYLE_MATH && stands_for(automatic))
    return automatic;
  for (SInt32 style = EQSTYLE_FUNCTION; style < EQSTYLE_BLACKBOARD; ++style)
    if (stands_for(style)) return style;
  return -1;
}

UInt32 TexWriter::run_flags(const CEq* node) const {
  return writes_style_face(node) ? node->m_flags | kTexFace : node->m_flags;
}

SInt16 TexWriter::run_face(const CEq* node) const {
  return writes_style_face(node) ? style_font(__eqn->m_style[node->m_style]).face : node->m_char_info.m_face;
}

// ---- Attribute headers of boxes and multiboxes ----

void TexWriter::tex_save_attribute_header(const CEq* box, bool free) {
  const CEq* parent = box->m_parent;
  if (free) {
    if (texnode::has(box, kTexMathType)) put("\\mathstyle");
    if (texnode::has(box, kTexSize)) tex_save_box_size(box->m_size);
    if (texnode::has(box, kTexClass)) tex_save_part(box->m_part);
    return;
  }
  if (texnode::has(box, kTexMathType) && !texnode::has(parent, kTexMathType)) put("\\mathstyle");
  if (texnode::has(box, kTexSize) && box->m_size != parent->m_size && !texnode::has(parent, kTexSize))
    tex_save_box_size(box->m_size);
  if (texnode::has(box, kTexClass) && box->m_part != parent->m_part && !texnode::has(parent, kTexClass))
    tex_save_part(box->m_part);
}

bool TexWriter::tex_attribute_group_opens(const CEq* box) const {
  const CEq* parent = box->m_parent;
  if (parent == nullptr) return true;
  const auto differs = [&](UInt32 bit, bool valuesDiffer) {
    return texnode::has(box, bit) && valuesDiffer && !texnode::has(parent, bit);
  };
  return (texnode::has(box, kTexMathType) && !texnode::has(parent, kTexMathType)) ||
         differs(kTexSize, box->m_size != parent->m_size) || differs(kTexClass, box->m_part != parent->m_part) ||
         (texnode::has(box, kTexFontName) && (!texnode::has(parent, kTexFontName) || same_font_name(box, parent))) ||
         (texnode::has(box, kTexFontSize) &&
          (!texnode::has(parent, kTexFontSize) || box->m_char_info.m_size != parent->m_char_info.m_size)) ||
         differs(kTexFace, box->m_char_info.m_face != parent->m_char_info.m_face);
}

void TexWriter::tex_save_font_switches(const CEq* box, bool free) {
  const CEq* parent = box->m_parent;
  if (texnode::has(box, kTexFontName) &&
      (free || !texnode::has(parent, kTexFontName) || box->m_char_info.m_name != parent->m_char_info.m_name))
    tex_save_fontname(box);
  if (texnode::has(box, kTexFontSize) &&
      (free || !texnode::has(parent, kTexFontSize) || box->m_char_info.m_size != parent->m_char_info.m_size))
    tex_save_fontsize(box);
  if (texnode::has(box, kTexFace) &&
      (free || !texnode::has(parent, kTexFace) || box->m_char_info.m_face != parent->m_char_info.m_face))
    tex_save_fontface(box);
}

// ---- Runs ----

// 0x1000 counts like the other bits, so that a node whose only new bit it is
// still gets a group of its own.
UInt32 TexWriter::eq_get_max_length_flag(const CEq* node, const CEq* last, UInt32 candidates) const {
  constexpr UInt32 kBits[] = {kTexMathType, kTexSize, kTexStyle, kTexClass, kTexFontName, kTexFontSize, kTexFace, kTexFurther};
  UInt32 chosen = 0;
  SInt32 longest = 0;
  for (const UInt32 bit : kBits) {
    if ((candidates & bit) == 0) continue;
    SInt32 count = 0;
    for (const CEq* n = node; n != nullptr && (run_flags(n) & bit) != 0; n = n->m_next) {
      ++count;
      if (n == last) break;
    }
    if (count > longest) {
      longest = count;
      chosen = 0;
    }
    if (count == longest && count > 0) chosen |= bit;
  }
  return chosen;
}

CEq* TexWriter::tex_save_style(CEq* first, CEq* last, UInt32 mask, UInt32 boxFlags, EQSIZE boxSize, UInt16 boxClass) {
  const UInt32 out = kTexAttributeMask & ~mask;
  const CEq* stop = end_of(last);
  const auto belongs = [&](const CEq* n) { return (run_flags(n) & mask) == mask && (run_flags(n) & out) == 0; };
  CEq* node = first;
  while (node != nullptr && node != stop && (run_flags(node) & mask) == mask) {
    if ((run_flags(node) & out) != 0) {
      if (const UInt32 chosen = eq_get_max_length_flag(node, last, out); chosen != 0) {
        node = tex_save_style(node, last, mask | chosen, boxFlags, boxSize, boxClass);
        continue;
      }
    }
    // The run: node and the following siblings of the group with its size,
    // math class and, where the group writes them, face and font name.
    const auto joins = [&](const CEq* n) {
      return belongs(n) && same_size_and_class(n, node) && ((mask & kTexFace) == 0 || run_face(n) == run_face(node)) &&
             ((mask & kTexFontName) == 0 || n->m_char_info.m_name == node->m_char_info.m_name);
    };
    CEq* runLast = node;
    while (runLast != last && runLast->m_next != nullptr && joins(runLast->m_next))
      runLast = runLast->m_next;
    const bool bare = (boxFlags & mask) == mask && node->m_size == boxSize && node->m_part == boxClass;
    const bool braces = !bare && (mask & kTexGroupMask) != 0;
    if (!bare) {
      if (mask & kTexMathType) put("\\mathstyle");
      if (mask & kTexSize) tex_save_box_size(node->m_size);
      if (mask & kTexClass) tex_save_part(node->m_part);
      if (braces) put('{');
      if (mask & kTexFontName) tex_save_fontname(node);
      if (mask & kTexFontSize) tex_save_fontsize(node);
      if (mask & kTexFace) tex_save_fontface(node);
    }
    CEq* const after = runLast->m_next;
    for (CEq* n = node; n != nullptr && n != after;) {
      if (tex_is_function_letter(n)) {
        n = tex_save_function(n, runLast);
        continue;
      }
      if (tex_is_text_character(n)) {
        n = tex_save_text(n, after);
        continue;
      }
      tex_save_braced_or_plain(n);
      n = n->m_next;
    }
    if (braces) put('}');
    node = after;
  }
  return node;
}

// ---- Text ----

// Characters in the text style, up to end: "\text{...}".
CEq* TexWriter::tex_save_text(CEq* first, const CEq* end) {
  put("\\text{");
  CEq* n = first;
  for (; n != end && tex_is_text_character(n); n = n->m_next) tex_save_type_char(n);
  put('}');
  return n;
}

// ---- Function names ----

// The letters of a word after its backslash, as they are (they have no
// accents).
void TexWriter::write_letters(CEq* from, SInt32 count) {
  for (CEq* n = from; n != nullptr && count-- > 0; n = n->m_next) put(char(n->m_value & 0xFF));
}

// Letters in a face group are characters like any others, accents included.
// The group keeps the face but not the function style.
void TexWriter::write_face_group(CEq* from, SInt32 count) {
  const FaceGroup group = function_face_group(__eqn);
  put(group.opener);
  for (CEq* n = from; n != nullptr && count-- > 0; n = n->m_next) {
    if (texnode::has(n, kTexStyle)) note_lacking_style();
    tex_save_type_char(n);
  }
  put(group.closer);
}

CEq* TexWriter::tex_save_function(CEq* first, CEq* last) {
  if (first == nullptr) return nullptr;
  if (!tex_is_function_letter(first)) return first;
  // The run: function letters with first's size and class and no attribute
  // bit that first lacks.
  SInt32 n = 0;
  CEq* after = first;
  const UInt32 extra = kTexAttributeMask & ~own(first);
  for (const CEq* stop = end_of(last); after != nullptr && after != stop && tex_is_function_letter(after) &&
                                        same_size_and_class(after, first) && (after->m_flags & extra) == 0;
       after = after->m_next)
    ++n;

  CEq* node = first;
  for (SInt32 done = 0; done < n;) {
    const SInt32 left = n - done;
    const auto plain = [](const CEq* c) { return tex_is_function_letter(c) && !texnode::has_accents(c); };
    // A command word or a symbol name goes into a face group, so that it
    // does not read back as that command or symbol.
    const Word command = word_from(node, left, plain);
    SInt32 taken = 0;
    if (command.letters() > 0 && yy_is_tex_command(command.command()) >= 0) {
      taken = command.letters();
    } else {
      const UInt32 style = node->m_flags & kTexStyle;
      const Word symbol =
          word_from(node, left, [&](const CEq* c) { return plain(c) && (c->m_flags & kTexStyle) == style; });
      if (symbol.letters() > 0 && yy_is_symbol_exactly(__eqn, symbol.command()) >= 0) taken = symbol.letters();
    }
    if (taken > 0) {
      write_face_group(node, taken);
    } else if (long row = 0, length = 0;
               eq_is_function_plug_in(__eqn, node, &row, &length) && length > 0 && length <= left &&
               word_from(node, SInt32(length), plain).letters() == length) {
      // A function name of the model's list: "\sin".
      put('\\');
      write_letters(node, SInt32(length));
      taken = SInt32(length);
    } else {
      // Any other word of two letters or more: an operator, as TeX sets
      // "\log" ("\mathop{\rm rank}\nolimits"), which reads back as its
      // function-style letters. A single letter would be centred on the
      // axis as an operator, and accents cannot stand in the word: those
      // go into a face group.
      if (left > 1 && word_from(node, left, plain).letters() == left) {
        put("\\mathop{\\rm ");
        write_letters(node, left);
        put("}\\nolimits");
      } else {
        write_face_group(node, left);
      }
      taken = left;
    }
    for (SInt32 i = 0; i < taken && node != nullptr; ++i) node = node->m_next;
    done += taken;
  }
  // A blank ends a command word before a letter, and at the end of a slot;
  // a face group needs none.
  const CEq* box = first->m_parent;
  const bool letterAfter = after != nullptr && after->m_type == EQTYPE_CHAR &&
                           after->m_subtype == EQCHAR_ONEBYTE && tex_is_letter(after->m_value & 0xFF);
  const bool endOfSlot = after == nullptr && box != nullptr && box->m_parent != nullptr;
  if (tex_is_letter(UInt8(last_byte())) && (letterAfter || endOfSlot)) put(' ');
  return after;
}
