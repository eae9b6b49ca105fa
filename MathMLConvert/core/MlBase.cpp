#include "MathMLConvert/core/MlBase.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/core/MlNumber.h"
#include "MathMLConvert/core/MlTemplate.h"

bool CMlBase::GenerateMathML(CMlContext&, CMlXMLDocument&, CMlXMLElement&, bool, bool, const st_export_param&) {
  return true;
}
std::string CMlBase::GenerateKvf(CMlContext&, const st_import_param&) { return {}; }
std::string CMlBase::GenerateLatex(CMlContext&, const st_export_param_ltx&) { return {}; }
std::string CMlBase::GenerateAsciiMath(CMlContext&, const st_export_param_asciimath&) { return {}; }
std::string CMlBase::GenerateWolframAlpha(CMlContext&, const st_export_param_asciimath&) { return {}; }
std::string CMlBase::GenerateMathSpeech(CMlContext&, const st_export_param_mathspeech&) { return {}; }

void CMlBase::WriteLatex(CMlContext& context, const st_export_param_ltx& params, MlStringSink& out) {
  out.Write(GenerateLatex(context, params));
}
void CMlBase::WriteAsciiMath(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) {
  out.Write(GenerateAsciiMath(context, params));
}
void CMlBase::WriteWolframAlpha(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) {
  out.Write(GenerateWolframAlpha(context, params));
}
void CMlBase::WriteMathSpeech(CMlContext& context, const st_export_param_mathspeech& params, MlStringSink& out) {
  out.Write(GenerateMathSpeech(context, params));
}

void CMlBase::SetMathMLScriptFontSize(int& level, const double& size1, const std::string& unit1, const double& size2,
                                      const std::string& unit2) {
  if (level == 1 || !Attribute().m_bSet || Attribute().m_dSize != -1) return;
  CMlAttribute& a = EditAttribute();
  a.m_dSize = level == 2 ? size1 : size2;
  a.m_strSizeUnit = level == 2 ? unit1 : unit2;
}

void CMlBase::SetPhantomColor(unsigned colour, int colourIndex, bool force) {
  if (!force) return;
  CMlAttribute& a = EditAttribute();
  a.m_bSet = true;
  a.m_uiColor = colour;
  a.m_iColorIndex = colourIndex;
}

void CMlBase::SetFontFaceDefaultToNone() {
  if (Attribute().m_iFace == -1 && !Attribute().m_bAutomaticFace) EditAttribute().m_iFace = 0;
}

const CMlAttribute CMlBase::kDefaultAttribute{};

const CMlAttribute* CMlBase::GetExistAttribute() const {
  const uint64_t era = MlStyleEra::Current();
  if (era == 0) {
    for (CMlBase* node = m_pParent; node; node = node->m_pParent)
      if (node->Attribute().m_bSet) return &node->Attribute();
    return nullptr;
  }
  if (m_uNearestSetEra != era) {
    // Up to the first ancestor that is set or already knows; every unset
    // node passed on the way has the same answer as this one.
    const CMlBase* stop = m_pParent;
    while (stop && !stop->Attribute().m_bSet && stop->m_uNearestSetEra != era) stop = stop->m_pParent;
    CMlBase* nearest = !stop                        ? nullptr
                       : stop->Attribute().m_bSet ? const_cast<CMlBase*>(stop)
                                                  : stop->m_pNearestSet;
    for (const CMlBase* node = this; node != stop; node = node->m_pParent) {
      node->m_pNearestSet = nearest;
      node->m_uNearestSetEra = era;
    }
  }
  return m_pNearestSet ? &m_pNearestSet->Attribute() : nullptr;
}

bool CMlBase::HasSiblingType(int kind) const {
  if (!m_pParent) return m_iKind == kind;
  return m_pParent->HasChildrenType(kind);
}

std::string CMlBase::GetColor() const { return HexColour(Attribute().m_uiColor); }

std::string CMlBase::HexColour(unsigned rgb) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "#%06x", rgb & 0xFFFFFF);
  return buffer;
}

namespace {

// The settings' size units that are no MathML unit, as MathML lengths.
struct MathMLLength {
  std::string_view unit;
  const char* written;
  double factor;
  int decimals;  // a quarter millimetre needs two
};
constexpr MathMLLength kMathMLLengths[] = {{"inch", "in", 1, 1}, {"q", "mm", 0.25, 2}};

}  // namespace

