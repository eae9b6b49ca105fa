/*
 * Turns an equation's text into a tree of CEq objects, together with the tables its settings set.
 * A load passes through begin, the information group, the settings and the content in that order,
 * because the version found first decides how the settings are read. The settings lines fill
 * m_tables, the reader's font list and the document's colour table, and eq_load_style_copy later
 * puts the tables into a document. A settings section equal to the last one read on the thread is
 * replayed from a memo. Content commands are looked up by name, and spent budgets or refused texts
 * leave by exceptions that eq_load catches.
 */
#include "model/kvf/KvfReader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>

#include "foundation/HString.h"
#include "foundation/alerts.h"
#include "model/ColorConvert.h"
#include "model/EqKinds.h"
#include "model/EqServices.h"
#include "model/EqTree.h"
#include "model/OpenTypeFontNames.h"
#include "model/kvf/ContentReader.h"
#include "platform/alerts/Alerts.h"
#include "platform/base/ShortNames.h"
#include "platform/fonts/Fonts.h"
#include "platform/resources/Resources.h"

namespace {

// Positions in the kMessageStrings list, fetched with GetIndString.
constexpr SInt16 kUnknownCreatorMessage = 5;
constexpr SInt16 kOlderFormatMessage = 26;
constexpr SInt16 kNewerFormatMessage = 27;
constexpr SInt16 kVersionDialog = 1006;
// The check box; OK (900), Cancel (901) and any other answer end the dialog.
constexpr DialogItemIndex kVersionDialogDontShow = 1002;

// Anything shorter is turned away in begin before parsing starts: a text of 9 bytes gives no tree
// and notes no loss.
constexpr long kShortestText = 10;
constexpr char kInformation[] = "\\INFORMATION";

// The system may answer either 0 or -1 for a family it does not find, so both count as not
// installed.
bool is_installed(const unsigned char* name) {
  const ATSFontFamilyRef ref = ATSFontFamilyFindFromQuickDrawName(name);
  return ref != 0 && ref != ATSFontFamilyRef(-1);
}

// The style words of the program's OpenType fonts by face.
const char* face_word(SInt32 face) {
  // A face without a word here gives null, and style_font then leaves the name as it is but still
  // sets the face to 0.
  switch (face) {
    case 1:
      return " Bold";
    case 2:
      return " Italic";
    case 3:
      return " Bold Italic";
    case 129:
      return " ExtraBold";
    case 131:
      return " ExtraBold Italic";
    default:
      return nullptr;
  }
}

// The font of a style line as the style table takes it: a name of the
// program's OpenType fonts with its face made whole, the full name of a
// family that is not installed under its own.
void style_font(unsigned char* name, SInt32& face) {
  // With face 1 a program font "KVx" becomes "KVx Bold" with face 0: the style now lies in the
  // name, so a face left in place would apply it twice. The result then goes through the installed
  // check below like any other name.
  if (face != 0 && name[0] >= 2 && name[1] == 'K' && name[2] == 'V' && isOpenTypeFont(name, SInt16(face), nullptr)) {
    if (const char* word = face_word(face)) {
      std::string full(PStrView(name));
      full += word;
      PStrSet(name, full, 63);
    }
    face = 0;
  }
  // An empty name is left alone, and so is an installed one. Otherwise name and face change
  // together, and only when the expansion succeeds, so a font nobody knows keeps what the line
  // gave.
  if (name[0] != 0 && !is_installed(name)) {
    Str255 family, full = {0};
    std::memcpy(family, name, size_t(name[0]) + 1);
    short f = short(face);
    if (Expand_OTF_FamilyAndStyle_Into_Fullname(family, f, full)) {
      PStrSet(name, PStrView(full), 63);
      face = f;
    }
  }
}

// A colour component given as a fraction ("0.5") or as a number ("32768").
bool read_component(const KvfParams& p, SInt32 i, UInt16& out) {
  // The point decides the scale: "1.0" is full strength, 65535, while "1" is the component value
  // 1. "0.5" gives 32767.5, rounded to 32768, and fractions outside 0 to 1 are held to the ends of
  // the range.
  if (p.text(i).find('.') != std::string_view::npos) {
    float f = 0;
    if (!p.get_float(i, f)) return false;
    const float v = std::round(f * 65535.0f);
    out = static_cast<UInt16>(v < 0 ? 0 : v > 65535 ? 65535 : v);
    return true;
  }
  long long v = 0;
  if (!p.get_long(i, v)) return false;
  out = static_cast<UInt16>(v);
  return true;
}

// Fills u.rgb from the model and the components, so both must be set before the call. A gray
// repeats its one component three times, RGB and Web take the first three, and a model not listed
// comes out black.
void derive_rgb(COLOR_UNIT& u) {
  const UInt16* c = u.components;
  switch (u.model) {
    case kColorModelCMYK: {
      CMColor in, out;
      for (int k = 0; k < 4; ++k) in.component[k] = c[k];
      ConvertCMYKtoRGB(&in, &out);
      u.rgb = {out.component[0], out.component[1], out.component[2]};
      break;
    }
    case kColorModelGray:
      u.rgb = {c[0], c[0], c[0]};
      break;
    case kColorModelRGB:
    case kColorModelWeb:
      u.rgb = {c[0], c[1], c[2]};
      break;
    default:
      u.rgb = {0, 0, 0};
  }
}

}  // namespace

