/*
 * Holds the state and the limits an import runs under, and the steps that open and close it. Begin
 * must come first: it puts the shared default settings in place, makes an empty root equation and
 * clears the counters. While the equation is built, the helpers here charge nodes, depth, colours
 * and shifts against the budget; a refusal records an error in the context and comes back as false
 * or -1. OutputKvf then writes the information, the settings and the content as one text, reusing
 * the ready-made settings text when the defaults are still shared.
 */
#include "MathMLConvert/core/MlImportReader.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

#include "MathMLConvert/core/MlBox.h"
#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/core/MlPreference.h"
#include "MathMLConvert/core/MlTwoByteText.h"
#include "MathMLConvert/elements/MlCharacter.h"

// The default settings of a platform and version and their KVF text: an
// import begins from them, and most leave them as they are (no colour or
// font added), so they are made and written once a thread and shared.
struct MlDefaultSettings {
  // The platform and version are the key by which a kept set is recognised.
  short platform;
  int version;
  std::shared_ptr<const CMlPreference> settings;
  std::string kvf;
  // The numbered styles an import begins with, which follow from the
  // settings alone; unset where the settings lack the style or the size.
  std::array<CMlAttribute, 11> styles;
};

namespace {

bool IsLowerLetter(char c) { return c >= 'a' && c <= 'z'; }

// Each style the settings hold, in the settings' first size and colour.
std::array<CMlAttribute, 11> StylesOf(const CMlPreference& settings, short platform) {
  std::array<CMlAttribute, 11> styles;
  double size = 0;
  std::string unit;
  unsigned colour = 0;
  // Without a first size no style can be filled in, so all eleven come back as they were made.
  if (!settings.GetFontSize(0, size, unit)) return styles;
  settings.GetColor(0, colour, platform);
  for (int n = 0; n < 11; ++n) {
    ststyle style;
    // A style the settings lack leaves its slot untouched; the later ones keep their own numbers.
    if (!settings.GetStyle(n, style)) continue;
    CMlAttribute& a = styles[n];
    a.m_bSet = true;
    a.m_uiColor = colour;
    a.m_strSizeUnit = unit;
    a.m_dSize = size;
    // The settings hold the face as the attribute does: 2 bold, 4 italic.
    a.m_iFace = style.face;
    a.m_strFontName = MlFieldText(style.fontName);
  }
  return styles;
}

std::shared_ptr<const MlDefaultSettings> ThreadDefaultSettings(short platform, int version) {
  // Holds one set per thread, that of the last platform and version asked for, so no lock is
  // needed. Alternating between two platforms rebuilds it at each change, while a reader that
  // still holds the earlier pointer keeps that set alive.
  thread_local std::shared_ptr<const MlDefaultSettings> kept;
  if (!kept || kept->platform != platform || kept->version != version) {
    auto settings = std::make_shared<CMlPreference>();
    settings->LoadPreference(platform, version);
    std::string kvf = settings->GenerateKvf(st_import_param{});
    // Has to be worked out before the settings are moved into the new record below.
    const auto styles = StylesOf(*settings, platform);
    kept = std::make_shared<const MlDefaultSettings>(
        MlDefaultSettings{platform, version, std::move(settings), std::move(kvf), styles});
  }
  return kept;
}

}  // namespace

// The first variable that is set and not empty decides. "ja_JP.UTF-8" gives "ja"; "C" gives
// nothing, and so does "fil_PH", whose third character is still a lower-case letter.
std::string MlLanguageOfEnvironment() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    const std::string_view text(value);
    if (text.size() >= 2 && IsLowerLetter(text[0]) && IsLowerLetter(text[1]) &&
        (text.size() == 2 || !IsLowerLetter(text[2])))
      return std::string(text.substr(0, 2));
    // An unusable value ends the search, and the variables after it are not consulted.
    return {};
  }
  return {};
}

CMlImportReader::CMlImportReader(const char* className, int formatError, const st_import_param& params,
                                 std::string language, const MlImportBudget& budget)
    : m_szClassName(className), m_iFormatError(formatError), m_Params(params), m_Budget(budget) {
  m_Context.m_strLanguage = std::move(language);
}

CMlImportReader::~CMlImportReader() = default;

// Returns false in every case, so a caller can record the error and leave in one statement. The
// "Class::where" form is what CMlError::Reason looks up among its routine reasons.
bool CMlImportReader::Fail(int code, std::string_view where) const {
  m_Context.SetError(code, std::string(m_szClassName) + "::" + std::string(where));
  return false;
}

bool CMlImportReader::FailOverBudget(const std::string& what) const {
  // A single colon and a blank after the class name set this apart from a routine name;
  // CMlError::IsOverLimit relies on that form.
  m_Context.SetError(m_iFormatError, std::string(m_szClassName) + ": " + what);
  return false;
}

void CMlImportReader::Warn(const std::string& message, std::string_view detail) {
  // Warnings past the budget are dropped without an error, and the import goes on.
  if (++m_iWarnings <= m_Budget.warnings) m_Context.SetWarning(message, std::string(detail));
}

bool CMlImportReader::FailOverNodeBudget() const {
  return FailOverBudget("more than " + std::to_string(m_Budget.nodes) + " nodes");
}

// Counts before it compares: with a budget of 3, the third node passes and the fourth is refused.
bool CMlImportReader::ChargeNode() { return ++m_lNodes <= m_Budget.nodes || FailOverNodeBudget(); }

