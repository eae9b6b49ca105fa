#include "model/kvf/KvfWriter.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <deque>
#include <new>
#include <type_traits>

#include "model/OpenTypeFontNames.h"
#include "model/kvf/KvfFontMemo.h"
#include "model/kvf/KvfTokenizer.h"

namespace {

constexpr long kTitleBytes = 255;
constexpr char kNoWindowTitle[] = "Dezodavov Document";

// The faces the style lines carry; any other is written 0.
bool is_written_face(SInt32 face) { return face == 1 || face == 2 || face == 3 || face == 129 || face == 131; }

// The font of a style entry as its line names it: for the program's
// OpenType fonts the family and the face the full name stands for.
void style_line_font(unsigned char* name, SInt32& face) {
  if (name[0] < 2 || name[1] != 'K' || name[2] != 'V' || !isOpenTypeFont(name, SInt16(face), nullptr)) return;
  Str255 family;
  short reduced = short(face);
  Simplify_OTF_FullName_Into_FamilyAndFace(name, short(face), family, reduced);
  std::memcpy(name, family, size_t(family[0]) + 1);
  face = reduced;
}

void save_font_entries(std::string& out, rb_tree_t* node) {
  if (node == nullptr) return;
  save_font_entries(out, node->left);
  if (const auto* entry = static_cast<const __fontinfo_t*>(node->data); entry != nullptr && !entry->name.is_empty()) {
    kvf_cat(out, "\\FONT(", long(entry->index), ',');
    kvf_escape_text(out, entry->name.view(), false);
    kvf_cat(out, ")\r");
  }
  save_font_entries(out, node->right);
}

// Space to put a text together in. The thread keeps it between writes (up
// to a size), so writing a document again grows no buffer and touches no
// fresh memory; a write inside a write takes a space of its own.
class ScratchText {
 public:
  ScratchText() : m_text(take()) {}
  ~ScratchText() {
    if (m_text.capacity() > kKeptBytes)
      std::string().swap(m_text);
    else
      m_text.clear();
    --depth();
  }
  ScratchText(const ScratchText&) = delete;
  ScratchText& operator=(const ScratchText&) = delete;
  std::string& text() { return m_text; }

 private:
  static constexpr size_t kKeptBytes = size_t(4) << 20;
  static size_t& depth() {
    thread_local size_t taken = 0;
    return taken;
  }
  static std::string& take() {
    thread_local std::deque<std::string> spaces;  // a deque: taking one moves none already taken
    if (depth() == spaces.size()) spaces.emplace_back();
    std::string& text = spaces[depth()++];
    text.clear();
    return text;
  }
  std::string& m_text;
};

// Everything the settings' table lines are written from, in a form compared
// as bytes: the styles' names and faces, the size and spacing tables (units
// and the values' bits), the gaps, the fonts' names, the arrows, the keyword
// form and the fonts' names installed (a style's font is written as its
// family). Made from zero, so that no byte is left to chance.
struct TableLinesSource {
  struct Style {
    Str63 name;
    SInt16 face;
  };
  struct Length {
    UInt32 unit;
    UInt32 value;
  };
  struct Arrow {
    SInt32 count, value, width, height;
    GLYPH_PIECE pieces[kGlyphPieceCount];
  };
  Style styles[kStyleTableCount];
  Length sizes[kSizeTableCount];
  Length spacings[kSpacingTableCount];
  UInt8 gaps[kGapTableSize];
  Str63 fonts[kFontTableCount];
  Arrow left, right;
  FontNamesGeneration names;
  UInt32 short_keywords;

  void describe(const CEqn& doc, bool short_keys) {
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    for (SInt32 i = 0; i < kStyleTableCount; ++i) {
      copy_name(styles[i].name, doc.m_style[i].name, std::min<UInt8>(doc.m_style[i].name[0], 63));
      styles[i].face = doc.m_style[i].face;
    }
    describe_lengths(sizes, doc.m_size);
    describe_lengths(spacings, doc.m_spacing);
    std::memcpy(gaps, doc.m_gap, sizeof gaps);
    for (SInt32 i = 0; i < kFontTableCount; ++i)
      copy_name(fonts[i], doc.m_font[i], doc.m_font[i][0] <= 63 ? doc.m_font[i][0] : 0);
    describe_arrow(left, doc.m_left_arrow, doc.m_left_arrow_pieces);
    describe_arrow(right, doc.m_right_arrow, doc.m_right_arrow_pieces);
    names = font_names_generation();
    short_keywords = short_keys ? 1 : 0;
  }
  bool operator==(const TableLinesSource& other) const { return std::memcmp(this, &other, sizeof *this) == 0; }