// The start values of a load. Nothing of the previous load survives.
void CKvfReader::reset_load_tables() {
  KvfLoadTables& t = m_tables;
  // Padding too: the settings' memo compares the tables a load starts from
  // as bytes, and garbage between fields would make every text miss it.
  // The tables are trivially copyable; only their defaults make them
  // non-trivial to construct.
  static_assert(std::is_trivially_copyable_v<KvfLoadTables>);
  // This must come before any table is filled, since it clears the whole structure, padding
  // included.
  std::memset(static_cast<void*>(&t), 0, sizeof t);
  std::memcpy(t.style_tbl, CEqnTables::m_DefaultEqDefineStyleTbl, sizeof t.style_tbl);
  std::copy(std::begin(CEqnTables::m_DefaultEqDefineSizeTbl), std::end(CEqnTables::m_DefaultEqDefineSizeTbl),
            t.size_tbl);
  std::copy(std::begin(CEqnTables::m_DefaultEqDefineSpaceTbl), std::end(CEqnTables::m_DefaultEqDefineSpaceTbl),
            t.space_tbl);
  // The script spaces after a closing fence start as those after any template.
  t.space_tbl[slot_index(Sp::kFenceSuperscriptSpace)] = t.space_tbl[slot_index(Sp::kTemplateSuperscriptSpace)];
  // Both fence entries copy from space_tbl itself, so they must follow the copy of the default
  // spaces above.
  t.space_tbl[slot_index(Sp::kFenceSubscriptSpace)] = t.space_tbl[slot_index(Sp::kTemplateSubscriptSpace)];
  std::memcpy(t.gap_tbl, CEqnTables::m_DefaultEqRelationTbl, sizeof t.gap_tbl);
  std::memcpy(t.kvfont_tbl, CEqn::default_font_names(), sizeof t.kvfont_tbl);
  std::memset(t.root_tbl, 0, sizeof t.root_tbl);
  t.sumidx = CEqnTables::m_DefaultSumSymbolIdx;
  t.intidx = CEqnTables::m_DefaultIntSymbolIdx;
  t.useGlyphVector = CEqnTables::m_DefaultUseGlyphVectorAccent;
  // Bit 0x80 of the automatic style preference gives the start value; a NOUCVAR line in the
  // settings replaces it.
  t.noUCVarForWord = (eq_settings().autoApplyStyle & 0x80) != 0 ? 1 : 0;
  t.exportShowBaseline = 0;
  t.backcolor = 0;
  t.DefaultLeftArrowGlyph = CEqnTables::m_DefaultLeftArrowGlyph;
  std::memcpy(t.DefaultLeftArrowGlyphTbl, CEqnTables::m_DefaultLeftArrowGlyphTbl, sizeof t.DefaultLeftArrowGlyphTbl);
  t.DefaultRightArrowGlyph = CEqnTables::m_DefaultRightArrowGlyph;
  std::memcpy(t.DefaultRightArrowGlyphTbl, CEqnTables::m_DefaultRightArrowGlyphTbl, sizeof t.DefaultRightArrowGlyphTbl);
  // The glyphs were copied whole, pointer included. The pointers are cleared so that the tables do
  // not refer to the defaults' pieces; eq_load_style_copy points the document's glyphs at the
  // document's own arrays.
  t.DefaultLeftArrowGlyph.pieces = nullptr;
  t.DefaultRightArrowGlyph.pieces = nullptr;
  std::memset(t.creatorName, 0, sizeof t.creatorName);
  std::memset(t.docName, 0, sizeof t.docName);
  std::memset(t.savedDate, 0, sizeof t.savedDate);
  t.docVersion = 0;
  // The reader keeps its own copy of the version beside the tables', so both go back to 0, which
  // stands for a text that gives no version.
  m_version = 0;
  t.isWinFormat = 0;
  t.winLocation = kvf_settings().newWinLocation;
  t.lastViewRate = 0;
  m_header_only = false;
  m_new_color_loaded = false;
  m_style_line_read = false;
  m_missing_fonts.empty();
}

CKvfReader::CKvfReader(CEqn& doc, const KvfBudget& budget, const KvfReadOptions& options)
    : m_doc(doc), m_budget(budget), m_options(options) {
  // font_name and take_font search with a key that has nothing but its index set, so the list has
  // to be ordered and searched by index.
  m_fonts.set_search_by(__fonttree_t::kByIndex);
}

bool CKvfReader::params(KvfParams& out) { return m_cursor.get_params('(', ')', out); }

namespace {

// Thrown when a load has made as many nodes as its budget allows; the load
// catches it, and what it made is freed on the way.
struct BudgetSpent {};

// Thrown by refuse_text; the load catches it and says why.
struct TextRefused {
  std::string reason;
};

}  // namespace

// Prepares the reader for one text and must succeed before anything is parsed. The text is not
// copied: m_text and the cursor point into it, so it has to stay in place until the load ends.
bool CKvfReader::begin(const char* text) {
  m_first_loss.clear();
  if (text == nullptr) return false;
  // At most ten bytes are looked at here, so a short text is refused without measuring a long one.
  const long len = long(strnlen(text, kShortestText));
  if (len < kShortestText) return false;
  // Starting the flag as already shown is what silences the caution alerts when the options do not
  // want them.
  m_alert_shown = !m_options.caution_alerts;
  m_cursor.set_alert_flag(&m_alert_shown, &m_first_loss);
  // Looking one byte past the budget tells a text that just fits from one too long, without
  // running through all of a huge one: with a budget of 100, 100 bytes pass and 101 are refused.
  m_text_len = long(strnlen(text, size_t(m_budget.text_bytes) + 1));
  if (m_text_len > m_budget.text_bytes) {
    note_loss("the text is longer than " + std::to_string(m_budget.text_bytes) + " bytes");
    return false;
  }
  m_text = text;
  m_colors_taken = 0;
  m_depth = 0;
  m_nodes = 0;
  // The last list's body is a view into the text it was read from, so it must not live on into
  // another text.
  m_last_list = {};
  m_nudge_read = false;
  m_cursor.set(text, m_text_len);
  m_fonts.Clear();
  // Remembered font answers hold only while the installed fonts stay the same, which is assumed
  // for one text and no longer.
  m_style_fonts.clear();
  reset_load_tables();
  return true;
}

// Gives the tree, or null for a text that is refused, has no content, or runs out of memory or
// budget. Budget and refusal also leave a reason through note_loss; running out of memory leaves
// none.
CEq* CKvfReader::eq_load(const char* text, EQSIZE size) {
  if (!begin(text)) return nullptr;
  CEq* root = nullptr;
  try {
    eq_load_information();
    show_version_alerts();
    m_header_only = false;
    // The answer is not needed: a text without a readable settings section goes on to its content
    // with the start values from reset_load_tables.
    eq_load_settings();
    root = eq_load_content(size);
  } catch (const MemoryFullError&) {
    return nullptr;
  } catch (const std::bad_alloc&) {
    return nullptr;
  } catch (const BudgetSpent&) {
    note_loss("it makes more than " + std::to_string(m_budget.nodes) + " objects");
    return nullptr;
  } catch (const TextRefused& refused) {
    note_loss(refused.reason);
    return nullptr;
  }
  m_fonts.Clear();
  return root;
}

// Reads the information and the settings but no content, and tells whether a settings section was
// found. With m_header_only set, eq_load_item turns CLR and COLOR lines away, so the text's
// colours are not merged into the document.
bool CKvfReader::eq_load_header_only(const char* text) {
  if (!begin(text)) return false;
  eq_load_information();
  m_header_only = true;
  const bool found = eq_load_settings();
  m_fonts.Clear();
  m_header_only = false;
  return found;
}

// Does not return. The exception unwinds to eq_load, which notes the reason and gives null.
void CKvfReader::refuse_text(std::string reason) { throw TextRefused{std::move(reason)}; }

