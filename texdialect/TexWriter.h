// The writer of the TeX dialect. One TexWriter makes one text: it holds the
// text block and the export's document and form, so that exports never share
// state. The dispatch by node type, boxes, multiboxes, characters, accents,
// integral signs and the leaf nodes are in TexWriter.cpp; the attribute
// commands, runs and function names in TexStyles.cpp; the templates in
// TexTemplates.cpp.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "model/CEq.h"
#include "texdialect/TexDialect.h"
#include "platform/memory/MacMemory.h"

class CEqn;

// The own-attribute bits of a node's flag word that the writer reads.
inline constexpr UInt32 kTexMathType = 0x1;
inline constexpr UInt32 kTexSize = 0x2;
inline constexpr UInt32 kTexStyle = 0x4;
inline constexpr UInt32 kTexClass = 0x8;
inline constexpr UInt32 kTexFontName = 0x10;
inline constexpr UInt32 kTexFontSize = 0x20;
inline constexpr UInt32 kTexFace = 0x40;
inline constexpr UInt32 kTexFurther = 0x1000;
// A box sets attributes when its flags meet this mask.
inline constexpr UInt32 kTexAttributeMask = 0x107e;
// A run opens braces only for these bits (the style alone divides runs).
inline constexpr UInt32 kTexGroupMask = 0x107a;

// Whether a font name can be written: the quoted value of a \font
// definition holds no quote, backslash or NUL.
bool tex_writes_font_name(std::string_view name);

// The line break of the dialect: a carriage return.
inline constexpr char kTexLineBreak = '\r';

class TexWriter {
 public:
  TexWriter(CEqn* document, UInt8 minimumPlainTeX);
  ~TexWriter();
  TexWriter(const TexWriter&) = delete;
  TexWriter& operator=(const TexWriter&) = delete;

  // "$$", the root, "$$" and a NUL: the finished block, which the caller
  // takes over; null for a null node.
  Handle eq_to_tex(CEq* node);

  // ---- Appends ----
  void put(const char* text);
  void put(char c);
  // The last byte written; 0 before the first.
  char last_byte() const;
  // The byte count written so far.
  SInt32 length() const { return yy_pos; }
  bool minimum_plain() const { return (gMinimumPlainTeXstyle & 1) != 0; }
  CEqn* document() const { return __eqn; }
  // The block being written (for the few writers that mend what they wrote).
  Handle text_block() const { return yy_tex; }

  // ---- Losses ----
  // Records what the text cannot carry (once each).
  void lost(const char* message, const std::string& detail);
  // A word the dialect lacks: records the construct as not converted and
  // writes nothing; a word it has is written.
  void put_word(const char* word, const char* construct);
  // A construct the dialect lacks, written as a neighbour that reads back as
  // something else: "the TeX dialect has no <construct>: written as <word>".
  void written_nearby(const std::string& construct, const std::string& word);
  // A character style without a form (the function and text styles have
  // words, styles in the math style's font a face switch): its characters
  // come back in the math style.
  void note_lacking_style() { written_nearby("character style of this kind", "the math style"); }
  const std::vector<TexLoss>& losses() const { return losses_; }

  // ---- Nodes (TexWriter.cpp) ----
  void tex_save_eq(CEq* node);
  // A template slot: a box with braces, a multibox in its own form.
  void tex_save_box(CEq* slot);
  void tex_save_type_box(CEq* box, bool standalone, bool group);
  void tex_save_type_alignbox(CEq* multibox, bool standalone, bool group);
  void tex_save_type_char(CEq* node);
  // The accent's word when it stands on the side asked for (before or
  // after its base).
  void tex_save_type_accent(CEq* accent, bool before);
  void tex_save_integral(CEq* sign);
  // A node of a row that stands in braces so that the script after it
  // applies to it whole.
  void tex_save_braced_or_plain(CEq* node);