 private:
  // A Pascal name's length and the bytes of it that are written (a style's
  // first 63, a font's none when it claims more).
  static void copy_name(Str63 to, const Str63 from, size_t written) {
    to[0] = from[0];
    std::memcpy(to + 1, from + 1, written);
  }
  template <size_t N>
  static void describe_lengths(Length (&to)[N], const HUnit (&from)[N]) {
    for (size_t i = 0; i < N; ++i) {
      to[i].unit = UInt32(UInt8(from[i].unit()));
      const float value = from[i].value();
      std::memcpy(&to[i].value, &value, sizeof value);
    }
  }
  static void describe_arrow(Arrow& to, const GLYPH& glyph, const GLYPH_PIECE* pieces) {
    to.count = glyph.count;
    to.value = glyph.value;
    to.width = glyph.width;
    to.height = glyph.height;
    std::memcpy(to.pieces, pieces, sizeof to.pieces);
  }
};
static_assert(std::has_unique_object_representations_v<TableLinesSource>, "no padding: compared as bytes");

// The document's tables as they lie in it, the bytes the description is
// made from: when they are the same as at the last description, so is the
// description (with the same fonts' names and keyword form), and it is not
// made again. Padding and a name's unused bytes count here where the
// description leaves them out: a document that differs only there takes
// the longer way.
struct TableBytes {
  STYLE_TABLE styles[kStyleTableCount];
  HUnit sizes[kSizeTableCount];
  HUnit spacings[kSpacingTableCount];
  UInt8 gaps[kGapTableSize];
  Str63 fonts[kFontTableCount];
  GLYPH_PIECE left[kGlyphPieceCount], right[kGlyphPieceCount];
  SInt32 glyphs[2][4];  // count, value, width and height of the two arrows

  static void glyph_fields(const GLYPH& glyph, SInt32 (&to)[4]) {
    to[0] = glyph.count;
    to[1] = glyph.value;
    to[2] = glyph.width;
    to[3] = glyph.height;
  }
  bool same_as(const CEqn& doc) const {
    SInt32 left_glyph[4], right_glyph[4];
    glyph_fields(doc.m_left_arrow, left_glyph);
    glyph_fields(doc.m_right_arrow, right_glyph);
    return std::memcmp(styles, doc.m_style, sizeof styles) == 0 && std::memcmp(sizes, doc.m_size, sizeof sizes) == 0 &&
           std::memcmp(spacings, doc.m_spacing, sizeof spacings) == 0 &&
           std::memcmp(gaps, doc.m_gap, sizeof gaps) == 0 && std::memcmp(fonts, doc.m_font, sizeof fonts) == 0 &&
           std::memcmp(left, doc.m_left_arrow_pieces, sizeof left) == 0 &&
           std::memcmp(right, doc.m_right_arrow_pieces, sizeof right) == 0 &&
           std::memcmp(glyphs[0], left_glyph, sizeof left_glyph) == 0 &&
           std::memcmp(glyphs[1], right_glyph, sizeof right_glyph) == 0;
  }
  void take(const CEqn& doc) {
    std::memcpy(styles, doc.m_style, sizeof styles);
    std::memcpy(sizes, doc.m_size, sizeof sizes);
    std::memcpy(spacings, doc.m_spacing, sizeof spacings);
    std::memcpy(gaps, doc.m_gap, sizeof gaps);
    std::memcpy(fonts, doc.m_font, sizeof fonts);
    std::memcpy(left, doc.m_left_arrow_pieces, sizeof left);
    std::memcpy(right, doc.m_right_arrow_pieces, sizeof right);
    glyph_fields(doc.m_left_arrow, glyphs[0]);
    glyph_fields(doc.m_right_arrow, glyphs[1]);
  }
};

// The table lines a thread wrote last, with what they were written from.
// One program's documents carry the same tables, and their some 250 lines
// were most of writing a small equation.
struct TableLinesMemo {
  bool known = false;
  TableLinesSource source;
  std::string lines;
  // The bytes of the document whose description `source` is.
  TableBytes bytes;
};

TableLinesMemo& table_lines_memo() {
  thread_local TableLinesMemo memo;
  return memo;
}

// What write puts together, appended to out at once.
template <typename Write>
auto append_to(HString& out, Write write) {
  ScratchText space;
  const auto result = write(space.text());
  out.ncat(space.text().data(), long(space.text().size()));
  return result;
}

}  // namespace

