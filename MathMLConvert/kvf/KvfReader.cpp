// The frame of the KVF reader: the creator line, the settings, the style
// attributes and the root; and the attribute lists every element reads.
#include "MathMLConvert/kvf/KvfReader.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "MathMLConvert/core/MlDepth.h"
#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/elements/MlStructureText.h"

const KvfReaderPolicy kKvfMathMLPolicy = {"CMlKvf", true, false, false, true, false, true, true,
                                          "ReadTemplate - Matrix size", true, "MathML"};
const KvfReaderPolicy kKvfLatexPolicy = {"CMlKvfLtx", true, true, true, false, true, false, false, "ReadTemplate",
                                         false, "LaTeX", true};
const KvfReaderPolicy kKvfAsciiMathPolicy = {"CMlKvfAsciiMath", true, true, true, false, false, false, false,
                                             "ReadTemplate", false, "AsciiMath"};
// Spoken text reads as the text writers do, without their LaTeX sizes.
const KvfReaderPolicy kKvfMathSpeechPolicy = {"CMlKvfMathSpeech", true, true, true, false, false, false, false,
                                              "ReadTemplate MATRIX", false, "spoken text"};

namespace {

// A field's text, escapes taken, into a record's fixed field.
template <std::size_t N>
void CopyField(char (&field)[N], std::string_view escaped) {
  kvfscan::UnescapeInto(escaped, field, N);
}

// The items that name a template's sign and style it: stretchy symbols,
// integral signs, large operators, and the accents and wide accents the
// program writes with their own lists.
bool IsSignItem(kvfscan::Kind kind) {
  using kvfscan::Kind;
  return kind == Kind::kVariable || kind == Kind::kIntegral || kind == Kind::kLargeOperator || kind == Kind::kAccent ||
         kind == Kind::kVariableSymbol;
}

// ---- settings items: each reads its fields into a record of the settings

// No settings item reads past its eighth field.
using Fields = kvfscan::FirstFields<8>;

void ReadStyle(const Fields& f, CMlPreference& s, int) {
  ststyle r{};
  r.index = kvfscan::ReadInt(f[0]);
  if (f.size() > 1) CopyField(r.fontName, f[1]);
  r.face = f.size() > 2 ? kvfscan::ReadInt(f[2]) : 0;
  s.SetStyle(r);
}

void ReadSize(const Fields& f, CMlPreference& s, int) {
  s.SetFontSize(
      {kvfscan::ReadInt(f[0]), f.size() > 1 ? kvfscan::ReadInt(f[1]) : 0, f.size() > 2 ? kvfscan::ReadReal(f[2]) : 0});
}

void ReadSpacing(const Fields& f, CMlPreference& s, int) {
  stspacing r{};
  for (std::size_t i = 0; i < 3 && i < f.size(); ++i) r.values[i] = kvfscan::ReadInt(f[i]);
  s.SetSpacing(r);
}

void ReadKvFont(const Fields& f, CMlPreference& s, int) {
  stkvfonts r{};
  r.index = kvfscan::ReadInt(f[0]);
  if (f.size() > 1) CopyField(r.fontName, f[1]);
  s.SetKVFonts(r);
}

void ReadFontName(const Fields& f, CMlPreference& s, int) {
  stfontname r{};
  r.index = kvfscan::ReadInt(f[0]);
  if (f.size() > 1) CopyField(r.fontName, f[1]);
  s.SetFontName(r);
}

// The older colour line: number, name, red, green, blue (in the creator
// platform's scale) and a fourth value.
void ReadOldColor(const Fields& f, CMlPreference& s, int) {
  stcolor r{};
  r.index = kvfscan::ReadInt(f[0]);
  if (f.size() > 1) CopyField(r.name, f[1]);
  double* values[] = {&r.red, &r.green, &r.blue, &r.alpha};
  for (std::size_t i = 0; i < 4 && i + 2 < f.size(); ++i) *values[i] = kvfscan::ReadReal(f[i + 2]);
  s.SetColor(r);
}

// The colour line the program writes: number, name, colour model (1 RGB,
// 2 CMYK, 3 grey, 4 web), kind, four 16-bit components, weight, ...
void ReadColor(const Fields& f, CMlPreference& s, int platform) {
  stcolor r{};
  r.index = kvfscan::ReadInt(f[0]);
  if (f.size() > 1) CopyField(r.name, f[1]);
  auto component = [&f](std::size_t i) {
    const int v = i < f.size() ? kvfscan::ReadInt(f[i]) : 0;
    return v < 0 ? 0.0 : v > 65535 ? 65535.0 : double(v);
  };
  const int model = f.size() > 2 ? kvfscan::ReadInt(f[2]) : 1;
  double rgb[3] = {component(4), component(5), component(6)};
  if (model == 3) {
    rgb[1] = rgb[2] = rgb[0];
  } else if (model == 2) {
    const double black = component(7);
    for (int i = 0; i < 3; ++i) rgb[i] = rgb[i] + black >= 65535 ? 0 : 65535 - rgb[i] - black;
  }
  // The settings hold colours in the creator platform's scale.
  const double scale = platform == 0 ? 65535.0 : 1.0;
  r.red = rgb[0] / scale;
  r.green = rgb[1] / scale;
  r.blue = rgb[2] / scale;
  r.alpha = 1.0;
  s.SetColor(r);
}

struct SettingItem {
  std::string_view name;
  void (*read)(const Fields&, CMlPreference&, int platform);
};

// Long and short names alike: the program writes either, by its option.
constexpr SettingItem kSettingItems[] = {
    {"\\STYLE", ReadStyle},     {"\\st", ReadStyle},   {"\\SIZE", ReadSize},      {"\\sz", ReadSize},
    {"\\SPACING", ReadSpacing}, {"\\sp", ReadSpacing}, {"\\KVFONTS", ReadKvFont}, {"\\mf", ReadKvFont},
    {"\\FONT", ReadFontName},   {"\\CLR", ReadColor},  {"\\COLOR", ReadOldColor},
};

const SettingItem* FindSettingItem(std::string_view name) {
  for (const SettingItem& item : kSettingItems)
    if (item.name == name) return &item;
  return nullptr;
}

// The text after the first occurrence of name; empty without one.
std::string_view After(std::string_view text, std::string_view name) {
  const std::size_t at = kvfscan::FindWord(text, name);
  return at == std::string_view::npos ? std::string_view() : text.substr(at + name.size());
}

// The first "name(...)" group of the text after the name; absent, no group
// or an empty one gives false.
bool GroupAfter(std::string_view text, std::string_view name, kvfscan::Bracket kind, std::string_view& group) {
  std::size_t pos = 0;
  group = kvfscan::GetInside(kind, After(text, name), pos);
  return !group.empty();
}

}  // namespace