std::string CMlBase::GetFontSize() const {
  const std::string& unit = Attribute().m_strSizeUnit;
  const double size = Attribute().m_dSize;
  for (const MathMLLength& length : kMathMLLengths)
    if (unit == length.unit) return MlFixed(size * length.factor, length.decimals) + length.written;
  return MlFixed(size, 1) + (unit.empty() ? std::string("pt") : unit);
}

std::string CMlBase::GetFontFace() const {
  bool bold = Attribute().m_iFace & 2, italic = Attribute().m_iFace & 4;
  if (bold && italic) return "bold-italic";
  if (bold) return "bold";
  if (italic) return "italic";
  return {};
}

std::string CMlBase::PutAsciiMathParenthesis(const std::string& text) {
  return NeedsAsciiMathParenthesis(text.size()) ? "(" + text + ")" : text;
}

bool CMlBase::IsOneAsciiMathGroup(std::string_view text) {
  if (text.size() < 4 || text.substr(0, 2) != "{:") return false;
  int depth = 0;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text.compare(i, 2, "{:") == 0) ++depth, ++i;
    else if (text.compare(i, 2, ":}") == 0 && --depth == 0) return i + 2 == text.size();
    else if (text.compare(i, 2, ":}") == 0) ++i;
  }
  return false;
}

bool CMlBase::NeedsAsciiMathGroup(std::string_view trimmed) {
  return trimmed.size() >= 2 && !IsOneAsciiMathGroup(trimmed);
}

std::string CMlBase::RemoveParenthesisAndTrim(const std::string& text) {
  if (text.size() >= 2 && text.front() == '(' && text.back() == ')')
    return TrimString(text.substr(1, text.size() - 2));
  return TrimString(text);
}

void CMlBase::RemoveParenthesisAndTrimFrom(std::string& text, std::size_t mark) {
  if (text.size() - mark >= 2 && text[mark] == '(' && text.back() == ')') {
    text.pop_back();
    text.erase(mark, 1);
  }
  const std::size_t first = text.find_first_not_of(' ', mark);
  if (first == std::string::npos) {
    text.resize(mark);
    return;
  }
  const std::size_t last = text.find_last_not_of(' ');
  if (last + 2 < text.size()) text.resize(last + 2);
  text.erase(mark, first - mark);
}

std::string_view CMlBase::BlanksTrimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void CMlBase::TrimBlanksFrom(std::string& text, std::size_t mark) {
  const std::string_view kept = BlanksTrimmed(std::string_view(text).substr(mark));
  const std::size_t first = kept.empty() ? mark : static_cast<std::size_t>(kept.data() - text.data());
  text.resize(first + kept.size());
  text.erase(mark, first - mark);
}

std::string CMlBase::TrimString(const std::string& text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  std::size_t last = text.find_last_not_of(' ');
  std::string out = text.substr(first, last - first + 1);
  if (last + 1 < text.size()) out += ' ';
  return out;
}

std::string CMlBase::GetDash(const st_export_param_mathspeech& params) {
  return params.nDashBetweenWords == 1 ? "-" : " ";
}

std::string CMlBase::AddDash(const std::string& phrase, const st_export_param_mathspeech& params, int position) {
  std::string out = phrase;
  if (params.nDashBetweenWords == 1)
    for (char& c : out)
      if (c == ' ') c = '-';
  if (position == 1 || position == 3) out.insert(0, " ");
  if (position == 2 || position == 3) out += ' ';
  return out;
}

// ---------------------------------------------------------------- MathML

CMlXMLElement CMlBase::MakePresentationSementics(bool contentMarkup, CMlXMLDocument& doc, CMlXMLElement& parent) {
  if (!contentMarkup) return parent;
  CMlXMLElement semantics = doc.CreateElement("semantics");
  parent.AppendChild(semantics);
  CMlXMLElement apply = doc.CreateElement("apply");
  semantics.AppendChild(apply);
  CMlXMLElement annotation = doc.CreateElement("annotation-xml");
  annotation.SetAttribute("encoding", "MathML-Presentation");
  semantics.AppendChild(annotation);
  return annotation;
}

void CMlBase::CheckAttributeChange(bool& colourChanged, bool& sizeChanged, bool& faceChanged, bool withStyle) const {
  colourChanged = sizeChanged = faceChanged = false;
  if (!Attribute().m_bSet) return;
  const CMlAttribute* outer = GetExistAttribute();
  if (!outer) outer = &kDefaultAttribute;
  const CMlAttribute& a = Attribute();
  colourChanged = a.m_uiColor != outer->m_uiColor;
  sizeChanged = a.m_dSize != -1 && (a.m_dSize != outer->m_dSize || a.m_strSizeUnit != outer->m_strSizeUnit);
  faceChanged = a.m_iFace != outer->m_iFace || (withStyle && a.m_iStyle != outer->m_iStyle);
}

