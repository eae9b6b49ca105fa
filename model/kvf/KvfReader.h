// Reading KVF text: the information and settings sections into the load
// tables (and the colours into the document's colour table), then the one
// object of the content section into a new tree. A reader is made for the
// document being loaded into and serves one load at a time. Everything a
// load keeps while it reads (the cursor, the font list, the depth of
// nesting, the budget) is the reader's own, so loads on other readers may run
// inside it or on other threads. What a load found stays with its reader
// until the next load: the tables, the missing fonts. Each thread also keeps
// the settings section it read last, to answer the same section again.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/HString.h"
#include "foundation/zip.h"
#include "model/CEqn.h"
#include "model/kvf/KvfAttributes.h"
#include "model/kvf/KvfFontMemo.h"
#include "model/kvf/KvfState.h"
#include "model/kvf/KvfTokenizer.h"

// The most colours one text adds to a document; the rest are ignored.
inline constexpr SInt32 kKvfMaxColorsPerText = 4096;
// What one load may take; by default far above any real document (which has
// at most tens of thousands of nodes, each costing about a kilobyte). A
// longer text, or one that makes more nodes, is refused whole, with the
// caution alert.
struct KvfBudget {
  long text_bytes = kMaxDocumentTextBytes;
  long nodes = 250000;
};
// Levels of nested objects one text may hold (a template is one level and
// each of its boxes another; a phantom with its box is one), far beyond what
// editing makes. Deeper objects are skipped, with the caution alert. A text
// at the limit takes about 1.5 MB of stack to read, 4 MB with the address
// sanitizer.
inline constexpr SInt32 kKvfMaxDepth = 3000;

class CKvfReader;

// An object of the content section, read at the cursor after its command (or
// its single character) was consumed; the node or null.
using KvfObjectReadFn = CEq* (*)(CKvfReader& reader, EQSIZE size);
struct KvfObjectReader {
  std::string_view name;  // the command without its backslash, or the single character
  KvfObjectReadFn read;
};
// The reader of a command name, of a single character ("#", "&", "|"), or null.
KvfObjectReadFn kvf_find_object_reader(std::string_view command);
KvfObjectReadFn kvf_find_char_object_reader(char c);

// What a caller changes of a load.
struct KvfReadOptions {
  // The alert that a text was written by an older or newer version (the
  // macro clips load without it).
  bool version_alerts = true;
  // The caution alert that not all of the text could be read; without it
  // the reason is only kept (first_loss), for the caller to tell.
  bool caution_alerts = true;
};

class CKvfReader {
 public:
  explicit CKvfReader(CEqn& doc, const KvfBudget& budget = KvfBudget(), const KvfReadOptions& options = {});
  CKvfReader(const CKvfReader&) = delete;
  CKvfReader& operator=(const CKvfReader&) = delete;

  // The whole text: the tree of its content, or null for a missing or too
  // short text, a missing content section, an unreadable root object,
  // exhausted memory or a text past the budget. Fills the load tables and
  // merges the text's colours into the document's table (a text too long to
  // read changes nothing).
  CEq* eq_load(const char* text, EQSIZE size);
  // Information and settings only, without colours and version alerts; true
  // when the settings section was read.
  bool eq_load_header_only(const char* text);

  // Forgets the thread's memo of the settings section read last (see
  // eq_load_settings): the next section is read line by line. For tests that
  // compare the two ways.
  static void forget_settings();

  // What the last load read: its tables, and the names of the fonts its text
  // named that are not installed, separated by ", ".
  const KvfLoadTables& tables() const { return m_tables; }
  // Why not all of the last text could be read, as the caution alert names
  // it (the first reason); empty when all of it was.
  const std::string& first_loss() const { return m_first_loss; }
  const HString& missing_fonts() const { return m_missing_fonts; }
  // Whether the last load's tree may hold a nudged node: kNone when no
  // attribute list of its text named a nudge.
  CEqn::Nudges nudges() const { return m_nudge_read ? CEqn::Nudges::kToFind : CEqn::Nudges::kNone; }