thread_local CMlKvfReader::TextCopy CMlKvfReader::t_spareTextCopy;
thread_local kvfscan::ItemTree CMlKvfReader::t_spareItems;
thread_local CMlKvfReader::LastSettings CMlKvfReader::t_lastSettings;

namespace {

// The largest text copy kept for the next reader.
constexpr std::size_t kLargestSpare = std::size_t(1) << 20;
// The largest item array kept: an item takes about 100 bytes, so a text of
// 100,000 nodes needs some 12 MB, fresh from the system at every reading
// when not kept (a page fault each 4 KB, and the array copied as it grows):
// that doubled the cost a node of such a text. Kept up to a text some
// twice that size; larger ones are rare enough to pay.
constexpr std::size_t kLargestSpareItems = std::size_t(32) << 20;

}  // namespace

CMlKvfReader::CMlKvfReader(const KvfReaderPolicy& policy, CMlContext& context, bool warningComments,
                           const KvfReadBudget& budget)
    : m_Policy(policy), m_Context(context), m_bWarningComments(warningComments), m_Budget(budget) {
  std::swap(m_Items, t_spareItems);
}

CMlKvfReader::~CMlKvfReader() {
  if (m_TextBytes.capacity <= kLargestSpare && m_TextBytes.capacity > t_spareTextCopy.capacity)
    std::swap(m_TextBytes, t_spareTextCopy);
  if (m_Items.CapacityBytes() <= kLargestSpareItems && m_Items.CapacityBytes() > t_spareItems.CapacityBytes())
    std::swap(m_Items, t_spareItems);
}

void CMlKvfReader::ReserveTextCopy(std::size_t bytes) {
  if (m_TextBytes.capacity >= bytes) return;
  if (t_spareTextCopy.capacity >= bytes) {
    std::swap(m_TextBytes, t_spareTextCopy);
    return;
  }
  m_TextBytes = {std::make_unique_for_overwrite<char[]>(bytes), bytes};
}

