// A node's LaTeX text wrapped in the commands its own style asks for where
// it differs from its surroundings, and the package comment of warnings.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <optional>

#include "MathMLConvert/core/MlAscii.h"
#include "MathMLConvert/core/MlBase.h"
#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/core/MlEntities.h"
#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/core/MlLatexText.h"
#include "MathMLConvert/core/MlNumber.h"
#include "MathMLConvert/core/MlPreference.h"

namespace {

// A colour component as a fraction of six significant digits at most.
std::string Component(unsigned value) { return MlGeneral(value / 255.0); }

// A colour as the "rgb" model's three fractions.
std::string Rgb(unsigned c) {
  return Component((c >> 16) & 0xFF) + "," + Component((c >> 8) & 0xFF) + "," + Component(c & 0xFF);
}

// The colours the color package and the web's engines (KaTeX takes CSS
// names and no colour model) both know by one name.
struct NamedColour {
  unsigned rgb;
  const char* name;
};
constexpr NamedColour kNamedColours[] = {{0x000000, "black"}, {0xFFFFFF, "white"},   {0xFF0000, "red"},
                                         {0x0000FF, "blue"},  {0x00FFFF, "cyan"},    {0xFF00FF, "magenta"},
                                         {0xFFFF00, "yellow"}};

const char* NameOf(unsigned c) {
  for (const NamedColour& colour : kNamedColours)
    if (colour.rgb == (c & 0xFFFFFF)) return colour.name;
  return nullptr;
}

// The colour arguments of a colour command: the names when every colour
// has one, else the "rgb" model and its fractions (one model for all).
std::string ColourArguments(std::initializer_list<unsigned> colours) {
  std::string named, rgb = "[rgb]";
  bool allNamed = true;
  for (unsigned c : colours) {
    const char* name = NameOf(c);
    allNamed = allNamed && name;
    if (name) named += std::string("{") + name + "}";
    rgb += "{" + Rgb(c) + "}";
  }
  return allNamed ? named : rgb;
}

std::string OneDecimal(double value) { return MlFixed(value, 1); }

// A nudge is written as a length of one decimal: the nudge a reader takes
// back from it (as the LaTeX reader measures \kern and \raise lengths),
// which differs from the nudge when it falls between the tenths.
long NudgeReadBack(const std::string& length, const char* unit, bool vertical) {
  const double ratio = CMlAttribute::GetUnitRatio(unit) * (vertical ? 220.0 / 140.0 : 1.0);
  return static_cast<long>(std::trunc(std::strtod(length.c_str(), nullptr) * ratio));
}

// The math class command that spaces a text as the program spaces an item
// of the spacing class; none for an item spaced as its kind. A large
// operator's text is a group, which TeX does not centre on the axis as it
// does a single character.
struct MathClassWrap {
  const char* open;
  const char* close;
};
std::optional<MathClassWrap> SpacingClassWrap(int spacingClass) {
  static constexpr MathClassWrap kWraps[] = {
      {"\\mathord{", "}"},    {"\\mathop{{", "}}"},   {"\\mathbin{", "}"},
      {"\\mathbin{", "}"},    {"\\mathrel{", "}"},    {"\\mathopen{", "}"},
      {"\\mathclose{", "}"},  {"\\mathpunct{", "}"},  {"\\mathinner{", "}"},
      {"\\mathord{", "}"},    {"\\mathord{", "}"}};
  if (spacingClass < 0 || spacingClass >= static_cast<int>(std::size(kWraps))) return std::nullopt;
  return kWraps[spacingClass];
}

// Script lower-case letters, which \mathcal lacks, in the script font of
// the standard PostScript fonts (PSNFSS), Zapf Chancery (\text sizes it in
// scripts); MediaWiki has no font switch: italic there.
template <class Wrap>
void WrapScriptLetters(const CMlContext& context, const st_export_param_ltx& params, const Wrap& wrap) {
  if (static_cast<uint16_t>(params.nMode) > 1) {
    wrap("\\mathit{", "}");
    context.SetWarningOnce("For better output",
                           "LaTeX has no script lower-case letters in MediaWiki: written as italic letters");
    return;
  }
  wrap(std::string(params.ulPackages & kMlAmsPackage ? "\\text{" : "\\mbox{") + kMlLatexScriptFontSwitch, "}");
}

void WarnUnlessNudgeKept(const CMlContext& context, long nudge, long readBack, const std::string& written) {
  if (readBack != nudge)
    context.SetWarning("For better output", "LaTeX has no nudge of " + std::to_string(nudge) + ": written as " + written);
}

}  // namespace

