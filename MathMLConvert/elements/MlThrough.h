// An expression struck through by a line: the negate template (KVF template
// 56, by its stretchy variable) or a through accent (accent position 4, by
// its accent kind).
#pragma once

#include <string_view>

#include "MathMLConvert/elements/MlDecoration.h"

class CMlThrough : public CMlDecoration {
 public:
  // variable -1: the strike comes from the through accent of accentKind;
  // accentKind -1: from the negate template's variable.
  CMlThrough(int variable, int accentKind);

  // The strike variable a through accent of the kind is drawn with, and
  // the accent kind drawn with a strike variable (-1 for none).
  static int StrikeOfAccent(int accentKind);
  static int AccentOfStrike(int variable);
  // The strike variable of a LaTeX overlay ("\rlap{/}"); -1 for none.
  static int StrikeOfLatexOverlay(std::string_view overlay);
  // The combining overlay Unicode draws a through accent of the kind with
  // over the character before it (U+0338 the long solidus), 0 for none;
  // and the accent kind of an overlay, -1 for a character that is none.
  static char32_t OverlayOfAccent(int accentKind);
  static int AccentOfOverlay(char32_t code);

  // A through accent on one character is that character's token with the
  // accent's combining overlay after it; anything else an "menclose" whose
  // notation names the strike.
  bool GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup, bool wrapRow,
                      const st_export_param& params) override;
  // The accent object for a through accent on one character, else the
  // negate template.
  std::string GenerateKvf(CMlContext& context, const st_import_param& params) override;
  // Overlays for the through accents of straight lines in LaTeX;
  // "crossout" ... "end crossout" for the slash in spoken text.
  void WriteLatex(CMlContext& context, const st_export_param_ltx& params, MlStringSink& out) override;
  void WriteAsciiMath(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) override;
  void WriteWolframAlpha(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) override;
  void WriteMathSpeech(CMlContext& context, const st_export_param_mathspeech& params, MlStringSink& out) override;

  int m_iAccentKind;
  int m_iVariable;

 private:
  // Whether the node is a through accent with an overlay on one character,
  // which then carries the overlay in its token.
  bool OverlaysOneLeaf();
};