bool CMlKvfReader::Fail(int code, std::string_view where) const {
  m_Context.SetError(code, std::string(m_Policy.className) + "::" + std::string(where));
  return false;
}

std::size_t CMlKvfReader::OffsetInText(std::string_view item) const {
  return kvfscan::PlaceBeforeCopy(m_strGiven, static_cast<std::size_t>(item.data() - m_strText.data()));
}

bool CMlKvfReader::FailOverBudget(const std::string& what, std::string_view item) const {
  m_Context.SetError(3, std::string(m_Policy.className) + ": " + what + " (at byte " +
                            std::to_string(OffsetInText(item)) + " of the text)");
  return false;
}

bool CMlKvfReader::FailOverNodes(const kvfscan::Item& first) {
  m_lNodes = m_Budget.nodes + 1;
  return FailOverBudget("more than " + std::to_string(m_Budget.nodes) + " items", first.text);
}

void CMlKvfReader::Warn(const std::string& message, std::string_view where) const {
  m_Context.SetWarning(message, std::string(m_Policy.className) + "::" + std::string(where));
}

bool CMlKvfReader::ReadKvf(std::string_view text) {
  m_strText = {};
  m_strGiven = text;
  m_Context.ResetSettings();
  m_Information = CMlInformation();
  m_pRoot = std::make_unique<CMlTopEquation>();
  m_pStyles.reset();
  m_iDepth = 0;
  m_lNodes = 0;
  m_LastList = ListReading();
  if (text.size() > m_Budget.textBytes) {
    m_Context.SetError(3, std::string(m_Policy.className) + ": a text of " + std::to_string(text.size()) +
                              " bytes, above the limit of " + std::to_string(m_Budget.textBytes) + " bytes");
    return false;
  }
  ReserveTextCopy(text.size() + kvfscan::kCopySlack);
  m_strText = {m_TextBytes.bytes.get(), kvfscan::CopyWithoutBreaks(text, m_TextBytes.bytes.get())};

  if (!ReadCreator()) return false;
  if (!ReadSettingsOrReuse()) return false;
  // Only the content is cut into items, the settings before it not.
  const kvfscan::ItemTree::Content content = m_Items.BuildContent(AfterContentKeyword());
  // Read level by level, the content needs as deep a stack as it nests.
  if (!MlShallowStack::Takes(content.deepest)) return false;
  if (content.text.empty()) return Fail(3, "ReadKvf");
  if (m_Policy.latexFontSizes) m_Context.Settings().InitLatexFontSize();
  if (!PrepareStyles()) return false;
  if (!ReadContent(m_Items.Top(), content.text, *m_pRoot)) return false;
  return FinishSizes();
}

bool CMlKvfReader::ReadCreator() {
  std::string_view creator;
  if (!GroupAfter(m_strText, "\\CREATOR", kvfscan::Bracket::kParen, creator)) return Fail(3, "ReadKvf");
  const std::size_t last = creator.rfind(' ');
  if (last == std::string_view::npos || last == 0) return Fail(3, "ReadKvf");
  const std::size_t before = creator.rfind(' ', last - 1);
  if (before == std::string_view::npos) return Fail(3, "ReadKvf");
  const std::string_view platform = creator.substr(before + 1, last - before - 1);
  const bool detailed = m_Policy.detailedErrors;
  if (platform == "Win")
    m_iPlatform = 0;
  else if (platform == "Mac")
    m_iPlatform = 1;
  else
    return Fail(7, detailed ? "ReadKvf 1" : "ReadKvf");
  if (!m_Information.SetVersion(m_iPlatform, std::string(creator.substr(last + 1))))
    return Fail(7, detailed ? "ReadKvf 2" : "ReadKvf");
  m_iVersion = m_Information.GetVersionNumber();
  m_Context.m_iTextPlatform = m_iPlatform;
  return true;
}

