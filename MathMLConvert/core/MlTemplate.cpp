#include "MathMLConvert/core/MlTemplate.h"

#include <algorithm>

#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/core/MlLatexText.h"
#include "MathMLConvert/core/MlLineString.h"

bool CMlTemplate::HasChildrenType(int kind) const {
  for (const auto& child : m_vChildren)
    if (child->m_iKind == kind) return true;
  return false;
}

std::unique_ptr<CMlBase> CMlTemplate::RemoveLastChild() {
  if (m_vChildren.empty()) return nullptr;
  std::unique_ptr<CMlBase> last = std::move(m_vChildren.back());
  m_vChildren.pop_back();
  last->SetParent(nullptr);
  return last;
}

MlChildList CMlTemplate::RemoveAllChildren() {
  MlChildList children = std::move(m_vChildren);
  m_vChildren.clear();
  for (const auto& child : children) child->SetParent(nullptr);
  return children;
}

bool CMlTemplate::GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup,
                                 bool wrapRow, const st_export_param& params) {
  if (m_vChildren.empty()) {
    CMlXMLElement target = MakePresentationSementics(contentMarkup, doc, parent);
    target.AppendChild(doc.CreateElement("mspace"));
    return true;
  }
  // Where one element must stand (a script, a fraction's part), several
  // stand in a row.
  if (wrapRow && (m_vChildren.size() >= 2 || !m_vChildren[0]->WritesOneMathMLElement(context, contentMarkup)))
    return GenerateRowMathML(context, doc, parent, contentMarkup, 0, params);
  return GenerateChildrenMathML(context, doc, parent, 0, m_vChildren.size(), contentMarkup, wrapRow, params);
}

bool CMlTemplate::GenerateChildrenMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent,
                                         std::size_t first, std::size_t last, bool contentMarkup, bool wrapRow,
                                         const st_export_param& params) {
  for (std::size_t i = first; i < std::min(last, m_vChildren.size()); ++i) {
    CMlXMLElement target = m_vChildren[i]->NudgedTarget(doc, parent);
    if (!m_vChildren[i]->GenerateMathML(context, doc, target, contentMarkup, wrapRow, params)) return false;
  }
  return true;
}

// A run has no content form: an "apply" begins with its operator, and the
// run's first item would be read as a function of the others. Under content
// markup the row is presentation markup inside "semantics", as any construct
// without a content form is written.
bool CMlTemplate::GenerateRowMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup,
                                    std::size_t first, const st_export_param& params) {
  CMlXMLElement row = doc.CreateElement("mrow");
  MakePresentationSementics(contentMarkup, doc, parent).AppendChild(row);
  return GenerateChildrenMathML(context, doc, row, first, m_vChildren.size(), false, true, params);
}

std::string CMlTemplate::GenerateKvf(CMlContext& context, const st_import_param& params) {
  std::string body = JoinChildren(&CMlBase::GenerateKvf, context, params);
  if (m_vChildren.size() == 1 && m_vChildren[0]->m_iKind == kMlKindBox) return body;
  return "\\B{" + body + "}";
}

void CMlTemplate::SetMathMLScriptFontSize(int& level, const double& size1, const std::string& unit1,
                                          const double& size2, const std::string& unit2) {
  for (const auto& child : m_vChildren) child->SetMathMLScriptFontSize(level, size1, unit1, size2, unit2);
}

std::string CMlTemplate::GenerateLatex(CMlContext& context, const st_export_param_ltx& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteLatexRow(context, params, out); });
}

void CMlTemplate::WriteLatexRow(CMlContext& context, const st_export_param_ltx& params, MlStringSink& out) {
  MlLatexJoiner joiner;
  for (const auto& child : m_vChildren) {
    const std::size_t mark = out.Size();
    child->WriteLatex(context, params, out);
    joiner.Joined(out.Text(), mark);
  }
}

namespace {

bool Nudged(const CMlBase& node) { return node.Attribute().m_iNudgeX != 0 || node.Attribute().m_iNudgeY != 0; }

// A spoken text follows the one before after a blank; a child that says
// nothing takes its blank back.
void WriteSpokenAfterBlank(CMlBase& child, CMlContext& context, const st_export_param_mathspeech& params,
                           MlStringSink& out, std::size_t rowMark) {
  std::string& text = out.Text();
  const bool first = text.size() == rowMark;
  if (!first) text += ' ';
  const std::size_t mark = text.size();
  child.WriteMathSpeech(context, params, out);
  if (!first && text.size() == mark) text.pop_back();
}

}  // namespace

std::string CMlTemplate::GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteAsciiMathRow(context, params, out); });
}

// AsciiMath cannot move anything: every node stands where the line puts it.
// The container looks at its children too, as most of them write their own
// text without passing through here. A child of a colour of its own is
// written in it; a box colours itself, as a template writes its slots
// without passing through here.
void CMlTemplate::WriteAsciiMathRow(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) {
  bool nudged = Nudged(*this);
  for (const auto& child : m_vChildren) nudged = nudged || Nudged(*child);
  if (nudged) context.SetWarningOnce("For better output", "AsciiMath has no nudges: written unmoved");
  NoteAsciiMathBackgroundDropped(context);
  for (const auto& child : m_vChildren) {
    if (child->m_iKind == kMlKindBox)
      child->WriteAsciiMath(context, params, out);
    else
      child->WriteInAsciiMathColour(out, [&] { child->WriteAsciiMath(context, params, out); });
  }
}

