/*
 * Writes an expression with an arrow, brace, bracket or line under, over or through it as MathML,
 * KVF, LaTeX, AsciiMath, WolframAlpha input and spoken text. The text writers look up the pair of
 * template and variable in one constant table and put the node's content between the parts of the
 * form found there. MathML takes the decoration's character from the entity table instead, or a
 * menclose notation for a centre arrow. A form that is absent leads to a fallback: the bare
 * content with a warning, or no text at all. The writers append to a sink that may already hold
 * other nodes' text, so they remember their starting offset before cutting or wrapping anything.
 */
#include "MathMLConvert/elements/MlUnderOver.h"

#include <string_view>

#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/core/MlEntities.h"
#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/core/MlLatexText.h"
#include "MathMLConvert/elements/MlStructureText.h"

namespace {

// What LaTeX needs for a decoration: any mode, or not the wiki one (then
// perhaps with a package).
struct LatexForm {
  const char* command;  // followed by the braced content; null: not converted
  const char* close;    // after the content
  // False keeps the form out of the modes above 1, even where it needs no package, as with
  // "\widetilde".
  bool wiki;
  // Flag tested against the caller's ulPackages; 0 where plain LaTeX has the command. The rows
  // marked for the wiki all have 0 here, as the package is checked in the document modes alone.
  uint32_t package;
};

// One pair of template and decoration with its form in each text format;
// a null form is not converted, with the pair's detail as the warning.
struct Decoration {
  // Both numbers make the key, as a variable recurs under several templates: 23 is the under line
  // with 45 and the over line with 46. A pair must stand in one row, since the search stops at the
  // first match.
  int templateNumber, variable;
  const char* detail;
  LatexForm latex;
  // The content follows in parentheses, so "ul" gives "ul(x)" and "underset(larr)" gives
  // "underset(larr)(x)".
  const char* asciimath;  // written before the content
  const char* wolfram;    // the script symbol (arrows only)
  const char* spoken;
};

// clang-format off
constexpr Decoration kDecorations[] = {
    {43, 29, "under left arrow", {"\\underleftarrow", "", false, kMlAmsPackage}, "underset(larr)", "\\[LeftArrow]",
     "left arrow"},
    {43, 30, "under right arrow", {"\\underrightarrow", "", false, kMlAmsPackage}, "underset(rarr)", "\\[RightArrow]",
     "right arrow"},
    {43, 31, "under left right arrow", {"\\underleftrightarrow", "", false, kMlAmsPackage}, "underset(harr)",
     "\\[LeftRightArrow]", "right left arrow"},
    {43, 52, "under left down harpoon", {}, nullptr, "\\[DownLeftVector]", nullptr},
    {43, 54, "under right down harpoon", {}, nullptr, "\\[DownRightVector]", nullptr},
    {44, 29, "over left arrow", {"\\overleftarrow", "", true, 0}, "overset(larr)", "\\[LeftArrow]", "left arrow"},
    {44, 30, "over right arrow", {"\\overrightarrow", "", true, 0}, "overset(rarr)", "\\[RightArrow]", "right arrow"},
    {44, 31, "over left right arrow", {"\\overleftrightarrow", "", false, kMlAmsPackage}, "overset(harr)",
     "\\[LeftRightArrow]", "right left arrow"},
    {44, 51, "over left harpoon up", {"\\overleftharpoon", "", false, kMlMnSymbolPackage}, nullptr,
     "\\[LeftVector]", nullptr},
    {44, 53, "over right harpoon up", {"\\overrightharpoon", "", false, kMlMnSymbolPackage}, nullptr,
     "\\[RightVector]", nullptr},
    {45, 16, "under brace", {"\\underbrace", "", true, 0}, nullptr, nullptr, "under curly bracket"},
    {45, 18, "under bracket", {"\\underbracket", "", false, kMlMathToolsPackage}, nullptr, nullptr, "under bracket"},
    {45, 20, "under parenthesis", {"\\underparen", "", false, kMlMathAbxPackage}, nullptr, nullptr,
     "under parenthesis"},
    {45, 23, "under line", {"\\underline", "", true, 0}, "ul", nullptr, "bar"},
    {45, 25, "under double line", {"\\underline{\\underline", "}", true, 0}, nullptr, nullptr, nullptr},
    {46, 15, "over brace", {"\\overbrace", "", true, 0}, nullptr, nullptr, "over curly bracket"},
    {46, 17, "over bracket", {"\\overbracket", "", false, kMlMathToolsPackage}, nullptr, nullptr, "over bracket"},
    {46, 19, "over parentheses", {"\\overparen", "", false, kMlMathAbxPackage}, "overarc", nullptr, "over parenthesis"},
    {46, 23, "over line", {"\\overline", "", true, 0}, "overline", nullptr, "bar"},
    {46, 25, "over double line", {"\\overline{\\overline", "}", true, 0}, nullptr, nullptr, nullptr},
    {46, 41, "over tilde", {"\\widetilde", "", false, 0}, "tilde", nullptr, "tilda"},
    {46, 42, "over hat", {"\\widehat", "", true, 0}, "hat", nullptr, "hat"},
};
// clang-format on

const Decoration* FindDecoration(int templateNumber, int variable) {
  for (const Decoration& decoration : kDecorations)
    if (decoration.templateNumber == templateNumber && decoration.variable == variable) return &decoration;
  // No row means no text form at all, which is not the same as a row whose form for one format is
  // null; callers test for both.
  return nullptr;
}

// MathML's arrows through the content, by the centre arrow's variable; the
// harpoons and pairs take the notation of their direction, which draws an
// arrow in their place.
struct CentreArrowNotation {
  int variable;
  const char* notation;
  // Completes the warning "MathML has no centre ...": variable 48 is reported as a pair of
  // harpoons written as menclose leftrightarrow.
  const char* lacks;  // null: the notation draws the arrow itself
};
constexpr CentreArrowNotation kCentreArrowNotations[] = {
    {29, "leftarrow", nullptr},
    {30, "rightarrow", nullptr},
    {31, "leftrightarrow", nullptr},
    {45, "leftrightarrow", "pair of arrows"},
    {46, "leftrightarrow", "pair of arrows"},
    {47, "leftrightarrow", "pair of arrows"},
    {48, "leftrightarrow", "pair of harpoons"},
    {49, "leftrightarrow", "pair of harpoons"},
    {50, "leftrightarrow", "pair of harpoons"},
    {51, "leftarrow", "left harpoon"},
    {52, "leftarrow", "left harpoon"},
    {53, "rightarrow", "right harpoon"},
    {54, "rightarrow", "right harpoon"},
};

const CentreArrowNotation* FindCentreArrowNotation(int variable) {
  for (const CentreArrowNotation& arrow : kCentreArrowNotations)
    if (arrow.variable == variable) return &arrow;
  // A centre variable without a row, such as a brace's 16, has no notation to borrow; the caller
  // then keeps the content alone.
  return nullptr;
}

// Shared by Detail() and the AsciiMath note, so that a centre arrow has the same name in the
// warnings of each.
constexpr char kCentreArrowDetail[] = "centre arrow";

// A centre arrow written in a format's over-arrow form is said to be one.
void NoteCentreArrowWrittenOver(const CMlContext& context, bool centre, const std::string& format,
                                const std::string& form) {
  // Silent for other nodes, so writers can call it without testing the node first.
  if (centre) context.SetWarning(kMlForBetterOutput, format + " has no centre arrow: written as " + form);
}

}  // namespace

