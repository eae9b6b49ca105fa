// An accent mark set to the left of, to the right of, above or below its
// content: primes, bars, vector arrows, dots, tildes, hats and the like. It
// comes from a KVF accent object ("\A") or from the accent templates 48 to
// 50; a through accent (position 4) is a CMlThrough instead.
#pragma once

#include <string_view>

#include "MathMLConvert/elements/MlDecoration.h"

// Accent positions.
enum : int { kAccentLeft = 0, kAccentRight = 1, kAccentUpper = 2, kAccentLower = 3, kAccentThrough = 4 };
// The prime accent kind; the double and triple primes follow it.
enum : int { kMlPrimeAccent = 5 };
// The accent templates a base longer than one character takes, one a side.
enum : int { kMlLeftAccentTemplate = 48, kMlOverAccentTemplate = 49, kMlRightAccentTemplate = 50 };

class CMlAccent : public CMlDecoration {
 public:
  // templateNumber: 48 to 50 for an accent template, below 1 for an
  // accent object on its content.
  CMlAccent(int position, int accentKind, int templateNumber);
  // The over accent AsciiMath writes as "overset(sign)(content)" for this
  // sign; -1 for none.
  static int OverAccentOfAsciiMathSign(std::string_view sign);

  // The content with the mark as "mover", "munder", "msup" or
  // "mmultiscripts"; a kind without a mark writes "?" with a warning.
  bool GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup, bool wrapRow,
                      const st_export_param& params) override;
  std::string GenerateKvf(CMlContext& context, const st_import_param& params) override;
  // A combination a format cannot show writes the content alone, with the
  // warning "The Equation was not converted".
  void WriteLatex(CMlContext& context, const st_export_param_ltx& params, MlStringSink& out) override;
  void WriteAsciiMath(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) override;
  void WriteWolframAlpha(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) override;
  void WriteMathSpeech(CMlContext& context, const st_export_param_mathspeech& params, MlStringSink& out) override;

  int m_iPosition;
  int m_iAccentKind;
  int m_iTemplate;
};