// Both ways out throw, so no caller gets a value back. A null object means memory ran out; a real
// one is over the budget and is disposed of first, since no tree holds it yet.
CEq* CKvfReader::charge_refused(CEq* made) {
  if (made == nullptr) throw MemoryFullError();
  eq_dispose_all(made);
  throw BudgetSpent();
}

void CKvfReader::charge_unkept() {
  // The count goes up before the comparison, so a budget of 1000 lets 1000 objects through and
  // throws on number 1001.
  if (++m_nodes > m_budget.nodes) throw BudgetSpent();
}

// The answer is false every time. Unlike refuse_text this does not end the load; the caller gives
// up the deeper level and the rest can still be read.
bool CKvfReader::refuse_level() {
  note_loss("objects nested deeper than " + std::to_string(kKvfMaxDepth) + " levels");
  return false;
}

// The pointer goes into an entry of m_fonts, which is cleared at the end of a load and at the
// start of the next, so keep the name itself, not the pointer, for longer use. An index no FONT
// line gave yields null.
const HString* CKvfReader::font_name(SInt32 index) const {
  __fontinfo_t key;
  key.index = index;
  const __fontinfo_t* found = m_fonts.Search(key);
  return found != nullptr ? &found->name : nullptr;
}

// ---- Information ----

void CKvfReader::eq_load_information() {
  // Found wherever it stands; a text with none is passed over by whole
  // stretches rather than stopping at every backslash.
  const std::string_view word(kInformation);
  const char* end = m_text + m_text_len;
  // The first match is the one used. When there is none the cursor stays at the start of the text
  // and the version stays 0.
  const char* at = std::search(m_text, end, std::boyer_moore_horspool_searcher(word.begin(), word.end()));
  if (at == end) return;
  m_cursor.set_pos(long(at - m_text));
  std::string_view command;
  m_cursor.get_command(command);
  long start = 0, size = 0;
  // The search also matches the beginning of a longer command name, so the whole command is
  // compared once more before its body is read.
  if (command != "INFORMATION" || !m_cursor.get_body_range('{', '}', start, size) || size == 0) return;
  // While group is in scope the cursor sees nothing but the bytes between the braces, so the loop
  // below ends with the group.
  KvfNarrow group(m_cursor, start, size);
  while (m_cursor.skip_control_char() >= 0 && m_cursor.get_command(command))
    if (!eq_load_info(command)) m_cursor.skip_unsupport_command();
}

// True means the name is known, not that its line could be read: a malformed VERSION line still
// counts as handled, and only unknown names go to skip_unsupport_command.
bool CKvfReader::eq_load_info(std::string_view c) {
  if (c == "CREATOR") return eq_load_creator(), true;
  if (c == "TITLE") return eq_load_title(), true;
  if (c == "VERSION") return eq_load_version(), true;
  if (c == "DATE") return eq_load_date(), true;
  if (c == "WINLOC") return eq_load_winlocation(), true;
  if (c == "VIEWRATE") return eq_load_viewrate(), true;
  if (c == "EXPLAIN") return eq_load_explain(), true;
  return false;
}

bool CKvfReader::eq_load_creator() {
  std::string_view body;
  if (!m_cursor.get_body('(', ')', body)) return false;
  KvfLoadTables& t = m_tables;
  const std::string creator = kvf_unescape(body);
  PStrSet(t.creatorName, creator, 255);
  t.creatorName[t.creatorName[0] + 1] = 0;
  // "Win" may stand anywhere in the stored name, with exactly this capitalisation.
  t.isWinFormat = PStrView(t.creatorName).find("Win") != std::string_view::npos ? 1 : 0;
  return true;
}

bool CKvfReader::eq_load_title() {
  long start = 0, size = 0;
  if (!m_cursor.get_line_body_range('(', ')', start, size)) {
    note_loss("a title that does not close");
    return false;
  }
  // The title is taken as one piece rather than through params, so a comma in it does not split
  // it.
  PStrSet(m_tables.docName, kvf_unescape(std::string_view(m_cursor.in() + start, size_t(size))), 255);
  return true;
}

bool CKvfReader::eq_load_version() {
  const bool read = read_version();
  // The cached version follows the tables however the line ended, since read_version may have
  // stored a part before stopping.
  m_version = m_tables.version();
  return read;
}

// The three numbers are units, tenths and hundredths: (7,2,1) gives 7 + 0.2 + 0.01 = 7.21, met as
// 721 in the comparisons further down. A second or third number that cannot be read leaves the sum
// so far, so (7,x,1) counts as 7.0.
bool CKvfReader::read_version() {
  KvfParams p;
  if (!params(p) || p.count() < 3) return false;
  float& version = m_tables.docVersion;
  SInt32 part = 0;
  if (!p.get_int(0, part)) return false;
  version = float(part);
  if (!p.get_int(1, part)) return true;
  version = float(double(version) + part / 10.0);
  if (!p.get_int(2, part)) return true;
  version = float(double(version) + part / 100.0);
  return true;
}

bool CKvfReader::eq_load_date() {
  KvfParams p;
  SInt32 m = 0, d = 0, y = 0;
  if (!params(p) || p.count() < 3 || !p.get_int(0, m) || !p.get_int(1, d) || !p.get_int(2, y)) return false;
  // The first word of the time.
  std::string_view time = p.text(3);
  size_t b = 0;
  while (b < time.size() && std::isspace(static_cast<unsigned char>(time[b]))) ++b;
  size_t e = b;
  while (e < time.size() && !std::isspace(static_cast<unsigned char>(time[e]))) ++e;
  // As "%02d/%02d/%02d  %.*s" writes it, without printf.
  std::string date;
  // A width of two pads 3 to "03" and leaves longer numbers whole.
  const auto two_digits = [](SInt32 v) { return KvfPadded{v, 2, '0'}; };
  kvf_cat(date, two_digits(m), '/', two_digits(d), '/', two_digits(y), std::string_view("  "),
          time.substr(b, std::min<size_t>(e - b, 63)));
  PStrSet(m_tables.savedDate, date, 63);
  return true;
}

bool CKvfReader::eq_load_winlocation() {
  KvfParams p;
  SInt32 v[4];
  if (!params(p) || p.count() != 4) return false;
  // All four numbers are read before any is used, so a bad line leaves the window place from the
  // settings.
  for (SInt32 i = 0; i < 4; ++i)
    if (!p.get_int(i, v[i])) return false;
  Rect r = {SInt16(v[0]), SInt16(v[1]), SInt16(v[2]), SInt16(v[3])};
  // The stored place may come from another screen layout, so it is moved to where this one can
  // show it.
  MoveRectInsideScreenBound(r, 0, 25);
  m_tables.winLocation = r;
  return true;
}