// The warning detail of the node without a form in a format.
std::string CMlUnderOver::Detail() const {
  // Tested before the table, so a centre arrow is never reported under the name of the over arrow
  // whose form it borrows. The lookup below uses the node's own template number, not
  // WrittenTemplate().
  if (IsCentreArrow()) return kCentreArrowDetail;
  if (const Decoration* decoration = FindDecoration(m_iTemplateNumber, m_iVariable)) return decoration->detail;
  return MlDecorationVariableDetail(m_iVariable);
}

// The content box exists from construction on, handed to AddChild() with m_pBox keeping the
// result; the writers use it without a null test.
CMlUnderOver::CMlUnderOver(int templateNumber, int variable)
    : m_iTemplateNumber(templateNumber), m_iVariable(variable), m_pBox(AddChild(std::make_unique<CMlBox>())) {
  m_iKind = kMlKindUnderOver;
}

// ---------------------------------------------------------------- MathML

// The content first, the decoration after it, as an accent of the side it
// stands on.
bool CMlUnderOver::GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup,
                                  bool, const st_export_param& params) {
  // Fetched before the centre arrows branch off, so a variable without an entity fails for them
  // too, although their menclose does not use the character.
  const std::string entity = CMlEntities::GetVariableEntity(m_iVariable, params.nEntityMode);
  if (entity == "?") {
    context.SetError(3, "CMlUnderOver::GenerateMathML");
    return false;
  }
  // A node that is not known adds nothing to the parent yet reports success, so the conversion of
  // the rest goes on.
  if (!IsKnown()) return true;
  if (IsCentreArrow()) return CentreArrowMathML(context, doc, parent, contentMarkup, params);
  CMlXMLElement target = MakePresentationSementicsStyle(contentMarkup, doc, parent, true);
  CMlXMLElement layout = MlAppendElement(doc, target, IsUnder() ? "munder" : "mover");
  layout.SetAttribute(IsUnder() ? "accentunder" : "accent", "true");
  // munder and mover take exactly two children, the base first. The content is therefore asked for
  // as one row (the true argument): two loose elements would push the decoration out of its place.
  if (!m_pBox->GenerateMathML(context, doc, layout, false, true, params)) return false;
  CMlXMLElement mo = MlAppendElement(doc, layout, "mo");
  AppendEntityReference(entity, doc, mo);
  return true;
}