CKvfWriter::CKvfWriter(CEqn& doc, const KvfWriteOptions& options) : m_doc(doc), m_options(options) { m_fonts.set_search_by(__fonttree_t::kByName); }

void CKvfWriter::reset_font_index() {
  m_fonts.Clear();
  m_next_font = 0;
}

SInt32 CKvfWriter::font_number(const HString& name) {
  __fontinfo_t key;
  key.name = name;
  if (const __fontinfo_t* found = m_fonts.Search(key)) return found->index;
  auto* entry = new __fontinfo_t;
  entry->index = m_next_font;
  entry->name = name;
  if (!m_fonts.Insert(entry)) {
    delete entry;
    return -1;
  }
  return m_next_font++;
}

int CKvfWriter::eq_save_all(std::string& out) {
  reset_font_index();
  // The content first: it numbers the fonts the settings list.
  ScratchText content;
  eq_save_content(content.text());
  eq_save_information(out);
  eq_save_setting(out, EQCOLOR_SAVE_ALL);
  out += content.text();
  reset_font_index();
  return 1;
}

int CKvfWriter::eq_save_information(std::string& out) {
  const bool compact = m_options.compact;
  const KvfEnvironment& env = kvf_environment();
  Str255 title = {0};
  Rect bounds = {0, 0, 0, 0};
  const bool window = env.document_window != nullptr && env.document_window(m_doc, title, bounds);

  kvf_cat(out, "\\INFORMATION\r{\r");
  kvf_cat(out, "\\CREATOR(");
  kvf_escape_text(out, kKvfCreator, true, kTitleBytes);
  kvf_cat(out, ")\r");
  if (!compact) {
    kvf_cat(out, "\\TITLE(");
    if (window)
      kvf_escape_text(out, title, true, kTitleBytes);
    else
      kvf_cat(out, kNoWindowTitle);
    kvf_cat(out, ")\r");
  }
  // Always written: a text without it reads as version 0, whose rules
  // scramble the style table and drop the gap and arrow lines.
  kvf_cat(out, "\\VERSION(", long(kKvfFormatVersion / 100), ", ", long(kKvfFormatVersion / 10 % 10), ", ",
          long(kKvfFormatVersion % 10), ")\r");
  if (!compact) {
    std::tm now{};
    kvf_local_time(now);
    const auto two = [](int v) { return KvfPadded{v, 2, '0'}; };
    kvf_cat(out, "\\DATE(", long(now.tm_mon + 1), ", ", long(now.tm_mday), ", ", KvfPadded{now.tm_year + 1900, 4, ' '},
            ", ", two(now.tm_hour), ':', two(now.tm_min), ':', two(now.tm_sec), ")\r");
    if (window)
      kvf_cat(out, "\\WINLOC(", long(bounds.top), ',', long(bounds.left), ',', long(bounds.bottom), ',',
              long(bounds.right), ")\r");
    const SInt32 rate = m_options.view_rate > 0 ? m_options.view_rate : SInt32(m_doc.m_view_rate);
    kvf_cat(out, "\\VIEWRATE(", long(rate), ")\r");
    kvf_cat(out, "\\EXPLAIN()\r");
  }
  kvf_cat(out, "}\r\r");
  return 1;
}

void CKvfWriter::save_styles(std::string& out, bool short_keywords) {
  const std::string_view keyword = short_keywords ? "\\st(" : "\\STYLE(";
  STYLE_TABLE stored[kStyleTableCount];
  std::memcpy(stored, m_doc.m_style, sizeof stored);
  ConvertToOldStyleTableOrderForSaving(stored);
  KvfFontMemo fonts;
  for (SInt32 i = 0; i < kStyleTableCount; ++i) {
    kvf_cat(out, keyword, long(i), ',');
    if (i >= 33) {
      kvf_cat(out, ",0)\r");
      continue;
    }
    Str255 name;
    std::memcpy(name, stored[i].name, size_t(stored[i].name[0] > 63 ? 63 : stored[i].name[0]) + 1);
    if (name[0] > 63) name[0] = 63;
    SInt32 face = stored[i].face;
    fonts.answer(name, face, style_line_font);
    kvf_escape_text(out, name, false);
    kvf_cat(out, ", ", long(is_written_face(face) ? face : 0), ")\r");
  }
}

void CKvfWriter::save_fonts(std::string& out) { save_font_entries(out, m_fonts.Root()); }

