#include "MathMLConvert/elements/MlWide.h"

#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/core/MlEntities.h"
#include "MathMLConvert/elements/MlStructureText.h"

namespace {

constexpr int kTemplateWide = 53;

// The hat and the tilde share their MathML character and their LaTeX command
// with the stretchy over decoration of the same sign, which is what they read
// back as: the writers say so.
struct WideAccent {
  int symbolId;
  const char* latex;  // set over the braced content
  const char* detail;
  const char* lookAlike;  // the over decoration written the same way, if any
};

constexpr WideAccent kWideAccents[] = {
    {523, "\\widehat", "wide hat", "over hat"},
    {524, "\\widetilde", "wide tilde", "over tilde"},
    {525, "\\stackrel\\bigtriangleup", "wide triangle", nullptr},
};

const WideAccent* FindWide(int symbolId) {
  for (const WideAccent& w : kWideAccents)
    if (w.symbolId == symbolId) return &w;
  return nullptr;
}

std::string DetailOf(int symbolId) {
  const WideAccent* wide = FindWide(symbolId);
  return wide ? wide->detail : "wide accent";
}

void WarnOfLookAlike(const CMlContext& context, const WideAccent* wide, const std::string& format,
                     const std::string& writtenAs) {
  if (!wide || !wide->lookAlike) return;
  context.SetWarning(kMlForBetterOutput, format + " has no " + wide->detail + " template: written as the " +
                                             wide->lookAlike + " " + writtenAs);
}

}  // namespace

// An "mover" of the content and the accent operator, the operator in an
// "mstyle" that keeps thick spaces beside it.
bool CMlWide::GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup,
                             bool, const st_export_param& params) {
  const std::string entity = CMlEntities::GetSymbolEntity(m_iSymbolId, params.nEntityMode);
  CMlXMLElement over = AppendStyled("mover", contentMarkup, doc, parent);
  if (!ContentMathML(context, doc, over, params)) return false;
  CMlXMLElement style = doc.CreateElement("mstyle");
  over.AppendChild(style);
  style.SetAttribute("thickmathspace", "100%");
  CMlXMLElement mark = doc.CreateElement("mo");
  style.AppendChild(mark);
  mark.SetAttribute("accent", "true");
  mark.SetAttribute("lspace", "thickmathspace");
  mark.SetAttribute("rspace", "thickmathspace");
  AppendEntityReference(entity, doc, mark);
  WarnOfLookAlike(context, FindWide(m_iSymbolId), "MathML", "mover");
  return true;
}

std::string CMlWide::GenerateKvf(CMlContext& context, const st_import_param& params) {
  return KvfTemplate(context, params, kTemplateWide, "\\VS", std::to_string(m_iSymbolId));
}

void CMlWide::WriteLatex(CMlContext& context, const st_export_param_ltx& params, MlStringSink& out) {
  const WideAccent* wide = FindWide(m_iSymbolId);
  if (!wide) return WriteLatexContentOnly(context, DetailOf(m_iSymbolId), params, out);
  WarnOfLookAlike(context, wide, "LaTeX", wide->latex);
  WriteStyledLatex(context, params, out, wide->latex);
}

void CMlWide::WriteAsciiMath(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) {
  WriteAsciiMathContentOnly(context, params, out, DetailOf(m_iSymbolId));
}

void CMlWide::WriteWolframAlpha(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) {
  WriteContentOnly(&CMlBase::WriteWolframAlpha, context, params, out, "WolframAlpha", DetailOf(m_iSymbolId));
}

void CMlWide::WriteMathSpeech(CMlContext& context, const st_export_param_mathspeech& params, MlStringSink& out) {
  WriteContentOnly(&CMlBase::WriteMathSpeech, context, params, out, "spoken text", DetailOf(m_iSymbolId));
}