bool CKvfReader::eq_load_viewrate() {
  KvfParams p;
  SInt32 rate = 0;
  if (!params(p) || p.count() != 1 || !p.get_int(0, rate)) return false;
  m_tables.lastViewRate = rate;
  return true;
}

bool CKvfReader::eq_load_explain() {
  KvfParams p;
  // The parameters are read to bring the cursor past them, and their content is dropped.
  return params(p);
}

void CKvfReader::show_version_alerts() {
  const KvfSettings s = kvf_settings();
  const SInt32 v = version();
  // A text without a version has v at 0 and raises no alert, as does one of exactly
  // kKvfFormatVersion.
  if (!s.alertDifferentFormat || v <= 0 || !m_options.version_alerts) return;
  if (v > kKvfFormatVersion && s.showNewerFormatAlert) ShowFileFormatVersionAlert(true, m_tables);
  if (v < kKvfFormatVersion && s.showOlderFormatAlert) ShowFileFormatVersionAlert(false, m_tables);
}

// Shows the alert for one loaded text. It writes to the tables it is given: a creator name of two
// bytes or fewer is replaced by the message for an unknown creator, and the new name stays there
// afterwards.
void ShowFileFormatVersionAlert(bool newer, KvfLoadTables& t) {
  Str255 message;
  GetIndString(message, kMessageStrings, newer ? kNewerFormatMessage : kOlderFormatMessage);
  if (t.creatorName[0] <= 2) {
    GetIndString(t.creatorName, kMessageStrings, kUnknownCreatorMessage);
    t.creatorName[t.creatorName[0] + 1] = 0;
  }
  const unsigned char none[1] = {0};
  ParamText(message, t.creatorName, t.docName, none);
  bool dont_show = false;
  // Each click on the check box closes the alert, flips the choice and shows the alert again;
  // clicking it twice leaves the choice as it was.
  for (;;) {
    const DialogItemIndex item = Alert(kVersionDialog);
    if (item != kVersionDialogDontShow) break;
    dont_show = !dont_show;
  }
  const KvfEnvironment& env = kvf_environment();
  if (dont_show && env.forget_format_alert != nullptr) env.forget_format_alert(newer);
}

// ---- Settings ----

namespace {

// The load tables a settings section reads into lie together, from the
// style table to the right arrow's pieces: they are kept and compared as
// those bytes (equal bytes are equal tables; padding that differs costs a
// section read, no more).
constexpr size_t kSettingTablesBegin = offsetof(KvfLoadTables, style_tbl);
// Whatever a settings line sets in KvfLoadTables must lie inside this range or be recorded as a
// SettingsEffect. Otherwise it would be lost when an equal section is replayed without reading its
// lines.
constexpr size_t kSettingTablesEnd =
    offsetof(KvfLoadTables, DefaultRightArrowGlyphTbl) + sizeof(KvfLoadTables::DefaultRightArrowGlyphTbl);
static_assert(kSettingTablesBegin == 0 && kSettingTablesEnd <= offsetof(KvfLoadTables, creatorName),
              "the tables the settings set come first, the information after them");
using SettingTables = std::array<unsigned char, kSettingTablesEnd - kSettingTablesBegin>;

unsigned char* setting_tables(KvfLoadTables& t) { return reinterpret_cast<unsigned char*>(&t) + kSettingTablesBegin; }

}  // namespace

// The settings section a thread read last, with everything reading it
// depends on besides its bytes (the text's version, whether colours are
// read, the installed fonts' names, the tables it began from: the
// preferences' defaults, which may change between documents), the tables
// it left and the lines it took beyond them. One program's texts carry the
// same section, and its 300 lines were most of a small equation's load.
struct CKvfReader::SettingsMemo {
  bool known = false;
  std::string section;
  SInt32 version = 0;
  bool header_only = false;
  FontNamesGeneration fonts;
  SettingTables start{};
  SettingTables made{};
  std::vector<SettingsEffect> effects;
};

// One memo per thread, shared by all readers on it, so it needs no lock.
CKvfReader::SettingsMemo& CKvfReader::settings_memo() {
  thread_local SettingsMemo memo;
  return memo;
}

// Reads the settings section if it comes next and tells whether it was there. On success the
// tables are complete, in the program's style order, and the document has at least a default
// colour.
bool CKvfReader::eq_load_settings() {
  m_new_color_loaded = false;
  if (m_cursor.skip_control_char() < 0) return false;
  const long at = m_cursor.pos();
  std::string_view command;
  if (!m_cursor.get_command(command)) return false;
  if (command != "SETTING") {
    // Not consumed: the content may follow at once.
    m_cursor.set_pos(at);
    note_loss("the settings are missing");
    return false;
  }
  // The section read last is found again by its bytes, not by a scan.
  const SettingsMemo& memo = settings_memo();
  long start = 0, size = 0;
  // The quick comparison with the remembered section is tried first; if it does not match, the
  // closing brace is looked for in the ordinary way.
  if (!(memo.known && m_cursor.get_same_body_range('{', memo.section, '}', start, size)) &&
      !m_cursor.get_body_range('{', '}', start, size)) {
    note_loss("settings that do not close");
    return false;
  }
  KvfNarrow group(m_cursor, start, size);
  // The colour mapping belongs to one text. It has to be emptied before the lines are read, or ids
  // of an earlier text would redirect this one's colours.
  m_doc.m_colors->resetTransferedIndexCount();
  if (!repeat_settings(std::string_view(m_cursor.in(), size_t(m_cursor.len())))) read_settings_lines();
  if (m_doc.m_colors->getUsedCount() == 0) m_doc.m_colors->setDefaultDocumentColor();
  return true;
}

// Clearing the flag is enough, because the other fields are not used without it. It affects the
// calling thread's memo alone.
void CKvfReader::forget_settings() { settings_memo().known = false; }

// Replays the remembered section if everything it depended on is the same, and otherwise changes
// nothing. The tables are compared too, because entries the section leaves alone keep their start
// values in the result.
bool CKvfReader::repeat_settings(std::string_view section) {
  const SettingsMemo& memo = settings_memo();
  unsigned char* tables = setting_tables(m_tables);
  if (!memo.known || memo.version != version() || memo.header_only != m_header_only ||
      !(memo.fonts == font_names_generation()) || memo.section != section ||
      std::memcmp(tables, memo.start.data(), memo.start.size()) != 0)
    return false;
  std::memcpy(tables, memo.made.data(), memo.made.size());
  m_settings_effects = memo.effects;
  // Fonts and colours go into the reader's list and the document, which the copied bytes do not
  // cover. The order is kept because a back colour is mapped through the colours before it. It
  // calls apply, not take, which would append to the very list being walked.
  for (const SettingsEffect& effect : m_settings_effects) apply(effect);
  return true;
}