// The arrow's notation around the content; a centre "arrow" of another
// shape keeps its content alone.
bool CMlUnderOver::CentreArrowMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent,
                                     bool contentMarkup, const st_export_param& params) {
  CMlXMLElement target = MakePresentationSementicsStyle(contentMarkup, doc, parent, true);
  const CentreArrowNotation* arrow = FindCentreArrowNotation(m_iVariable);
  if (!arrow) {
    // The warning names the loss, and the content's own result is still passed on.
    MlStructureNotConverted(context, Detail());
    return m_pBox->GenerateMathML(context, doc, target, false, true, params);
  }
  if (arrow->lacks)
    context.SetWarning(kMlForBetterOutput, std::string("MathML has no centre ") + arrow->lacks +
                                               ": written as menclose " + arrow->notation);
  CMlXMLElement enclose = MlAppendElement(doc, target, "menclose");
  enclose.SetAttribute("notation", arrow->notation);
  return m_pBox->GenerateMathML(context, doc, enclose, false, true, params);
}

// ---------------------------------------------------------------- KVF

std::string CMlUnderOver::GenerateKvf(CMlContext& context, const st_import_param& params) {
  // Template 43 with variable 29 and no attributes gives "\T(43){", the content, then "\V(29)}".
  // The node's own numbers are written, not WrittenTemplate(), so a centre arrow stays one in KVF.
  return "\\T" + GenerateKvfTemplateAttribute(params) + "(" + std::to_string(m_iTemplateNumber) + "){" +
         m_pBox->GenerateKvf(context, params) + "\\V" + GenerateKvfAttribute(params, 1, true) + "(" +
         std::to_string(m_iVariable) + ")}";
}