  // ---- For the object readers ----
  CEqn& doc() { return m_doc; }
  // The automatic style bits of the settings (kAutoStyle*), read once as the
  // content begins: every character run asks for them.
  SInt16 auto_style() const { return m_auto_style; }
  KvfCursor& cursor() { return m_cursor; }
  // The text's version as its tables give it, kept as it is read: boxes,
  // symbols and settings items ask it.
  SInt32 version() const { return m_version; }
  // One object at the cursor: its node, or null (the object is skipped).
  CEq* eq_load_objects(EQSIZE size);
  // The same for an object whose command was just read.
  CEq* eq_load_command(std::string_view command, EQSIZE size);
  // A colour id of this text as the document knows it: colours merged under
  // another id (their id was taken, or the table held the same colour) are
  // found under that id.
  UInt32 mapped_color(long long id) const;
  // The name of font number `index` of the text's font list, or null.
  const HString* font_name(SInt32 index) const;
  // A node just made for this load, charged to its budget: throws
  // MemoryFullError for none; past the budget frees it and ends the load.
  // Inline: every node asks it.
  CEq* charge(CEq* made) {
    if (made == nullptr || m_nodes >= m_budget.nodes) return charge_refused(made);
    ++m_nodes;
    return made;
  }
  // Counts a node the text holds that the reader does not keep (an accent's
  // box, whose run is all it needs): the budget runs out where it would if
  // the node were made. Past the budget ends the load.
  void charge_unkept();
  // Something of the text that the tree will not hold (an object dropped,
  // a character changed), named in the caution alert: the first one of a
  // load is shown.
  void note_loss(std::string_view reason) { m_cursor.caution(reason); }
  // Ends the load with no tree, the reason named in the caution alert: for
  // what the model cannot hold at all (a matrix larger than its record),
  // where dropping it would pass a different equation off as the text's.
  [[noreturn]] void refuse_text(std::string reason);
  // One level of nesting more; false (after the caution alert) past the
  // limit. Each successful enter is matched by a leave.
  bool enter_level() {
    if (m_depth >= kKvfMaxDepth) return refuse_level();
    ++m_depth;
    return true;
  }
  void leave_level() { --m_depth; }
  // A template or matrix with a syntax error (1003); cleared when the content
  // begins. Nothing reads it but tests.
  void note_syntax_error() { m_import_error = kImportSyntaxError; }
  SInt32 import_error() const { return m_import_error; }
  void begin_content() { m_import_error = 0; }
  // Where the object readers list the children of the parents being read,
  // nested parents above their ancestors: one space for the whole load.
  std::vector<CEq*>& child_stack() { return m_child_stack; }
  // The attribute list the object readers read last in this load.
  KvfLastList& last_list() { return m_last_list; }
  // The node read last before the object at the cursor in the same box
  // (null at a box's start): a character run's automatic style looks back
  // across it for the start of the word, as the model's rules do. With it,
  // what the row found of the word at its end, carried from object to
  // object: a row of one-letter runs is not walked back for each letter.
  CEq* preceding() const { return m_preceding; }
  const CEqWordCase& preceding_word() const { return m_preceding_word; }
  void set_preceding(CEq* node, const CEqWordCase& word) {
    m_preceding = node;
    m_preceding_word = word;
  }
  // An attribute list of this load named a nudge.
  void note_nudge() { m_nudge_read = true; }
  static constexpr SInt32 kImportSyntaxError = 1003;

 private:
  // What charge and enter_level do when they refuse: never return a node,
  // false after the caution alert.
  [[noreturn]] CEq* charge_refused(CEq* made);
  bool refuse_level();
  // Steps shared by both loads; false for a text that is refused whole.
  bool begin(const char* text);
  void eq_load_information();
  // Names compare byte for byte (an HString comparison takes an empty name
  // for equal to every name).
  bool eq_load_info(std::string_view command);
  bool eq_load_creator();
  bool eq_load_title();
  bool eq_load_version();
  bool read_version();
  bool eq_load_date();
  bool eq_load_winlocation();
  bool eq_load_viewrate();
  bool eq_load_explain();
  void show_version_alerts();