CMlXMLElement CMlBase::MakePresentationSementicsStyle(bool contentMarkup, CMlXMLDocument& doc, CMlXMLElement& parent,
                                                      bool) {
  CMlXMLElement target = MakePresentationSementics(contentMarkup, doc, parent);
  bool colour, size, face;
  CheckAttributeChange(colour, size, face, false);
  if (!colour && !size) return target;
  CMlXMLElement style = doc.CreateElement("mstyle");
  target.AppendChild(style);
  if (colour && Attribute().m_uiColor != 0) style.SetAttribute("mathcolor", GetColor());
  if (size && Attribute().m_dSize > 0 && Attribute().m_strSizeUnit != "%") style.SetAttribute("mathsize", GetFontSize());
  if (face && Attribute().m_iFace != 0) {
    std::string variant = GetFontFace();
    if (!variant.empty()) style.SetAttribute("mathvariant", variant);
  }
  return style;
}

// A KVF nudge counts 1/32 point, downwards positive; "voffset" raises.
CMlXMLElement CMlBase::NudgedTarget(CMlXMLDocument& doc, CMlXMLElement& parent) const {
  const CMlAttribute& a = Attribute();
  if (a.m_iNudgeX == 0 && a.m_iNudgeY == 0) return parent;
  CMlXMLElement padded = doc.CreateElement("mpadded");
  parent.AppendChild(padded);
  if (a.m_iNudgeX != 0) padded.SetAttribute("lspace", MlGeneral(a.m_iNudgeX / kMlNudgesPerPoint) + "pt");
  if (a.m_iNudgeY != 0) padded.SetAttribute("voffset", MlGeneral(-a.m_iNudgeY / kMlNudgesPerPoint) + "pt");
  return padded;
}

void CMlBase::SetOwnFont(CMlXMLElement& token) const {
  const CMlAttribute& a = Attribute();
  if (!a.m_bSet || a.m_iFontIndex == -1 || a.m_strFontName.empty()) return;
  SetFontFamily(token, a.m_strFontName);
}

void CMlBase::SetFontFamily(CMlXMLElement& element, const std::string& name) {
  element.SetAttribute("fontfamily", name);
  std::string quoted = "'";
  for (char c : name) {
    if (c == '\\' || c == '\'') quoted += '\\';
    quoted += c;
  }
  element.SetAttribute("style", "font-family:" + quoted + "'");
}

void CMlBase::AppendEntityReference(const std::string& name, CMlXMLDocument& doc, CMlXMLElement& element) {
  if (name == "?") {
    element.AppendChild(doc.CreateTextNode("?"));
  } else if (name.rfind("#x", 0) == 0) {
    // Escaped by the serializer; the MathML writer turns "&amp;#x" back.
    element.AppendChild(doc.CreateTextNode("&" + name + ";"));
  } else {
    element.AppendChild(doc.CreateEntityReference(name));
  }
}

void CMlBase::AppendWarningComment(const std::string& message, int number, CMlXMLDocument& doc,
                                   CMlXMLElement& element) {
  element.AppendChild(doc.CreateComment(message + " : " + std::to_string(number)));
}

// ---------------------------------------------------------------- KVF