// ---------------------------------------------------------------- text formats

// The form is chosen from the pair alone: the content goes in place between
// the form's two parts; a pair without one writes the content for its
// warnings only.
template <class Params>
void CMlUnderOver::WriteLost(void (CMlBase::*write)(CMlContext&, const Params&, MlStringSink&), CMlContext& context,
                             const Params& params, MlStringSink& out) {
  const std::size_t mark = out.Size();
  (m_pBox->*write)(context, params, out);
  // Cuts back to the mark, leaving the text of earlier nodes in the sink; the warnings the content
  // raised stay in the context. A node that is not known adds no warning of its own.
  out.Text().resize(mark);
  if (IsKnown()) MlStructureNotConverted(context, Detail());
}

// The string form runs the sink writer on a sink of its own, as the other three Generate functions
// below do. Nested content is written through the Write functions straight into the same sink,
// without a string for each level.
std::string CMlUnderOver::GenerateLatex(CMlContext& context, const st_export_param_ltx& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteLatex(context, params, out); });
}

void CMlUnderOver::WriteLatex(CMlContext& context, const st_export_param_ltx& params, MlStringSink& out) {
  const std::size_t mark = out.Size();
  const Decoration* decoration = IsKnown() ? FindDecoration(WrittenTemplate(), m_iVariable) : nullptr;
  // Null both for a pair without a row and for a row with an empty LaTeX form, such as the down
  // harpoons of template 43.
  const LatexForm* form = decoration && decoration->latex.command ? &decoration->latex : nullptr;
  // Modes 0 and 1 are the document ones. The cast makes a negative mode a large number, so -1
  // becomes 65535 and counts as wiki.
  const bool wiki = static_cast<uint16_t>(params.nMode) > 1;
  const auto content = [&] {
    out.Write("{");
    m_pBox->WriteLatex(context, params, out);
    out.Write("}");
  };
  if (!IsKnown()) {
    m_pBox->WriteLatex(context, params, out);
    // The content is run for its warnings and cut again; the attribute is then wrapped around
    // empty text.
    out.Text().resize(mark);
    return WrapLatexAttribute(context, out, mark, params);
  }
  // Looked up only for a node that has no LaTeX form and is no centre arrow; a null name falls
  // through to the general case below.
  if (const char* shape = form || IsCentreArrow() ? nullptr : MlModelDecorationName(m_iVariable)) {
    // The model's own decorations have no LaTeX form: the content stays.
    content();
    context.SetWarning(kMlForBetterOutput, std::string("LaTeX has no ") + (IsUnder() ? "under " : "over ") + shape +
                                               ": written as its content");
    return WrapLatexAttribute(context, out, mark, params);
  }
  // Without a form, or without the form's package, the content stays undecorated.
  const bool hasForm = form && !(wiki && !form->wiki);
  // Under bracket (45, 18) in a document mode without its package keeps the bare content and a
  // note naming the package. In a wiki mode hasForm is already false for it, and the note names no
  // package.
  const bool packageMissing = hasForm && !wiki && form->package && !(params.ulPackages & form->package);
  if (hasForm && !packageMissing) out.Write(form->command);
  content();
  if (hasForm && !packageMissing) out.Write(form->close);
  WrapLatexAttribute(context, out, mark, params);
  // The note goes out after the attribute is wrapped, so it follows the wrapped text instead of
  // becoming part of it.
  if (!hasForm) out.Write(MlLatexNotConverted(context, Detail(), params));
  else if (packageMissing)
    out.Write(MlLatexNotConverted(context, Detail() + GetAvailablePackageComment(form->package), params));
  else
    NoteCentreArrowWrittenOver(context, IsCentreArrow(), "LaTeX", form->command);
}

std::string CMlUnderOver::GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteAsciiMath(context, params, out); });
}