bool CMlKvfReader::ReadSettings(std::string_view group) {
  // Each item is cut once; the items the engine reads are kept with their
  // reader until all are seen, since a newer colour line anywhere decides
  // about the older ones.
  struct Known {
    const SettingItem* reader;
    std::string_view parameter;
  };
  std::vector<Known> known;
  bool newColours = false;
  std::vector<kvfscan::Item> items;
  kvfscan::GetItems(group, items);
  for (const kvfscan::Item& item : items) {
    if (item.name == "\\CLR") newColours = true;
    if (const SettingItem* reader = FindSettingItem(item.name)) known.push_back({reader, item.parameter});
  }
  for (const Known& k : known) {
    // The older colour lines stand beside the newer ones only for older
    // readers: the newer ones win.
    if (newColours && k.reader->read == ReadOldColor) continue;
    const Fields fields(k.parameter);
    if (fields.empty()) return Fail(3, "ReadKvf");
    k.reader->read(fields, m_Context.Settings(), m_iPlatform);
  }
  return true;
}

namespace {

// The settings' "\NOUCVAR" switch; off when the group has none.
bool ReadsCapitalWordsUpright(std::string_view group) {
  const std::string_view rest = After(group, "\\NOUCVAR");
  std::size_t pos = 0;
  const std::string_view value = kvfscan::GetInside(kvfscan::Bracket::kParen, rest, pos);
  return !value.empty() && kvfscan::ReadInt(value) != 0;
}

}  // namespace

// Every document carries some 3.5 KB of settings, and one program's
// documents mostly carry the same: reading them was most of the cost of
// converting a small equation. Each thread keeps the last settings it read,
// and a text with the very same settings, from the same platform and
// creator version (the defaults of missing tables depend on both), gets a
// copy of them, and what else follows from them alone. The group is found
// by comparing it with the last one, not by scanning its 3.5 KB for its
// close, and the content keyword is not looked for in it again.
bool CMlKvfReader::ReadSettingsOrReuse() {
  LastSettings& last = t_lastSettings;
  m_bLastSettings = false;
  m_SharedGroup = {};
  const std::string_view rest = After(m_strText, "\\SETTING");
  std::size_t pos = 0;
  std::string_view group = kvfscan::GetKnownInside(kvfscan::Bracket::kCurly, rest, pos, last.text);
  if (!group.empty() && last.platform == m_iPlatform && last.version == m_iVersion) {
    m_bCapitalWordsUpright = last.capitalWordsUpright;
    m_Context.ShareSettings(last.settings);
    m_bLastSettings = true;
    m_SharedGroup = group;
    return true;
  }
  if (group.empty()) group = kvfscan::GetInside(kvfscan::Bracket::kCurly, rest, pos);
  if (group.empty()) return Fail(3, "ReadKvf");
  m_bCapitalWordsUpright = ReadsCapitalWordsUpright(group);
  if (!ReadSettings(group)) return false;
  m_Context.Settings().TakeDefaultsForMissing(static_cast<short>(m_iPlatform), m_iVersion);
  const bool closed = group.data() + group.size() < rest.data() + rest.size();
  last.text = closed ? std::string(group) : std::string();
  last.platform = m_iPlatform;
  last.version = m_iVersion;
  last.settings = std::as_const(m_Context).Settings().Clone();
  last.capitalWordsUpright = m_bCapitalWordsUpright;
  last.contentKeywordInGroup = kvfscan::FindWord(group, "\\CONTENT") != std::string_view::npos;
  last.styles.reset();
  m_bLastSettings = true;
  return true;
}

std::string_view CMlKvfReader::AfterContentKeyword() const {
  constexpr std::string_view kContent = "\\CONTENT";
  const std::string_view group = m_SharedGroup;
  if (group.empty() || t_lastSettings.contentKeywordInGroup) return After(m_strText, kContent);
  // The keyword holds no brace: it lies wholly before the shared group's
  // open, or after its close, and the group is known to hold none.
  const auto start = static_cast<std::size_t>(group.data() - m_strText.data()), end = start + group.size();
  std::size_t at = kvfscan::FindWord(m_strText.substr(0, start), kContent);
  if (at == std::string_view::npos) {
    at = kvfscan::FindWord(m_strText.substr(end), kContent);
    if (at != std::string_view::npos) at += end;
  }
  return at == std::string_view::npos ? std::string_view() : m_strText.substr(at + kContent.size());
}