void CKvfReader::read_settings_lines() {
  const std::string_view section(m_cursor.in(), size_t(m_cursor.len()));
  SettingTables start;
  // The start tables are saved before the style order is converted, since repeat_settings compares
  // against tables that have not been converted.
  std::memcpy(start.data(), setting_tables(m_tables), start.size());
  const long cautions = m_cursor.cautions();
  m_settings_effects.clear();
  // Style lines are numbered in the file order; the entries they leave alone
  // must come out of the final conversion as they went in.
  if (version() > 0) ConvertToOldStyleTableOrderForSaving(m_tables.style_tbl);
  std::string_view command;
  while (m_cursor.skip_control_char() >= 0 && m_cursor.get_command(command))
    if (!eq_load_item(command)) m_cursor.skip_unsupport_command();
  // The memo stores what the tables hold after this step, so a replay must not run it again.
  finish_settings();
  // A section that needed a caution is read again next time, to show it.
  if (m_cursor.cautions() != cautions) return;
  SettingsMemo& memo = settings_memo();
  // The flag is down while the fields change and goes up as the last step. If copying runs out of
  // memory, the half-filled memo is never used and this load still succeeds.
  memo.known = false;
  try {
    memo.section.assign(section);
    memo.effects = m_settings_effects;
  } catch (const std::bad_alloc&) {
    return;
  }
  memo.version = version();
  memo.header_only = m_header_only;
  memo.fonts = font_names_generation();
  memo.start = start;
  std::memcpy(memo.made.data(), setting_tables(m_tables), memo.made.size());
  memo.known = true;
}

// The settings hold some 300 items, each looked up by its name: the names
// are switched on as keys (two long ones are compared whole).
bool CKvfReader::eq_load_item(std::string_view c) {
  KvfLoadTables& t = m_tables;
  // The text's version is asked only by the items that depend on it.
  const auto arrows = [this] { return version() > 255; };
  // True means a reader took the line, even if it then found the line malformed. False sends the
  // caller to skip_unsupport_command, which is how lines unsuited to the version or the kind of
  // load are passed over.
  switch (ShortNameKey(c)) {
    case ShortNameKey("STYLE"):
    case ShortNameKey("st"): return eq_load_style(), true;
    case ShortNameKey("SIZE"):
    case ShortNameKey("sz"): return eq_load_size(), true;
    case ShortNameKey("SPACING"):
    case ShortNameKey("sp"): return eq_load_spacing(), true;
    case ShortNameKey("GAP"): return version() > 265 && (eq_load_gapRule(), true);
    case ShortNameKey("FONT"): return eq_load_font(), true;
    case ShortNameKey("GLYPH"): return eq_load_glyph(), true;
    case ShortNameKey("ROOT"): return eq_load_root(), true;
    case ShortNameKey("KVFONTS"):
    case ShortNameKey("mf"): return eq_load_kvdefaultfonts(), true;
    case ShortNameKey("CLR"): return !m_header_only && (eq_load_color_new(), true);
    // Once a CLR line has been read, COLOR lines after it are passed over; COLOR lines that came
    // before it keep their effect.
    case ShortNameKey("COLOR"): return !m_header_only && !m_new_color_loaded && (eq_load_color(), true);
    case ShortNameKey("BKCLR"): return eq_load_bkcolor(), true;
    case ShortNameKey("al"):
      return arrows() && (eq_load_arrow(t.DefaultLeftArrowGlyph, t.DefaultLeftArrowGlyphTbl), true);
    case ShortNameKey("ar"):
      return arrows() && (eq_load_arrow(t.DefaultRightArrowGlyph, t.DefaultRightArrowGlyphTbl), true);
    case ShortNameKey("SUM"): return eq_load_sumsymbol(), true;
    case ShortNameKey("INT"): return eq_load_intsymbol(), true;
    case ShortNameKey("VECACC"): return eq_load_vectoraccent(), true;
    case ShortNameKey("SHOWBASE"): return eq_load_exportbaseline(), true;
    case ShortNameKey("NOUCVAR"): return eq_load_no_UC_Variable(), true;
    default: break;
  }
  if (c == "ARROWLEFT") return arrows() && (eq_load_arrow(t.DefaultLeftArrowGlyph, t.DefaultLeftArrowGlyphTbl), true);
  if (c == "ARROWRIGHT")
    return arrows() && (eq_load_arrow(t.DefaultRightArrowGlyph, t.DefaultRightArrowGlyphTbl), true);
  return false;
}

// Reads (entry, font name, face), the entry counted in file order. A blank face is 0, and an entry
// outside the table is ignored without counting as an error.
bool CKvfReader::eq_load_style() {
  KvfParams p;
  SInt32 i = 0, face = 0;
  if (!params(p) || p.count() < 3 || !p.get_int(0, i)) return false;
  if (!p.blank(2) && !p.get_int(2, face)) return false;
  if (i < 0 || i >= kStyleTableCount) return true;
  STYLE_TABLE& e = m_tables.style_tbl[i];
  // Entries from 33 on take no font from the line: their name stays and their face becomes 0.
  if (i >= 33) {
    e.face = 0;
  } else {
    Str255 name;
    p.get_pascal(1, name, 63);
    if (name[0] == 0) {
      // A line with no font name gets the one the system gives for font number 0, cut to the 63
      // bytes a table entry takes.
      GetFontName(0, name);
      if (name[0] > 63) name[0] = 63;
    }
    // style_font depends on nothing but the name, the face and the installed fonts, so its answer
    // can be reused for every later line with the same font.
    m_style_fonts.answer(name, face, style_font);
    std::memcpy(e.name, name, size_t(name[0]) + 1);
    e.face = SInt16(face);
  }
  e.flag1 = 0;
  e.value1 = 0;
  e.flag2 = 0;
  e.value2 = 0;
  // finish_settings asks this before it fills in the operator styles of old texts.
  m_style_line_read = true;
  return true;
}