CMlImportReader::Level::Level(CMlImportReader& reader) : m_Reader(reader), m_bOk(++reader.m_iDepth <= reader.m_Budget.depth) {
  if (!m_bOk) reader.FailOverBudget("nesting deeper than " + std::to_string(reader.m_Budget.depth) + " levels");
}

// A colour the settings already hold costs nothing; just the new ones are counted. A result of -1
// means the error is already recorded.
int CMlImportReader::ColourIndex(unsigned rgb) {
  CMlPreference& settings = m_Context.Settings();
  const short platform = static_cast<short>(Platform());
  const int known = settings.GetColorIndex(rgb, false, platform);
  if (known >= 0) return known;
  if (++m_iColoursAdded > m_Budget.colours) {
    FailOverBudget("more than " + std::to_string(m_Budget.colours) + " colours");
    return -1;
  }
  return settings.GetColorIndex(rgb, true, platform);
}

bool CMlImportReader::SetBackground(CMlTemplate& node, unsigned rgb) {
  const int index = ColourIndex(rgb);
  // The node keeps its old background when the colour is refused.
  if (index < 0) return false;
  node.m_Background = {index, rgb};
  return true;
}

bool CMlImportReader::CheckNudge(long nudge) const {
  // Both ends are included: a budget of 100 takes -100 and 100 and refuses 101.
  if (nudge >= -m_Budget.nudge && nudge <= m_Budget.nudge) return true;
  return FailOverBudget("a shift beyond " + std::to_string(m_Budget.nudge) + " nudge units");
}

const CMlAttribute& CMlImportReader::StyleAttribute(int n) const {
  // Static, so that the reference returned for a number outside 0 to 10 stays valid after the
  // call.
  static const CMlAttribute kUnset;
  return n >= 0 && n < 11 ? m_aStyles[n] : kUnset;
}

bool CMlImportReader::Begin(std::string_view where) {
  m_pDefaults = ThreadDefaultSettings(static_cast<short>(Platform()), Version());
  m_Context.ShareSettings(m_pDefaults->settings);
  m_Information = CMlInformation();
  m_pRoot = std::make_unique<CMlTopEquation>();
  std::copy(m_pDefaults->styles.begin(), m_pDefaults->styles.end(), std::begin(m_aStyles));
  m_iDepth = 0;
  m_lNodes = 0;
  m_llBytesTokenised = 0;
  m_iColoursAdded = 0;
  m_iWarnings = 0;
  // Code 7 is the message for an unsupported version. The maximum symbol id below is read from the
  // information, so the version has to be set before it.
  if (!m_Information.SetVersionNumber(Platform(), Version())) return Fail(7, where);
  double size = 0;
  std::string unit;
  if (!m_Context.FontSize(0, size, unit)) return false;

  m_Context.m_uiErrorColor = 0xFF0000;
  m_Context.m_iMaxSymbolId = m_Information.GetMaxSymbolId();
  m_Context.m_iTextPlatform = Platform() == 0 ? 0 : 1;
  return true;
}

void CMlImportReader::RecordNoMemory(const char* detail) const { m_Context.SetError(1, detail); }

// A character without a two-byte form is no failure: the result is true and made is false, so the
// caller must look at made to know whether anything was appended. False means the node could not
// be made.
bool CMlImportReader::AppendTwoByteCharacter(char32_t code, const CMlAttribute& attribute, CMlTemplate& parent,
                                             bool& made) {
  std::optional<MlTwoByteCharacter> character = MlTwoByteCharacterOf(code, m_Context.m_strLanguage, Platform());
  made = character.has_value();
  if (!made) return true;
  // Works on a copy, so the font chosen for this character does not spread to the caller's
  // attribute.
  CMlAttribute inFont = attribute;
  if (!character->fontName.empty()) {
    inFont.m_bSet = true;
    inFont.m_strFontName = character->fontName;
    inFont.m_iFontIndex = m_Context.Settings().GetFontNameIndex(character->fontName, true);
  }
  return Make<CMlCharacter>("CMlImportReader::AppendTwoByteCharacter", parent, &inFont, std::move(character->bytes),
                            true, 0) != nullptr;
}

// Gives the root style 2 and returns the same attribute marked unset, with face and style at -1,
// as the start for what is built under it. Size, font name and colour stay in the copy. Needs the
// root that Begin makes.
CMlAttribute CMlImportReader::SetRootStyle() {
  CMlAttribute root = StyleAttribute(2);
  root.m_bSet = true;
  m_pRoot->SetAttribute(root);
  root.m_bSet = false;
  root.m_iFace = -1;
  root.m_iStyle = -1;
  return root;
}

bool CMlImportReader::OutputKvf(std::string& out) {
  if (!m_pRoot) return false;
  // An equation of nothing is one empty box, as the model writes it: an
  // empty content group opens as no document.
  if (m_pRoot->GetNumOfChildren() == 0 && !Append(*m_pRoot, std::make_unique<CMlBox>())) return false;
  const CMlPreference& settings = std::as_const(m_Context).Settings();
  // True while the context still holds the very settings Begin shared; the text written once for
  // the thread can then stand in for a new one.
  const bool defaults = m_pDefaults && m_Context.SharesSettings(m_pDefaults->settings.get());
  const std::string content = m_pRoot->GenerateKvf(m_Context, m_Params);
  // Replaces whatever out held. The failing returns come earlier and leave it as it was.
  out = m_Information.GenerateKvf(m_Params);
  out += defaults ? m_pDefaults->kvf : settings.GenerateKvf(m_Params);
  out += content;
  return true;
}