void CKvfWriter::save_colors(std::string& out, EQCOLOR_SAVEMODE mode) {
  if (mode == EQCOLOR_SAVE_ALL && m_doc.m_colors) {
    const CColorTable& table = *m_doc.m_colors;
    for (SInt32 i = 0; i < table.getUsedCount(); ++i) {
      COLOR_UNIT u;
      if (table.getByIndex(UInt32(i), &u) != 0) continue;
      kvf_cat(out, "\\CLR(", long(u.id), ',');
      kvf_escape_text(out, u.name, false);
      const float weight = u.weight;
      kvf_cat(out, ',', long(u.model), ',', long(u.kind), ',', long(u.components[0]), ',', long(u.components[1]), ',',
              long(u.components[2]), ',', long(u.components[3]), ',', KvfFixed{double(weight), 1}, ',',
              long(u.overprint), ")\r");
    }
  }
  if (mode >= EQCOLOR_SAVE_BACKGROUND && mode <= EQCOLOR_SAVE_ALL)
    kvf_cat(out, "\\BKCLR(", long(m_doc.m_back_color), ")\r");
}

int CKvfWriter::eq_save_setting(std::string& out, EQCOLOR_SAVEMODE mode) {
  const bool compact = m_options.compact;
  const bool short_keywords = kvf_settings().useCompactKVF != 0;
  kvf_cat(out, "\\SETTING\r{\r");
  if (!compact) {
    Str255 set_name = {0};
    if (kvf_environment().style_set_name != nullptr) kvf_environment().style_set_name(set_name);
    kvf_cat(out, "\\SSNAME(");
    kvf_escape_text(out, set_name, true, kTitleBytes);
    kvf_cat(out, ")\r");
    save_tables(out, short_keywords);
  }
  save_fonts(out);
  save_colors(out, mode);
  if (!compact) {
    kvf_cat(out, "\\SUM(", long(m_doc.m_sum_index), ")\r\\INT(", long(m_doc.m_int_index), ")\r\\SHOWBASE(",
            long(m_doc.m_show_base), ")\r\\VECACC(", long(m_doc.m_vector_accent), ")\r");
  }
  kvf_cat(out, "\\NOUCVAR(", long(m_doc.m_no_uc_variable & 1), ")\r");
  kvf_cat(out, "}\r\r");
  return 1;
}

void CKvfWriter::save_tables(std::string& out, bool short_keywords) {
  TableLinesMemo& memo = table_lines_memo();
  if (memo.known && memo.source.short_keywords == (short_keywords ? 1u : 0u) &&
      memo.source.names == font_names_generation() && memo.bytes.same_as(m_doc)) {
    out += memo.lines;
    return;
  }
  TableLinesSource source;
  source.describe(m_doc, short_keywords);
  if (memo.known && memo.source == source) {
    out += memo.lines;
    memo.bytes.take(m_doc);
    return;
  }
  const size_t begin = out.size();
  write_tables(out, short_keywords);
  memo.known = false;
  try {
    memo.lines.assign(out, begin);
  } catch (const std::bad_alloc&) {
    return;
  }
  memo.source = source;
  memo.bytes.take(m_doc);
  memo.known = true;
}