namespace {

// "(i,unit,value)" of the size and spacing lines.
bool read_unit_line(const KvfParams& p, SInt32& i, HUnit& value) {
  SInt32 unit = 0;
  float v = 0;
  if (p.count() < 3 || !p.get_int(0, i) || !p.get_int(1, unit) || !p.get_float(2, v)) return false;
  value = HUnit(char(unit), v);
  return true;
}

// A size line's length held to what the layout's 16-bit sizes take at every
// view scale: the full size (entry 0) at most kLargestFontSize points,
// another class at most kLargestSizeClassFactor times that (as a
// percentage of the full size, that many hundred), neither below 0. Not a
// number gives none.
std::optional<HUnit> held_size(SInt32 entry, const HUnit& size) {
  if (!std::isfinite(size.value())) return std::nullopt;
  const float factor = entry == 0 ? 1 : kLargestSizeClassFactor;
  const float value = std::max(size.value(), 0.0f);
  // A percentage has no length of its own here, so it is limited as a number: 100 for the full
  // size, 100 times the factor for another class.
  if (size.unit() == HUnit::kPercent) return HUnit(size.unit(), std::min(value, 100 * factor));
  const float points = HUnit(size.unit(), value).to_point(0), most = factor * kLargestFontSize;
  // The excess is scaled away in the line's own unit, so the unit survives: a length of twice the
  // allowed points has its value halved. A division by zero cannot happen, since points is then
  // above a positive limit.
  return HUnit(size.unit(), points > most ? value * (most / points) : value);
}

}  // namespace

bool CKvfReader::eq_load_size() {
  KvfParams p;
  SInt32 i = 0;
  HUnit value;
  if (!params(p) || !read_unit_line(p, i, value)) return false;
  if (i < 0 || i >= kSizeTableCount) return true;
  // A value that is not finite leaves the entry as it was.
  if (const std::optional<HUnit> held = held_size(i, value)) m_tables.size_tbl[i] = *held;
  return true;
}

bool CKvfReader::eq_load_spacing() {
  KvfParams p;
  SInt32 i = 0;
  HUnit value;
  if (!params(p) || !read_unit_line(p, i, value)) return false;
  if (i < 0 || i >= kSpacingTableCount) return true;
  HUnit* space = m_tables.space_tbl;
  space[i] = value;
  // In texts before 6.20 entry 7 speaks for entry 141 as well. The lines work in order, so a
  // separate line for 141 counts only if it comes later.
  if (i == 7 && version() < 620) space[141] = value;
  if (i == 129 && version() <= 510) space[129] = HUnit(HUnit::kPercent, 0);
  return true;
}

// A line is a row number and eleven values, all read before any is stored. Row 2, column 3 lands
// in entry 2 * 11 + 3 = 25, and a negative value leaves its entry unchanged.
bool CKvfReader::eq_load_gapRule() {
  constexpr SInt32 kColumns = 11;
  KvfParams p;
  SInt32 row = 0, v[kColumns];
  if (!params(p) || p.count() != kColumns + 1 || !p.get_int(0, row)) return false;
  for (SInt32 j = 0; j < kColumns; ++j)
    if (!p.get_int(j + 1, v[j])) return false;
  if (row < 0 || row >= kGapTableSize / kColumns) return true;
  for (SInt32 j = 0; j < kColumns; ++j)
    if (v[j] >= 0) m_tables.gap_tbl[row * kColumns + j] = SInt8(v[j]);
  return true;
}

bool CKvfReader::eq_load_font() {
  KvfParams p;
  SInt32 index = 0;
  if (!params(p) || p.count() < 2 || !p.get_int(0, index) || p.blank(1)) return false;
  SettingsEffect font{SettingsEffect::kFont, index, {}, {}};
  p.get_pascal(1, font.font_name, 255);
  take(font);
  return true;
}

void CKvfReader::take_font(SInt32 index, const unsigned char* name) {
  __fontinfo_t key;
  key.index = index;
  // The first name given for an index stays; a later line with the same index is ignored.
  if (m_fonts.Search(key) != nullptr) return;
  auto* entry = new __fontinfo_t;
  entry->index = index;
  entry->name = name;
  // The list owns the entry once Insert accepts it; a refused one has to be freed here.
  if (!m_fonts.Insert(entry)) {
    delete entry;
    return;
  }
  if (!is_installed(name)) {
    if (!m_missing_fonts.is_empty()) m_missing_fonts.ncat(", ", 2);
    m_missing_fonts.cat(name);
  }
}

// Lines go through here so that their effect is both carried out and recorded for the memo; a
// replay uses apply alone.
void CKvfReader::take(const SettingsEffect& effect) {
  apply(effect);
  m_settings_effects.push_back(effect);
}

void CKvfReader::apply(const SettingsEffect& effect) {
  switch (effect.kind) {
    case SettingsEffect::kFont: return take_font(SInt32(effect.number), effect.font_name);
    case SettingsEffect::kColor: return merge_color(effect.color);
    case SettingsEffect::kBackColor: return take_back_color(effect.number);
  }
}

bool CKvfReader::eq_load_glyph() {
  KvfParams p;
  return params(p);
}

bool CKvfReader::eq_load_root() {
  KvfParams p;
  float v[5];
  if (!params(p) || p.count() < 5) return false;
  for (SInt32 i = 0; i < 5; ++i)
    if (!p.get_float(i, v[i])) return false;
  // Stored only when all five numbers were read, so a broken line leaves the previous values
  // whole.
  std::memcpy(m_tables.root_tbl, v, sizeof v);
  return true;
}

bool CKvfReader::eq_load_kvdefaultfonts() {
  KvfParams p;
  SInt32 i = 0;
  if (!params(p) || p.count() < 2 || !p.get_int(0, i) || p.blank(1)) return false;
  if (i < 0 || i >= kFontTableCount) return true;
  unsigned char* name = m_tables.kvfont_tbl[i];
  p.get_pascal(1, name, 63);
  FIX_VARF_FONT_NAME(name, SInt16(i));
  return true;
}

// Fields are id, name, model, kind, four components, weight and an optional overprint. Only the
// name may be blank, and it then becomes "?". A line of nine fields gets overprint 1.
bool CKvfReader::eq_load_color_new() {
  KvfParams p;
  if (!params(p) || p.count() < 9) return false;
  for (SInt32 i = 0; i < p.count() && i < 10; ++i)
    if (i != 1 && p.blank(i)) return false;
  COLOR_UNIT u{};
  SInt32 id = 0, model = 0, kind = 0, overprint = 1;
  long long c[4];
  float weight = 0;
  if (!p.get_int(0, id) || !p.get_int(2, model) || !p.get_int(3, kind) || !p.get_float(8, weight)) return false;
  for (SInt32 k = 0; k < 4; ++k)
    if (!p.get_long(4 + k, c[k])) return false;
  if (p.count() >= 10 && !p.get_int(9, overprint)) return false;
  u.id = UInt32(id);
  if (p.blank(1))
    PStrSet(u.name, "?", 63);
  else
    p.get_pascal(1, u.name, 63);
  u.model = SInt16(model);
  u.kind = SInt16(kind);
  for (SInt32 k = 0; k < 4; ++k) u.components[k] = UInt16(c[k]);
  u.weight = weight;
  u.overprint = SInt16(overprint);
  derive_rgb(u);
  take({SettingsEffect::kColor, 0, {}, u});
  m_new_color_loaded = true;
  return true;
}