std::string CMlTemplate::GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteChildren(&CMlBase::WriteWolframAlpha, context, params, out); });
}

std::string CMlTemplate::GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteMathSpeechRow(context, params, out); });
}

// Children's spoken texts joined by blanks; neighbouring character runs of
// letters (by word) or digits (whole numbers) are glued when asked.
void CMlTemplate::NoteAsciiMathBackgroundDropped(const CMlContext& context) const {
  if (m_Background)
    context.SetWarningOnce("For better output", "AsciiMath has no background colour: written as its content");
}

void CMlTemplate::NoteBackgroundDropped(const CMlContext& context) const {
  if (m_Background) context.SetWarningOnce("The Equation was not converted", "background colour");
}

void CMlTemplate::WriteMathSpeechRow(CMlContext& context, const st_export_param_mathspeech& params,
                                     MlStringSink& out) {
  const std::size_t rowMark = out.Size();
  NoteBackgroundDropped(context);
  int previous = 0;
  for (const auto& child : m_vChildren) {
    if (child->m_iKind != kMlKindCharacter) {
      WriteSpokenAfterBlank(*child, context, params, out, rowMark);
      previous = 0;
      continue;
    }
    int run = 0;
    std::string text;
    if (auto* character = dynamic_cast<CMlSpeechRun*>(child.get()))
      text = character->GenerateMathSpeech(context, params, run);
    else
      text = child->GenerateMathSpeech(context, params);
    if (text.empty()) continue;
    const bool glued = (params.nByWord == 1 && previous == 2 && run == 2) ||
                       (params.nWholeNumber == 1 && previous == 1 && run == 1);
    if (out.Size() != rowMark && !glued) out.Write(" ");
    out.Write(text);
    previous = run;
  }
}

void CMlTemplate::SetPhantomColor(unsigned colour, int colourIndex, bool force) {
  for (const auto& child : m_vChildren) child->SetPhantomColor(colour, colourIndex, force);
}

void CMlTemplate::SetFontFaceDefaultToNone() {
  for (const auto& child : m_vChildren) child->SetFontFaceDefaultToNone();
}

// ---------------------------------------------------------------- root

bool CMlTopEquation::GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool, bool,
                                    const st_export_param& params) {
  CMlXMLElement style = doc.CreateElement("mstyle");
  parent.AppendChild(style);
  if (Attribute().m_iFace != 0 && params.nMinimizeAttr == 0) {
    std::string variant = GetFontFace();
    if (!variant.empty()) style.SetAttribute("mathvariant", variant);
  }
  if (params.nMinimizeAttr == 0) style.SetAttribute("mathsize", GetFontSize());
  if (Attribute().m_uiColor != 0) style.SetAttribute("mathcolor", GetColor());
  return CMlTemplate::GenerateMathML(context, doc, style, false, false, params);
}

std::string CMlTopEquation::GenerateKvf(CMlContext& context, const st_import_param& params) {
  std::string body = JoinChildren(&CMlBase::GenerateKvf, context, params);
  bool bare = m_vChildren.empty() || m_vChildren[0]->m_iKind == kMlKindMultiLine ||
              (m_vChildren.size() == 1 && m_vChildren[0]->m_iKind == kMlKindBox);
  CMlLineString lines("\n");
  lines.AddLine("\\CONTENT");
  lines.AddLine("{");
  lines.AddLine(bare ? body : "\\B{" + body + "}");
  lines.AddLine("}");
  return lines.GetString();
}

std::string CMlTopEquation::GenerateLatex(CMlContext& context, const st_export_param_ltx& params) {
  return CMlTemplate::GenerateLatex(context, params);
}

std::string CMlTopEquation::GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteChildren(&CMlBase::WriteAsciiMath, context, params, out); });
}

std::string CMlTopEquation::GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) {
  return CMlTemplate::GenerateWolframAlpha(context, params);
}

namespace {

// The nodes' phrases joined as one reads them: a single blank between
// words, no blank before a comma, one comma where several pauses meet.
std::string TidySpokenText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    if (c == ',') {
      while (!out.empty() && out.back() == ' ') out.pop_back();
      if (!out.empty() && out.back() == ',') continue;
    }
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace

std::string CMlTopEquation::GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params) {
  std::string text = TidySpokenText(MlWrittenText([&](MlStringSink& out) {
    for (const auto& child : m_vChildren) WriteSpokenAfterBlank(*child, context, params, out, 0);
  }));
  if (params.nAllEndClause == 0) {
    // The structure nodes wrote "," where an end clause would stand.
    while (!text.empty() && text.back() == ',') text.pop_back();
  } else if (params.nLastEndClause == 0) {
    // Drop the end clause that closes the whole text.
    std::size_t end = text.rfind("end");
    std::string dash = GetDash(params);
    std::size_t after = end + 3;
    if (end != std::string::npos && end >= 2 && text[end - 1] == ' ' && text.compare(after, dash.size(), dash) == 0 &&
        after + dash.size() < text.size() && text.find(' ', after + dash.size()) == std::string::npos)
      text.erase(end - 1);
  }
  return text;
}