std::string CMlBase::GetAvailablePackageComment(uint32_t mask) {
  if (mask == 0) return {};
  std::string names;
  for (const stlatexpackage& package : astLatexPackage) {
    if (!(mask & package.bit)) continue;
    if (!names.empty()) names += ",";
    names += package.name;
  }
  return "  Please use " + names + ".";
}

std::string CMlBase::LatexColourBox(const CMlContext& context, const std::string& text, unsigned fill,
                                    std::optional<unsigned> frame, const st_export_param_ltx& params) {
  const bool wiki = static_cast<uint16_t>(params.nMode) > 1;
  if (wiki || !(params.ulPackages & kMlColorPackage)) {
    context.SetWarningOnce("The Equation was not converted", "background colour");
    return text;
  }
  const std::string box = frame ? "\\fcolorbox" + ColourArguments({*frame, fill}) : "\\colorbox" + ColourArguments({fill});
  return box + "{$" + text + "$}";
}

std::string CMlBase::GenarateLatexAttribute(const CMlContext& context, const std::string& text,
                                            const st_export_param_ltx& params) {
  if (!Attribute().m_bSet) return text;
  std::string before, after;
  LatexAttributeWrapping(context, text, params, before, after);
  return before + text + after;
}

void CMlBase::WrapLatexAttribute(const CMlContext& context, MlStringSink& out, std::size_t mark,
                                 const st_export_param_ltx& params) {
  if (!Attribute().m_bSet) return;
  std::string before, after;
  LatexAttributeWrapping(context, out.View().substr(mark), params, before, after);
  // Only a node with a style of its own is wrapped: the one move of its text.
  if (!before.empty()) out.Text().insert(mark, before);
  out.Write(after);
}