  // True when the section was there and read.
  bool eq_load_settings();
  // The lines of the section under the cursor, read into the tables.
  void read_settings_lines();
  // What reading the section did again, from a thread's memo of the last
  // section read: false, nothing done, unless it is the same section read
  // from the same start.
  bool repeat_settings(std::string_view section);
  void reset_load_tables();
  bool eq_load_item(std::string_view command);
  bool eq_load_style();
  bool eq_load_size();
  bool eq_load_spacing();
  bool eq_load_gapRule();
  bool eq_load_font();
  bool eq_load_glyph();
  bool eq_load_root();
  bool eq_load_kvdefaultfonts();
  bool eq_load_color_new();
  bool eq_load_color();
  bool eq_load_bkcolor();
  bool eq_load_arrow(GLYPH& glyph, GLYPH_PIECE* pieces);
  bool eq_load_sumsymbol();
  bool eq_load_intsymbol();
  bool eq_load_vectoraccent();
  bool eq_load_exportbaseline();
  bool eq_load_no_UC_Variable();
  void finish_settings();
  // Adds a colour read from a "\CLR" or "\COLOR" line to the document's table.
  void merge_color(const COLOR_UNIT& color);

  // A settings line that acts on more than the load tables: a font of the
  // text's font list, a colour merged into the document's table, or the
  // background colour (a colour id as the table maps it).
  struct SettingsEffect {
    enum Kind : UInt8 { kFont, kColor, kBackColor } kind;
    long long number;  // the font's index, the background's colour id
    Str255 font_name;
    COLOR_UNIT color;
  };
  // Does what the line says and notes it, so that the same section can be
  // done again for another document (apply).
  void take(const SettingsEffect& effect);
  void apply(const SettingsEffect& effect);
  void take_font(SInt32 index, const unsigned char* name);
  void take_back_color(long long id);
  struct SettingsMemo;
  static SettingsMemo& settings_memo();

  CEq* eq_load_content(EQSIZE size);
  // An object whose command no reader knows: passed over after the caution
  // alert; out of line, so that reading the known ones builds no text.
  [[gnu::noinline]] CEq* skip_unknown_object(std::string_view command);

  // A parameter group "(...)" at the cursor; false (after the caution alert
  // when it cannot be read) for a malformed one.
  bool params(KvfParams& out);

  CEqn& m_doc;
  const KvfBudget m_budget;
  const KvfReadOptions m_options;
  KvfCursor m_cursor;
  const char* m_text = nullptr;
  long m_text_len = 0;
  bool m_alert_shown = false;
  std::string m_first_loss;
  KvfLoadTables m_tables{};
  HString m_missing_fonts;
  // The text's "\FONT" lines, by number.
  __fonttree_t m_fonts;
  // The fonts the style lines name, as the style table takes them.
  KvfFontMemo m_style_fonts;
  // Switches of the settings section: read without colours, a "\CLR" line
  // read (the older "\COLOR" lines are then skipped), a "\STYLE" line read.
  bool m_header_only = false;
  bool m_new_color_loaded = false;
  bool m_style_line_read = false;
  // Colours taken from this text: a text may name any number, but matching
  // each one against the table is not free, so past a limit the rest are
  // ignored (with the caution alert).
  SInt32 m_colors_taken = 0;
  // The lines of the settings section read last that act beyond the tables,
  // in the text's order.
  std::vector<SettingsEffect> m_settings_effects;
  SInt32 m_version = 0;
  SInt32 m_depth = 0;
  long m_nodes = 0;
  SInt16 m_auto_style = 0;
  SInt32 m_import_error = 0;
  std::vector<CEq*> m_child_stack;
  KvfLastList m_last_list;
  CEq* m_preceding = nullptr;
  CEqWordCase m_preceding_word;
  bool m_nudge_read = false;
};

// The version alert of a text with these tables: dialog 1006 through the
// alert service, naming the creator (an unknown program when it has none,
// which the tables then keep) and the title. Its answer 1002 turns the "do not
// show again" box over and goes on; 900 (OK), 901 (Cancel) or any other
// answer ends it. With the box on, the preference of that direction is
// cleared.
void ShowFileFormatVersionAlert(bool newer, KvfLoadTables& tables);

// Copies the load tables into the document, as far as the version of the
// text read knew each table.
void eq_load_style_copy(CEqn& doc, const KvfLoadTables& tables);

// The tree of a text, for callers that want none of its tables.
CEq* eq_load(CEqn& doc, const char* text, EQSIZE size);