void CMlUnderOver::WriteAsciiMath(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) {
  if (!IsKnown()) return WriteLost(&CMlBase::WriteAsciiMath, context, params, out);
  const Decoration* decoration = FindDecoration(WrittenTemplate(), m_iVariable);
  const auto content = [&] { WriteInAsciiMathParenthesis(out, [&] { m_pBox->WriteAsciiMath(context, params, out); }); };
  if (!decoration || !decoration->asciimath) {
    content();
    // A pair in the table and a centre arrow are named by their detail; any other decoration gets
    // the shared model wording. Unlike WolframAlpha and speech, the content is kept here.
    return MlNoteAsciiMathLookAlike(context, decoration || IsCentreArrow() ? Detail() : kMlAsciiMathModelDecoration,
                                    "its content");
  }
  out.Write(decoration->asciimath);
  content();
  // Returns before the accent test below, so a centre arrow gets one note. That test compares
  // text, not pointers, and matches just the over hat and over tilde rows.
  if (IsCentreArrow()) return MlNoteAsciiMathLookAlike(context, kCentreArrowDetail, decoration->asciimath);
  // AsciiMath's hat and tilde are accents: read back, they are the accents.
  for (const std::string_view accent : {"hat", "tilde"})
    if (decoration->asciimath == accent)
      MlNoteAsciiMathLookAlike(context, decoration->detail, "the accent " + std::string(accent));
}

// Only the arrows, as scripts; a decoration without a symbol is not
// converted rather than written with an empty script.
std::string CMlUnderOver::GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteWolframAlpha(context, params, out); });
}

void CMlUnderOver::WriteWolframAlpha(CMlContext& context, const st_export_param_asciimath& params,
                                     MlStringSink& out) {
  const Decoration* decoration = IsKnown() ? FindDecoration(WrittenTemplate(), m_iVariable) : nullptr;
  // Braces, brackets and lines have no symbol here, so such a node loses its content as well as
  // its decoration, with a warning.
  if (!decoration || !decoration->wolfram) return WriteLost(&CMlBase::WriteWolframAlpha, context, params, out);
  // The note says Overscript whatever the node is, which holds as long as IsUnder() is false for a
  // centre arrow.
  NoteCentreArrowWrittenOver(context, IsCentreArrow(), "WolframAlpha input", "Overscript");
  out.Write(IsUnder() ? "Underscript[" : "Overscript[");
  // Trimming starts at the content, so neither the opening bracket nor earlier text is touched.
  // Under left arrow over x becomes "Underscript[x,\[LeftArrow]]".
  const std::size_t content = out.Size();
  m_pBox->WriteWolframAlpha(context, params, out);
  TrimBlanksFrom(out.Text(), content);
  out.Write(",");
  out.Write(decoration->wolfram);
  out.Write("]");
}

std::string CMlUnderOver::GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteMathSpeech(context, params, out); });
}

void CMlUnderOver::WriteMathSpeech(CMlContext& context, const st_export_param_mathspeech& params, MlStringSink& out) {
  const Decoration* decoration = IsKnown() ? FindDecoration(WrittenTemplate(), m_iVariable) : nullptr;
  // The harpoons and double lines have no spoken form and drop out with their content, even where
  // LaTeX can write them.
  if (!decoration || !decoration->spoken) return WriteLost(&CMlBase::WriteMathSpeech, context, params, out);
  NoteCentreArrowWrittenOver(context, IsCentreArrow(), "Spoken text", "an overscript");
  // One word builds the opening, the separator and the closing, which keeps them matched: over
  // right arrow is spoken as overscript, the content, over, right arrow, then the end clause or
  // ",".
  const std::string side = IsUnder() ? "under" : "over";
  out.Write(AddDash(side + "script", params, 2));
  m_pBox->WriteMathSpeech(context, params, out);
  out.Write(AddDash(side, params, 3) + AddDash(decoration->spoken, params, 0) +
            MlSpokenClosing("end " + side + "script", params));
}