  // ---- Attributes, runs and function names (TexStyles.cpp) ----
  CEq* tex_save_style(CEq* first, CEq* last, UInt32 mask, UInt32 boxFlags, EQSIZE boxSize, UInt16 boxClass);
  CEq* tex_save_function(CEq* first, CEq* last);
  // The text-style characters from first on, before end; returns the node
  // after them.
  CEq* tex_save_text(CEq* first, const CEq* end);
  // The header ("\mathstyle", size and class commands) of a box or multibox
  // and whether its group opens; the font switches after the "{".
  void tex_save_attribute_header(const CEq* box, bool free);
  bool tex_attribute_group_opens(const CEq* box) const;
  void tex_save_font_switches(const CEq* box, bool free);
  void tex_save_box_size(EQSIZE sizeClass);
  void tex_save_part(UInt16 mathClass);
  void tex_save_fontsize(const CEq* node);
  void tex_save_fontface(const CEq* node);
  void tex_save_fontname(const CEq* node);
  // The candidate bits (own-attribute bits) whose stretch of siblings from
  // node on, up to last, is longest; all of them on a tie, 0 when none holds
  // any.
  UInt32 eq_get_max_length_flag(const CEq* node, const CEq* last, UInt32 candidates) const;
  // A character whose style is written as a face switch of its own.
  bool writes_style_face(const CEq* node) const;
  // The own-attribute bits and face runs are grouped by: the node's, with
  // the face of a style written as a face.
  UInt32 run_flags(const CEq* node) const;
  SInt16 run_face(const CEq* node) const;

 private:
  // Records the colours, nudges and font names the text leaves out.
  void note_unwritten_attributes(const CEq* root);
  bool lacks_style_form(const CEq& node) const;
  bool lacks_font_name_form(const CEq& node) const;
  void tex_save_box_children(CEq* box, UInt32 mask);
  void tex_save_english(CEq* node);
  void tex_save_twobyte(CEq* node);
  void tex_save_symbol(CEq* node);
  void tex_save_onebyte_code(UInt8 code, bool blank);
  void tex_save_separator(const CEq* node);
  bool ends_in_command_word();
  void tex_save_accent_lbrace(CEq* character);
  void tex_save_accent_rbrace(CEq* character);
  // An accent's word when it stands on that side of its base, recording a
  // missing word or a neighbour's.
  void put_accent_command(const CEq* accent, bool before);
  void tex_save_type_kind_of_integral(CEq* node);
  void write_letters(CEq* from, SInt32 count);
  void write_face_group(CEq* from, SInt32 count);

  Handle yy_tex = nullptr;  // the text block while it is being written
  SInt32 yy_pos = 0;        // its size so far
  // How far ends_in_command_word has read, and where the run of letters
  // that ends there starts.
  SInt32 letters_scanned_ = 0;
  SInt32 letter_run_start_ = 0;
  CEqn* __eqn = nullptr;    // the document being written
  UInt8 gMinimumPlainTeXstyle = 0;
  std::vector<TexLoss> losses_;
  // Whether each style is written as a face, for letters, digits and other
  // characters: 0 not yet known, 1 yes, -1 no.
  mutable std::array<std::array<SInt8, 3>, kStyleTableCount> m_style_faces{};
};

// ---- Shared by the writer's files ----

// The n-th child (0-based) of node; null past the last.
CEq* tex_child(const CEq* node, SInt32 n);
// One-byte letter by the C locale's classification (A-Z, a-z).
constexpr bool tex_is_letter(SInt32 code) { return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z'); }
bool tex_is_template(const CEq* node, SInt32 firstKind, SInt32 lastKind);
// A one-byte letter in the function style: written as part of a word
// (TexStyles.cpp).
bool tex_is_function_letter(const CEq* node);
// A one- or two-byte character of its own text style: written in "\text{}".
bool tex_is_text_character(const CEq* node);
// The text of one template node (TexTemplates.cpp).
void tex_save_template(TexWriter& writer, CEq* node);