// The older colour line: id, name, three RGB components, each a fraction or a number, and the
// weight. Model, kind and overprint are not in the line and get fixed values.
bool CKvfReader::eq_load_color() {
  KvfParams p;
  SInt32 id = 0;
  float weight = 0;
  COLOR_UNIT u{};
  if (!params(p) || p.count() < 6 || !p.get_int(0, id) || !p.get_float(5, weight)) return false;
  for (SInt32 k = 0; k < 3; ++k)
    if (!read_component(p, 2 + k, u.components[k])) return false;
  u.id = UInt32(id);
  if (p.blank(1))
    PStrSet(u.name, "?", 63);
  else
    p.get_pascal(1, u.name, 63);
  u.model = kColorModelRGB;
  u.kind = kColorKindProcess;
  u.overprint = kOverprintAuto;
  u.weight = weight;
  derive_rgb(u);
  take({SettingsEffect::kColor, 0, {}, u});
  return true;
}

// Puts a text's colour into the document's table. If its id is free it keeps it. If the id is
// taken, the id is mapped to an equal colour already there, or else to a newly appended one: a
// text's 5 may become 12, and mapped_color then turns 5 into 12.
void CKvfReader::merge_color(const COLOR_UNIT& u) {
  // Colours over the limit are counted and dropped, and the rest of the load goes on.
  if (++m_colors_taken > kKvfMaxColorsPerText) {
    note_loss("more than " + std::to_string(kKvfMaxColorsPerText) + " colours");
    return;
  }
  CColorTable& table = *m_doc.m_colors;
  if (table.appendWithFixedUID(u) != kColorDuplicateID) return;
  const SInt32 same = table.hasSameColor(u);
  if (same >= 0) {
    table.transferColor(u.id, UInt32(same));
    return;
  }
  table.append(u);
  // The colour just appended is the last one in use, so its id is found at the used count less
  // one.
  table.transferColor(u.id, UInt32(table.getUIDFromIndex(UInt32(table.getUsedCount() - 1))));
}

// Gives the document's id for a colour id of the text. Ids outside 32 bits are held to the ends,
// so -1 becomes 0, and an id that was not mapped stands for itself.
UInt32 CKvfReader::mapped_color(long long id) const {
  const UInt32 c = UInt32(std::clamp<long long>(id, 0, 0xFFFFFFFFLL));
  if (m_doc.m_colors) {
    // Colour 0 is a target like any other (-1 is none).
    const SInt32 to = m_doc.m_colors->getTransferedColorIndex(c);
    if (to >= 0) return UInt32(to);
  }
  return c;
}

bool CKvfReader::eq_load_bkcolor() {
  KvfParams p;
  long long id = 0;
  if (!params(p) || p.count() < 1 || !p.get_long(0, id)) return false;
  // The effect keeps the text's own id, not the mapped one, because a replay into another document
  // may map it differently.
  take({SettingsEffect::kBackColor, id, {}, {}});
  return true;
}

// Ids 0 and 1 both give 0. Others are mapped at once, so only colour lines standing before this
// one can redirect them.
void CKvfReader::take_back_color(long long id) { m_tables.backcolor = id > 1 ? mapped_color(id) : 0; }

// Fourteen numbers: piece count, value, width and height, then room for five pairs, which is also
// all that v holds. With a count of 2, entries 4 to 7 are read and make two pieces; pieces beyond
// the count keep their defaults. Nothing is stored until all needed numbers are read.
bool CKvfReader::eq_load_arrow(GLYPH& glyph, GLYPH_PIECE* pieces) {
  KvfParams p;
  SInt32 v[14];
  if (!params(p) || p.count() != 14) return false;
  for (SInt32 i = 0; i < 4; ++i)
    if (!p.get_int(i, v[i])) return false;
  const SInt32 n = v[0];
  if (n < 0 || n > kGlyphPieceCount) return false;
  for (SInt32 i = 4; i < 4 + 2 * n; ++i)
    if (!p.get_int(i, v[i])) return false;
  glyph.count = SInt16(n);
  glyph.value = SInt16(v[1]);
  glyph.width = v[2];
  glyph.height = v[3];
  for (SInt32 k = 0; k < n; ++k) pieces[k] = {v[4 + 2 * k], v[5 + 2 * k]};
  return true;
}

namespace {

// A line of one number: false when it is not there.
bool one_number(CKvfReader& reader, SInt32& out) {
  KvfParams p;
  return reader.cursor().get_params('(', ')', p) && p.count() >= 1 && p.get_int(0, out);
}

}  // namespace

bool CKvfReader::eq_load_sumsymbol() {
  SInt32 v = 0;
  if (!one_number(*this, v)) return false;
  m_tables.sumidx = SInt16(v);
  return true;
}

bool CKvfReader::eq_load_intsymbol() {
  SInt32 v = 0;
  if (!one_number(*this, v)) return false;
  m_tables.intidx = SInt16(v);
  return true;
}

bool CKvfReader::eq_load_vectoraccent() {
  SInt32 v = 0;
  if (!one_number(*this, v)) return false;
  m_tables.useGlyphVector = SInt16(v);
  return true;
}

bool CKvfReader::eq_load_exportbaseline() {
  SInt32 v = 0;
  if (!one_number(*this, v)) return false;
  // Any number except 0 switches it on and is stored as 1, since eq_load_style_copy keeps only the
  // lowest bit.
  m_tables.exportShowBaseline = v != 0 ? 1 : 0;
  return true;
}

bool CKvfReader::eq_load_no_UC_Variable() {
  SInt32 v = 0;
  if (!one_number(*this, v)) return false;
  m_tables.noUCVarForWord = v != 0 ? 1 : 0;
  return true;
}