// Each wrapping goes around all before it: the inner commands come first.
void CMlBase::LatexAttributeWrapping(const CMlContext& context, std::string_view text,
                                     const st_export_param_ltx& params, std::string& before, std::string& after) {
  const CMlAttribute& a = Attribute();
  auto wrap = [&](const std::string& open, const std::string& close) {
    before.insert(0, open);
    after += close;
  };
  bool colourChanged, sizeChanged, faceChanged;
  CheckAttributeChange(colourChanged, sizeChanged, faceChanged, true);
  // Modes 0 and 1 write documents; the wiki modes (2 and up, compared
  // unsigned) have no boldmath, packages or nudges.
  bool wiki = static_cast<uint16_t>(params.nMode) > 1;
  const std::string lineEnd = MlFieldText(params.szLineEnd);

  if (colourChanged && (params.ulPackages & kMlColorPackage)) {
    wrap("{\\color" + ColourArguments({a.m_uiColor}) + "{", "}}");
  }

  if (faceChanged) {
    int face = a.m_iFace, style = a.m_iStyle;
    bool special = style != -1 && (style & 0x20);
    if (!special) {
      if ((face & 2) && (face & 4)) {
        // amsmath's \boldsymbol reads on the web too; plain LaTeX has \boldmath alone.
        if (wiki) wrap("\\mathit{", "}");
        else if (params.ulPackages & kMlAmsPackage) wrap("\\boldsymbol{", "}");
        else wrap("\\mbox{\\boldmath $", "$}");
      } else if (face & 2)
        wrap("\\mathbf{", "}");
      else if (face & 4) {
        // TeX sets letters italic of itself, but not digits or the signs of
        // commands.
        const bool digits = std::any_of(text.begin(), text.end(), MlIsAsciiDigit);
        if (!text.empty() && (text[0] == '\\' || digits) && !text.starts_with("\\mathit{")) wrap("\\mathit{", "}");
      } else if (!text.empty() && MlIsAsciiLetter(text[0])) {
        // TeX sets letters italic: a run the document draws upright (of
        // the math or function style, a capital word, a user style) says so.
        wrap("\\mathrm{", "}");
      }
    } else {
      bool granted = wiki || (params.ulPackages & kMlBlackboardPackages);
      // \mathbb and \mathcal have capitals only: for the other letters and
      // digits TeX sets other symbols. A text of other signs keeps the
      // command, which leaves them as they are.
      const bool plain = std::all_of(text.begin(), text.end(), [](char c) { return MlIsAsciiLetter(c) || MlIsAsciiDigit(c); });
      const bool capitalsOnly = !plain || std::all_of(text.begin(), text.end(), MlIsAsciiUpper);
      const bool digitsOnly = plain && std::all_of(text.begin(), text.end(), MlIsAsciiDigit);
      switch (style) {
        case 33:
        case 35:
          if (style == 33 && granted && !capitalsOnly) {
            // No font of the installed TeX has them.
            if (!digitsOnly) wrap("\\mathrm{", "}");
            context.SetWarningOnce("For better output",
                                   "LaTeX has no double-struck lower-case letters or digits: written as upright "
                                   "characters");
          } else if (granted) {
            wrap(style == 33 ? "\\mathbb{" : "\\mathfrak{", "}");
          } else {
            wrap("\\mathrm{", "}");
            std::string detail = "The style is not supported" + GetAvailablePackageComment(kMlBlackboardPackages);
            if (params.nWarningComment == 1) after += AppendLatexWarningComment("For better output", detail, lineEnd);
            context.SetWarning("For better output", detail);
          }
          break;
        case 34:
          // The program draws digits of the script alphabet upright.
          if (capitalsOnly) wrap("\\mathcal{", "}");
          else if (!digitsOnly) WrapScriptLetters(context, params, wrap);
          break;
        case 36: wrap("\\mathsf{", "}"); break;
        case 37: wrap("\\mathtt{", "}"); break;
        default: break;
      }
    }
  }

  if (sizeChanged) {
    // A size command stands for a few fixed sizes: any other size comes
    // back as the command's, so the writer says which it wrote.
    const std::string command =
        wiki ? context.Settings().GetLatexFontSizeWiki(a.m_dSize) : context.Settings().GetLatexFontSize(a.m_dSize);
    if (wiki || context.Settings().GetLatexFontSizePoints(a.m_dSize) != a.m_dSize)
      context.SetWarning("For better output", "LaTeX has no size of " + MlGeneral(a.m_dSize) + " pt: written as " +
                                                 (command.empty() ? std::string("the size around it") : command));
    // A size is a text-mode switch: \hbox, which pdflatex, KaTeX and MathJax
    // all take (KaTeX has no \mbox).
    if (!wiki) wrap("\\hbox{" + command + " $", "$}");
    else if (!command.empty()) wrap("{" + command + " ", "}");
  }

  if (!wiki && a.m_iNudgeY != 0) {
    const double v = a.m_iNudgeY / 220.0;
    const std::string length = OneDecimal(std::fabs(v));
    const std::string command = (v > 0 ? "\\lower" : "\\raise") + length + "ex";
    const long readBack = NudgeReadBack(length, "ex", true);
    WarnUnlessNudgeKept(context, a.m_iNudgeY, v > 0 ? readBack : -readBack, command);
    wrap(command + "\\hbox{$", "$}");
  }
  if (!wiki && a.m_iNudgeX != 0) {
    const std::string length = OneDecimal(a.m_iNudgeX / 220.0);
    const std::string command = "\\kern" + length + "em";
    WarnUnlessNudgeKept(context, a.m_iNudgeX, NudgeReadBack(length, "em", false), command);
    wrap(command, "");
  }
  if (const auto classWrap = SpacingClassWrap(a.m_iSpacingClass)) wrap(classWrap->open, classWrap->close);
}