void CKvfWriter::write_tables(std::string& out, bool short_keywords) {
  save_styles(out, short_keywords);
  const std::string_view size_keyword = short_keywords ? "\\sz(" : "\\SIZE(";
  for (SInt32 i = 0; i < kSizeTableCount; ++i)
    kvf_cat(out, size_keyword, long(i), ',', long(m_doc.m_size[i].unit()), ',',
            KvfGeneral{double(m_doc.m_size[i].value())}, ")\r");
  const std::string_view spacing_keyword = short_keywords ? "\\sp(" : "\\SPACING(";
  for (SInt32 i = 0; i < kSpacingTableCount; ++i)
    kvf_cat(out, spacing_keyword, long(i), ',', long(m_doc.m_spacing[i].unit()), ',',
            KvfGeneral{double(m_doc.m_spacing[i].value())}, ")\r");
  constexpr size_t kGapColumns = 11;
  for (SInt32 row = 0; row < kGapTableSize / SInt32(kGapColumns); ++row) {
    // The gaps are written as signed numbers.
    const auto* gaps = reinterpret_cast<const SInt8*>(m_doc.m_gap) + size_t(row) * kGapColumns;
    kvf_cat(out, "\\GAP(", long(row), KvfCommaList<SInt8>{gaps, kGapColumns}, ")\r");
  }
  // The radical's shape as shares: the hook's three steps, where the crook
  // starts and the tick's rise.
  const auto s = [this](Sp slot) { return double(m_doc.m_spacing[slot_index(slot)].value()); };
  const double peak = s(Sp::kRadicalTickPeakX), bottom = s(Sp::kRadicalBottomVertexX);
  const auto share = [](double v) { return KvfFixed{v / 100, 3}; };
  kvf_cat(out, "\\ROOT(", share(peak), ',', share(peak + bottom + s(Sp::kRadicalTopVertexX)), ',',
          share(peak + bottom), ',', share(s(Sp::kRadicalTickHeight)), ',', share(s(Sp::kRadicalTickRise)), ")\r");
  const std::string_view font_keyword = short_keywords ? "\\mf(" : "\\KVFONTS(";
  for (SInt32 i = 0; i < kFontTableCount; ++i) {
    kvf_cat(out, font_keyword, long(i), ',');
    kvf_escape_text(out, m_doc.m_font[i][0] > 63 ? nullptr : m_doc.m_font[i], false);
    kvf_cat(out, ")\r");
  }
  const auto arrow = [&out](std::string_view keyword, const GLYPH& g, const GLYPH_PIECE* pieces) {
    kvf_cat(out, keyword, long(g.count), ',', long(g.value), ',', long(g.width), ',', long(g.height));
    // All five pieces, whatever the count: the reader takes a line of
    // exactly fourteen numbers.
    for (SInt32 k = 0; k < kGlyphPieceCount; ++k) kvf_cat(out, ',', long(pieces[k].x), ',', long(pieces[k].y));
    kvf_cat(out, ")\r");
  };
  arrow(short_keywords ? "\\al(" : "\\ARROWLEFT(", m_doc.m_left_arrow, m_doc.m_left_arrow_pieces);
  arrow(short_keywords ? "\\ar(" : "\\ARROWRIGHT(", m_doc.m_right_arrow, m_doc.m_right_arrow_pieces);
}

int CKvfWriter::eq_save_content(std::string& out) {
  kvf_cat(out, "\\CONTENT\r{\r");
  eq_save_box(out, m_doc.m_root);
  kvf_cat(out, "\r}\r");
  return 1;
}

CEq* CKvfWriter::eq_save_box(std::string& out, CEq* root) {
  if (root == nullptr) return nullptr;
  KvfObjectWriteFn write = nullptr;
  if (root->m_type == EQTYPE_BOX) write = kvf_find_object_writer(EQTYPE_BOX);
  if (root->m_type == EQTYPE_MULTIBOX || root->m_type == EQTYPE_ROWBOX) write = kvf_find_object_writer(EQTYPE_MULTIBOX);
  return write != nullptr ? write(*this, out, root, nullptr) : root->m_next;
}

CEq* CKvfWriter::eq_save_object(std::string& out, CEq* node, CEq* stop) {
  if (node == nullptr) return nullptr;
  if (const KvfObjectWriteFn write = kvf_find_object_writer(node->m_type)) return write(*this, out, node, stop);
  return node == stop ? nullptr : node->m_next;
}

int CKvfWriter::eq_save_all(HString& out) {
  return append_to(out, [this](std::string& text) { return eq_save_all(text); });
}
int CKvfWriter::eq_save_information(HString& out) {
  return append_to(out, [this](std::string& text) { return eq_save_information(text); });
}
int CKvfWriter::eq_save_setting(HString& out, EQCOLOR_SAVEMODE mode) {
  return append_to(out, [this, mode](std::string& text) { return eq_save_setting(text, mode); });
}
int CKvfWriter::eq_save_content(HString& out) {
  return append_to(out, [this](std::string& text) { return eq_save_content(text); });
}
CEq* CKvfWriter::eq_save_box(HString& out, CEq* root) {
  return append_to(out, [this, root](std::string& text) { return eq_save_box(text, root); });
}

int eq_save_all(CEqn& doc, HString& out, const KvfWriteOptions& options) {
  return CKvfWriter(doc, options).eq_save_all(out);
}
int eq_save_information(CEqn& doc, HString& out, const KvfWriteOptions& options) {
  return CKvfWriter(doc, options).eq_save_information(out);
}
int eq_save_setting(CEqn& doc, HString& out, EQCOLOR_SAVEMODE mode, const KvfWriteOptions& options) {
  return CKvfWriter(doc, options).eq_save_setting(out, mode);
}
