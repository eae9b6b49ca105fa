// Reading KVF text: the information and settings sections into the load
// tables (and the colours into the document's colour table), then the one
// object of the content section into a new tree. A reader is made for the
// document being loaded into and serves one load at a time.
#pragma once

#include <string_view>

#include "foundation/HString.h"
#include "model/CEqn.h"
#include "model/kvf/KvfState.h"
#include "model/kvf/KvfTokenizer.h"

// The most colours one text adds to a document; the rest are ignored.
inline constexpr SInt32 kKvfMaxColorsPerText = 4096;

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

class CKvfReader {
 public:
  explicit CKvfReader(CEqn& doc);
  CKvfReader(const CKvfReader&) = delete;
  CKvfReader& operator=(const CKvfReader&) = delete;

  // The whole text: the tree of its content, or null for a missing or too
  // short text, a missing content section, an unreadable root object or
  // exhausted memory. Fills the load tables and merges the text's colours
  // into the document's table.
  CEq* eq_load(const char* text, EQSIZE size);
  // Information and settings only, without colours and version alerts; true
  // when the settings section was read.
  bool eq_load_header_only(const char* text);

  // ---- For the object readers ----
  CEqn& doc() { return m_doc; }
  KvfCursor& cursor() { return m_cursor; }
  // One object at the cursor: its node, or null (the object is skipped).
  CEq* eq_load_objects(EQSIZE size);
  // A colour id of this text as the document knows it: colours merged under
  // another id (their id was taken, or the table held the same colour) are
  // found under that id.
  UInt32 mapped_color(long long id) const;

 private:
  // Steps shared by both loads; false for a text that is refused whole.
  bool begin(const char* text);
  void eq_load_information();
  // Names compare byte for byte (an HString comparison takes an empty name
  // for equal to every name).
  bool eq_load_info(std::string_view command);
  bool eq_load_creator();
  bool eq_load_title();
  bool eq_load_version();
  bool eq_load_date();
  bool eq_load_winlocation();
  bool eq_load_viewrate();
  bool eq_load_explain();
  void show_version_alerts();

  // True when the section was there and read.
  bool eq_load_settings();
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

  CEq* eq_load_content(EQSIZE size);

  // A parameter group "(...)" at the cursor; false (after the caution alert
  // when it cannot be read) for a malformed one.
  bool params(KvfParams& out);
  bool version_above(SInt32 v) const { return kvf_load_version() > v; }
  bool version_below(SInt32 v) const { return kvf_load_version() < v; }

  CEqn& m_doc;
  KvfCursor m_cursor;
  const char* m_text = nullptr;
  long m_text_len = 0;
  bool m_alert_shown = false;
  // Colours taken from this text: a text may name any number, but matching
  // each one against the table is not free, so past a limit the rest are
  // ignored (with the caution alert).
  SInt32 m_colors_taken = 0;
  // The document version times 100 when the settings began.
  SInt32 m_version = 0;
};

// The version alert: dialog 1006 through the alert service. Its answer 1002
// turns the "do not show again" box over and goes on; 900 (OK), 901 (Cancel)
// or any other answer ends it. With the box on, the preference of that
// direction is cleared.
void ShowFileFormatVersionAlert(bool newer);

// Copies the load tables into the document, as far as the version of the
// text read knew each table.
void eq_load_style_copy(CEqn& doc);

// Entry points in the shape the callers use.
CEq* eq_load(CEqn& doc, const char* text, EQSIZE size);
bool eq_load_header_only(CEqn& doc, const char* text);