// Completes the tables after the last line with what older versions lacked. The style table is
// still in file order here, so its entries are filled in before the conversion at the end.
void CKvfReader::finish_settings() {
  KvfLoadTables& t = m_tables;
  const SInt32 v = version();
  // Texts before 3.9 had no operator styles (entries 30-32 in file order, one
  // per group of ten); each takes the first style of its group.
  constexpr SInt32 kStoredOperatorStyle = 30, kStoredStyleGroup = 10;
  // Entries 30, 31 and 32 take entries 0, 10 and 20. Without a style line in the text the start
  // values are left alone.
  if (v > 0 && v < 390 && m_style_line_read)
    for (SInt32 group = 0; group < 3; ++group)
      t.style_tbl[kStoredOperatorStyle + group] = t.style_tbl[group * kStoredStyleGroup];
  // Texts from 2.66 to 3.34 take the factory superscript offset, and their
  // function-name pair code moves into the option bits.
  if (v > 265 && v < 335) {
    constexpr SInt32 offset = slot_index(Sp::kSuperscriptFrameOffset);
    constexpr SInt32 options = slot_index(Gap::kOptions), pair = slot_index(Gap::kFunctionNamePairCode);
    t.space_tbl[offset] = CEqnTables::m_FactoryEqDefineSpaceTbl[offset];
    // The code is shifted up one bit and cut to bits 1 and 2: a code of 1 sets 2, a code of 3 sets
    // 6. This has to happen before the next line overwrites the code.
    t.gap_tbl[options] = SInt8(t.gap_tbl[options] | ((t.gap_tbl[pair] * 2) & 6));
    t.gap_tbl[pair] = t.gap_tbl[0];
  }
  // The inside-content switch came with 7.21; older texts have it on.
  constexpr SInt32 inside = slot_index(Sp::kInsideContentSpacing);
  // The unit is kept and only the value changes. A text without a version counts as older too.
  if (v < 721) t.space_tbl[inside] = HUnit(t.space_tbl[inside].unit(), 1.0f);
  // Undoes the conversion made in read_settings_lines under the same condition; doing one without
  // the other would leave the styles in the wrong places.
  if (v > 0) ConvertToNewStyleTableOrderAfterReading(t.style_tbl);
}

// ---- Content ----

CEq* CKvfReader::eq_load_content(EQSIZE size) {
  // The content must come next in the text and must not be empty; otherwise there is no tree.
  if (m_cursor.skip_control_char() < 0) return nullptr;
  std::string_view command;
  long start = 0, group = 0;
  if (!m_cursor.get_command(command) || command != "CONTENT" || !m_cursor.get_body_range('{', '}', start, group) ||
      group == 0)
    return nullptr;
  KvfNarrow narrow(m_cursor, start, group);
  m_auto_style = eq_settings().autoApplyStyle;
  return kvf_load_root(*this, size);
}

// Reads one object at the cursor. Null may mean the end of the group, but also an object that
// yields nothing, so a caller's loop cannot take null alone as the end.
CEq* CKvfReader::eq_load_objects(EQSIZE size) {
  if (m_cursor.skip_control_char() < 0) return nullptr;
  const int c = m_cursor.peek();
  if (c != '\\') {
    // A character that begins no object is passed over all the same.
    const KvfObjectReadFn read = kvf_find_char_object_reader(char(c));
    // The character is consumed before its reader runs, so the reader starts behind it and an
    // unknown one cannot hold up the loop.
    m_cursor.skip_byte();
    return read != nullptr ? read(*this, size) : nullptr;
  }
  std::string_view command;
  m_cursor.get_command(command);
  return eq_load_command(command, size);
}

CEq* CKvfReader::eq_load_command(std::string_view command, EQSIZE size) {
  const KvfObjectReadFn read = kvf_find_object_reader(command);
  return read != nullptr ? read(*this, size) : skip_unknown_object(command);
}

// The loss is noted and the command passed over, so the objects after it are still read.
CEq* CKvfReader::skip_unknown_object(std::string_view command) {
  note_loss("an object of unknown kind \\" + std::string(command));
  m_cursor.skip_unsupport_command();
  return nullptr;
}

// ---- Applying the tables ----

void eq_load_style_copy(CEqn& doc, const KvfLoadTables& t) {
  // Each version test below leaves the document's own values in place when the text is too old. A
  // text without a version has 0 and so counts as the oldest.
  const SInt32 v = t.version();
  std::memcpy(doc.m_style, t.style_tbl, sizeof doc.m_style);
  std::copy(std::begin(t.size_tbl), std::end(t.size_tbl), doc.m_size);
  std::copy(std::begin(t.space_tbl), std::end(t.space_tbl), doc.m_spacing);
  if (v > 220) {
    for (SInt32 i = 0; i < kFontTableCount; ++i) {
      // An empty name means no font was given, and the document's font stays.
      if (t.kvfont_tbl[i][0] == 0) continue;
      std::memcpy(doc.m_font[i], t.kvfont_tbl[i], sizeof(Str63));
      FIX_VARF_FONT_NAME(doc.m_font[i], SInt16(i));
    }
  }
  // GAP lines are read only above 265, so texts from 251 to 265 bring the default gaps here.
  if (v > 250) std::memcpy(doc.m_gap, t.gap_tbl, sizeof doc.m_gap);
  doc.m_sum_index = t.sumidx;
  doc.m_int_index = t.intidx;
  doc.m_vector_accent = t.useGlyphVector;
  doc.m_no_uc_variable = t.noUCVarForWord & 1;
  doc.m_show_base = t.exportShowBaseline & 1;
  doc.m_back_color = t.backcolor;
  if (v > 255) {
    doc.m_left_arrow = t.DefaultLeftArrowGlyph;
    // The copied glyph carries the tables' pointer, which is null. It has to point at the
    // document's own array, which outlives the reader.
    doc.m_left_arrow.pieces = doc.m_left_arrow_pieces;
    std::memcpy(doc.m_left_arrow_pieces, t.DefaultLeftArrowGlyphTbl, sizeof doc.m_left_arrow_pieces);
    doc.m_right_arrow = t.DefaultRightArrowGlyph;
    doc.m_right_arrow.pieces = doc.m_right_arrow_pieces;
    std::memcpy(doc.m_right_arrow_pieces, t.DefaultRightArrowGlyphTbl, sizeof doc.m_right_arrow_pieces);
    // Called once both horizontal arrows and their pieces are in place.
    doc.eq_prepareUpDownArrows();
  }
  // Texts before 2.8 placed arrows with the bars' gaps.
  if (v < 280) {
    // These replace two entries of the spacing copied above, so they must come after that copy.
    doc.m_spacing[slot_index(Sp::kOverArrowBaselineGap)] = t.space_tbl[slot_index(Sp::kOverBarBaselineGap)];
    doc.m_spacing[slot_index(Sp::kUnderArrowBaselineGap)] = t.space_tbl[slot_index(Sp::kUnderBarBaselineGap)];
  }
}

CEq* eq_load(CEqn& doc, const char* text, EQSIZE size) {
  // The reader lives for this call only, and the tables it read go with it; a caller who needs
  // them afterwards has to create a CKvfReader itself.
  CKvfReader reader(doc);
  return reader.eq_load(text, size);
}