namespace {

// The bracketed list of a KVF attribute. A structure's own stretchy symbol
// (form 1) and a given record (everyValue: the fence characters) write their
// size and colour only where they differ from the equation's: a size or a
// colour the source did not set would otherwise fix the symbol at full size
// (a prime on a subscript drawn large, a size that ignores the document's
// sizes) and make the equation's colour a new user colour. Their face 0
// (no face bits) says nothing and is left out.
std::string KvfAttributeList(const st_import_param& params, const CMlAttribute& a, const CMlAttribute& equation,
                             int form, bool withSize, bool everyValue) {
  // Nudges are the node's own, set style or not.
  if (!a.m_bSet && (a.m_iNudgeX != 0 || a.m_iNudgeY != 0)) {
    CMlAttribute nudges;
    nudges.m_bSet = true;
    nudges.m_iNudgeX = a.m_iNudgeX;
    nudges.m_iNudgeY = a.m_iNudgeY;
    return KvfAttributeList(params, nudges, equation, form, false, true);
  }
  if (!a.m_bSet) return params.nPlatform == 1 && params.nVersion <= 569 ? "[,,,,,,,,,1]" : "";
  if (a.m_iFace == 1 && a.m_iColorIndex == 0 && a.m_iFontIndex == -1 && a.m_iNudgeX == 0 && a.m_iNudgeY == 0 &&
      a.m_iStyle == -1)
    return {};

  const bool againstEquation = form == 1 || everyValue;
  const bool ownSize = a.m_dSize != -1 && (!againstEquation || !equation.m_bSet || a.m_dSize != equation.m_dSize ||
                                           a.m_strSizeUnit != equation.m_strSizeUnit);
  const int equationColour = equation.m_bSet ? equation.m_iColorIndex : 0;
  const bool ownFace = a.m_iFace != -1 && !(againstEquation && a.m_iFace == 0);
  std::string pos[10];
  bool nudges = (params.nPlatform == 1 && params.nVersion >= 570) || (params.nPlatform == 0 && params.nVersion >= 370);
  if ((form == 0 || form == 2) && nudges) {
    if (a.m_iNudgeX != 0) pos[0] = std::to_string(a.m_iNudgeX);
    if (a.m_iNudgeY != 0) pos[1] = std::to_string(a.m_iNudgeY);
  }
  if (a.m_iStyle != -1) pos[3] = std::to_string(a.m_iStyle);
  if (form == 0 || form == 1) {
    if (a.m_iFontIndex != -1 && (a.m_iStyle == -1 || !(a.m_iStyle & 0x20))) pos[5] = std::to_string(a.m_iFontIndex);
    if (withSize && ownSize) {
      if (a.m_SizeRecord.index > 0 && a.m_SizeRecord.points == a.m_dSize)
        pos[2] = std::to_string(a.m_SizeRecord.index);
      else
        pos[6] = MlGeneral(a.m_dSize);
    }
    if (ownFace) pos[7] = std::to_string(a.m_iFace);
    // A colour of its own is kept whatever the face: plain coloured text
    // would otherwise lose its colour.
    const bool ownColour = againstEquation ? a.m_iColorIndex != equationColour : a.m_iFace != 0 || a.m_iColorIndex != 0;
    if (ownColour) pos[8] = std::to_string(a.m_iColorIndex);
    if (againstEquation && pos[0].empty() && pos[1].empty() && pos[3].empty() && pos[5].empty() && pos[6].empty() &&
        pos[7].empty() && pos[8].empty())
      return params.nPlatform == 1 && params.nVersion <= 569 ? "[,,,,,,,,,1]" : "";
    if (params.nPlatform == 1) pos[9] = "1";
  } else if (form == 2) {
    pos[8] = std::to_string(a.m_iColorIndex);
  }
  std::string out = "[";
  for (int i = 0; i < 10; ++i) {
    if (i) out += ',';
    out += pos[i];
  }
  out += ']';
  return out;
}

}  // namespace

const CMlAttribute& CMlBase::EquationAttribute() const {
  if (!m_pParent) return kDefaultAttribute;
  const CMlBase* top = m_pParent;
  while (top->m_pParent) top = top->m_pParent;
  return top->Attribute();
}

std::string CMlBase::GenerateKvfAttribute(const st_import_param& params, int form, bool withSize) const {
  return KvfAttributeList(params, Attribute(), EquationAttribute(), form, withSize, false);
}

std::string CMlBase::GenerateKvfAttribute(const st_import_param& params, const CMlAttribute& attribute, int form,
                                          bool withSize) const {
  return KvfAttributeList(params, attribute, EquationAttribute(), form, withSize, true);
}

std::string CMlBase::GenerateKvfTemplateAttribute(const st_import_param& params) const {
  return params.nPlatform == 1 ? GenerateKvfAttribute(params, 2, true) : std::string();
}

std::string CMlBase::WithKvfBackground(const std::string& list, int colourIndex) {
  if (colourIndex == 0) return list;
  // The lists written here have ten places at most: the eleventh follows.
  constexpr std::ptrdiff_t kCommasBefore = 10;
  std::string fields = list.size() >= 2 ? list.substr(1, list.size() - 2) : std::string();
  const std::ptrdiff_t commas = std::count(fields.begin(), fields.end(), ',');
  if (commas < kCommasBefore) fields.append(static_cast<std::size_t>(kCommasBefore - commas), ',');
  return "[" + fields + std::to_string(colourIndex) + "]";
}

// ---------------------------------------------------------------- LaTeX

std::string CMlBase::AppendLatexWarningComment(const std::string& message, const std::string& detail,
                                               const std::string& lineEnd) {
  return "%" + message + ":" + detail + lineEnd;
}

std::string CMlBase::PutLatexParenthesis(const std::string& text, int kind) {
  if (kind == 1) return "{" + text + "}";
  if (kind == 2) return "[" + text + "]";
  return {};
}