bool CMlKvfReader::PrepareStyles() {
  double size = 0;
  std::string unit;
  if (!m_Context.FontSize(0, size, unit)) return false;
  // The styles follow from the settings alone: made once for the thread's
  // last settings, and shared by every text that shares them.
  LastSettings& last = t_lastSettings;
  if (m_bLastSettings && last.styles) {
    m_uiBaseColor = last.baseColor;
    m_pStyles = last.styles;
  } else {
    MakeStyles();
    if (m_bLastSettings) {
      last.baseColor = m_uiBaseColor;
      last.styles = m_pStyles;
    }
  }
  CMlAttribute root;
  root.m_bSet = true;
  root.m_uiColor = m_uiBaseColor;
  root.m_dSize = size;
  if (m_Policy.setsScriptSizes) root.m_strSizeUnit = unit;
  root.m_iFace = 0;
  m_pRoot->SetAttribute(root);
  return true;
}

void CMlKvfReader::MakeStyles() {
  const CMlPreference& settings = std::as_const(m_Context).Settings();
  settings.GetColor(0, m_uiBaseColor, static_cast<short>(m_iPlatform));
  static_assert(kStyleCount == CMlPreference::kNumberedStyles);
  const auto styles = settings.NumberedStyles();
  auto made = std::make_shared<Styles>();
  for (std::size_t n = 0; n < made->size(); ++n) {
    const ststyle* style = styles[n];
    if (!style) continue;
    CMlAttribute& a = (*made)[n];
    a.m_bSet = true;
    a.m_uiColor = m_uiBaseColor;
    a.m_strFontName = style->fontName;
    a.m_iFace = MlFaceOfStyle(*style);
  }
  m_pStyles = std::move(made);
}

bool CMlKvfReader::FinishSizes() {
  double size1 = 0, size2 = 0;
  std::string unit1, unit2;
  if (!m_Context.FontSize(1, size1, unit1) || !m_Context.FontSize(2, size2, unit2)) return false;
  if (m_Policy.setsScriptSizes) {
    int level = 1;
    m_pRoot->SetMathMLScriptFontSize(level, size1, unit1, size2, unit2);
  }
  return true;
}

// A subscript-sized letter in a subscript stays subscript-sized. An item
// of the integral symbol sizes (8, and 9 for its scripts) is drawn at the
// symbol and sub-symbol records (3 and 4), so it is written at their size.
bool CMlKvfReader::SizeOfIndex(int index, double& points) const {
  constexpr int kIntegralSymbol = 8, kIntegralScript = 9, kSymbol = 3, kSubSymbol = 4;
  const int drawn = index == kIntegralSymbol ? kSymbol : index == kIntegralScript ? kSubSymbol : index;
  return std::as_const(m_Context).Settings().PointsOfSize(drawn, points);
}

const CMlKvfReader::ListReading CMlKvfReader::kNoList;
const CMlAttribute CMlKvfReader::kUnsetStyle;

const CMlKvfReader::ListReading& CMlKvfReader::ReadNewList(std::string_view list) const {
  const AttributeList fields(list);
  m_LastList.text = list;
  m_LastList.known = true;
  m_LastList.attribute = ReadAttribute(fields);
  m_LastList.background = ReadBackground(fields);
  m_LastList.nudgeX = fields.size() >= 1 ? kvfscan::ReadInt(fields[0]) : 0;
  m_LastList.nudgeY = fields.size() >= 2 ? kvfscan::ReadInt(fields[1]) : 0;
  return m_LastList;
}

