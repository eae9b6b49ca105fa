// Pieces the structure nodes share in their outputs: the warning of
// a construct a format cannot express, the limits of integrals and big
// operators, and the end of a spoken construct.
#pragma once

#include <string>
#include <string_view>

#include "MathMLConvert/core/MlBox.h"
#include "MathMLConvert/core/MlParam.h"

class MlHeldReport;

// The warning of a structure node that a format cannot express.
inline constexpr char kMlEquationNotConverted[] = "The Equation was not converted";
// The warning of a construct a format writes only in a nearby form.
inline constexpr char kMlForBetterOutput[] = "For better output";

// Records the warning "The Equation was not converted" with the construct's
// name in the conversion's report; the empty text, which stands in the
// construct's place.
std::string MlStructureNotConverted(const CMlContext& context, const std::string& construct);
// The warning alone, for a writer into an output.
void MlNoteNotConverted(const CMlContext& context, const std::string& construct);

// For AsciiMath, which has no form of the construct: records "For better
// output: AsciiMath has no <construct>: written as <form>"; the text written.
std::string MlAsciiMathLookAlike(const CMlContext& context, const std::string& construct, const std::string& form,
                                 std::string text);
// The warning alone, for a writer that has put the form into its output.
void MlNoteAsciiMathLookAlike(const CMlContext& context, const std::string& construct, const std::string& form);
// What AsciiMath is said to lack for a stretchy decoration only the program draws.
inline constexpr char kMlAsciiMathModelDecoration[] = "stretchy decoration of this shape";

// For AsciiMath, which has no sizes: records once for the equation that a
// leaf with a size of its own is written in the size around it.
void MlAsciiMathOwnSizeDropped(const CMlContext& context, const CMlBase& leaf);

// The same for LaTeX, where the warning also goes into the text as a
// comment when the options ask for warning comments.
std::string MlLatexNotConverted(const CMlContext& context, const std::string& detail,
                                const st_export_param_ltx& params);
// Its comment line alone (empty unless the options ask for comments), for a
// writer that records the warning later.
std::string MlLatexNotConvertedComment(const std::string& detail, const st_export_param_ltx& params);

// Whether the node's LaTeX is its text alone: no colour, face, size or
// raise puts a group around it.
bool MlLatexWritesNoGroup(const CMlBase& node);
// The one node a box holds, also where it stands in a box of its own inside
// the box (through boxes that write no group); null for none or several.
CMlBase* MlLatexOnlyNode(const CMlTemplate& box);

// A new element of the name, appended to the parent.
CMlXMLElement MlAppendElement(CMlXMLDocument& doc, CMlXMLElement& parent, const char* name);

// The equation model's own stretchy decorations (69 to 94), which only MathML
// writes as signs of their own.
bool MlIsModelDecoration(int variable);
// The name of one of the model's own decorations, without its side ("oval",
// "bracket line"); null for any other variable.
const char* MlModelDecorationName(int variable);
// The warning detail of a decoration variable a node does not take: the
// model's own under- and over-decorations by side, any other as such.
std::string MlDecorationVariableDetail(int variable);
// Records (and, when asked, comments in the MathML) that a variable
// without a sign is left out.
void MlIgnoreUnsupportedVariable(const CMlContext& context, CMlBase& node, int variable, CMlXMLDocument& doc,
                                 CMlXMLElement& element, const st_export_param& params);

// How a spoken construct ends: its end clause after a blank when every end
// clause is asked for, else a comma.
std::string MlSpokenClosing(const std::string& endClause, const st_export_param_mathspeech& params);

// Where an integral or a big operator has its limits, in the order of
// their templates.
enum class MlLimits { kNone, kSub, kSubSuper, kUnder, kUnderOver };

// The sign with its limits in LaTeX, the operand to follow: \mathop with
// \nolimits beside the sign and \limits under and over it, or (wiki)
// \underset and \overset; each limit in braces.
void MlWriteLatexLimits(CMlContext& context, const st_export_param_ltx& params, MlStringSink& out,
                        std::string_view sign, MlLimits limits, CMlBox& lower, CMlBox& upper);

// The sign in an "mo" with its limits, as its script element ("mo" alone,
// "msub", "msubsup", "munder", "munderover") appended to the row; the lower
// limit box before the upper one. False when a box fails.
bool MlLimitsMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& row, MlLimits limits, CMlBase& node,
                    const std::string& entity, CMlBox& lower, CMlBox& upper, const st_export_param& params);

// A big operator's or integral's limits in AsciiMath, after its sign, as
// scripts ("_(i)^(n)"; null for a limit it lacks), then its operand as one
// group. The limits report after the operand: held, made before the first
// warning that is to follow the operand, is put back last.
void MlWriteAsciiMathLimits(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out,
                            CMlBox* lower, CMlBox* upper, CMlBox& operand, MlHeldReport& held);

// A spoken operator's limits, after its name: the lower (null for none),
// then the upper where there is one, beside it ("sub", "super") or under
// and over it, then its end clause or a comma; then its operand. The limits
// report after the operand.
void MlWriteSpokenLimits(CMlContext& context, const st_export_param_mathspeech& params, MlStringSink& out,
                         bool beside, CMlBox* lower, CMlBox* upper, CMlBox& operand);

// The text of a character given by its entity, for an attribute value or
// element text: "&name;" (which the MathML writer's last pass restores from
// its escaped form), or a bare "?" for a character the tables lack, so that
// no empty or unknown reference reaches the XML.
std::string MlEntityReferenceText(const std::string& entity);

// A fence or separator of a fenced row, as MathML 2 expands "mfenced" (which
// MathML Core and today's browsers no longer draw): an "mo" marked
// fence="true" or separator="true", holding the text (a character, or a
// reference made by MlEntityReferenceText).
enum class MlFenceRole { kFence, kSeparator };
void MlAppendFenceOperator(CMlXMLDocument& doc, CMlXMLElement& row, const std::string& text, MlFenceRole role);