CMlAttribute CMlKvfReader::ReadAttribute(const AttributeList& fields) const {
  CMlAttribute a;
  // Nine positions are read; only an empty list has no field.
  if (fields.empty()) return a;
  a = StyleAttribute(2);  // its set flag too: a list of empty fields is set when style 2 is
  a.m_iStyle = -1;
  a.m_iFace = 0;
  auto given = [&fields](std::size_t position) { return position <= fields.size() && !fields[position - 1].empty(); };
  auto integer = [&fields](std::size_t position) { return kvfscan::ReadInt(fields[position - 1]); };
  if (m_Policy.readsNudges && given(1)) a.m_iNudgeX = integer(1), a.m_bSet = true;
  if (m_Policy.readsNudges && given(2)) a.m_iNudgeY = integer(2), a.m_bSet = true;
  if (!m_Policy.readsNudges && ((given(1) && integer(1) != 0) || (given(2) && integer(2) != 0)))
    m_Context.SetWarningOnce(kMlEquationNotConverted, kKvfNudgeDetail);
  // An item's own font is a number in the document's font list; a writer
  // that reads none, or a number the list lacks, leaves the font of the
  // item's style.
  if (given(6)) {
    std::string name;
    if (m_Policy.readsItemFonts && std::as_const(m_Context).Settings().GetFontName(integer(6), name))
      a.m_strFontName = name, a.m_iFontIndex = integer(6), a.m_bSet = true;
    else if (m_Policy.readsItemFonts)
      m_Context.SetWarningOnce(kMlEquationNotConverted, "font name");  // a number the document does not list
    else
      m_Context.SetWarningOnce(kMlForBetterOutput, m_Policy.formatName + std::string(" has no font of an item's own: "
                                                                                     "written in its style's font"));
  }
  // An item's own spacing class: how automatic spacing treats it.
  if (given(5) && m_Policy.writesSpacingClass)
    a.m_iSpacingClass = integer(5), a.m_bSet = true;
  else if (given(5))
    m_Context.SetWarningOnce(kMlForBetterOutput, m_Policy.formatName +
                                                     std::string(" has no spacing class of an item's own: "
                                                                 "written spaced as its kind"));
  if (given(4)) a.m_iStyle = integer(4), a.m_bSet = true;
  if (given(7))
    a.m_dSize = kvfscan::ReadReal(fields[6]), a.m_bSet = true;
  else if (given(3) && integer(3) != 0 && SizeOfIndex(integer(3), a.m_dSize))
    a.m_bSet = true, a.m_SizeRecord = {integer(3), a.m_dSize};  // index 0, the full size, is nothing to restate
  if (given(8)) a.m_iFace = integer(8), a.m_bSet = true;
  if (given(9)) a.m_iColorIndex = integer(9), a.m_bSet = true;
  if (a.m_bSet)
    std::as_const(m_Context).Settings().GetColor(a.m_iColorIndex, a.m_uiColor, static_cast<short>(m_iPlatform));
  return a;
}

void CMlKvfReader::GetAttributeIfExist(std::string_view templateList, const kvfscan::Item& item,
                                       const CMlTemplate& container, CMlAttribute& out) const {
  out = CMlAttribute();
  if (IsSignItem(item.kind)) out = GetAttribute(item.attribute);
  if (!m_Policy.readsNudges) return;
  const CMlAttribute& own = GetAttribute(templateList);
  if (!own.m_bSet || (own.m_iNudgeX == 0 && own.m_iNudgeY == 0)) return;
  // A list of nudges alone moves the sign and changes nothing else of the
  // style it inherits.
  if (!out.m_bSet) {
    const CMlAttribute* inherited =
        container.Attribute().m_bSet ? &container.Attribute() : container.GetExistAttribute();
    if (inherited) out = *inherited;
    out.m_bSet = true;
  }
  if (own.m_iNudgeX != 0) out.m_iNudgeX = own.m_iNudgeX;
  if (own.m_iNudgeY != 0) out.m_iNudgeY = own.m_iNudgeY;
}

void CMlKvfReader::NudgeItems(int x, int y, CMlTemplate& box) const {
  if (!m_Policy.readsNudges || (x == 0 && y == 0)) return;
  for (int i = 0; i < box.GetNumOfChildren(); ++i) {
    CMlBase& item = *box.GetChild(static_cast<unsigned long>(i));
    CMlAttribute a = item.Attribute();
    // An item of the inherited style takes that style as its own, with the
    // nudges and nothing else changed: a writer writes the nudges of a set
    // record only.
    if (!a.m_bSet) {
      if (const CMlAttribute* inherited = item.GetExistAttribute()) a = *inherited;
      a.m_bSet = true;
      a.m_iNudgeX = a.m_iNudgeY = 0;  // the container's own move stays the container's
    }
    a.m_iNudgeX += x;
    a.m_iNudgeY += y;
    item.SetAttribute(a);
  }
}

CMlTemplate::Background CMlKvfReader::ReadBackground(const AttributeList& fields) const {
  constexpr std::size_t kBackgroundPlace = 11;
  CMlTemplate::Background background;
  if (fields.size() < kBackgroundPlace) return background;
  const int index = kvfscan::ReadInt(fields[kBackgroundPlace - 1]);
  const CMlPreference& settings = std::as_const(m_Context).Settings();
  // The program fills nothing for a colour its table lacks.
  if (index == 0 || !settings.HasColor(index)) return background;
  background.index = index;
  settings.GetColor(index, background.rgb, static_cast<short>(m_iPlatform));
  return background;
}
