// The leaf of a run of one-byte text (a "\C" run) or of two-byte text (a
// "\W" word).
#pragma once

#include <string>
#include <string_view>

#include "MathMLConvert/core/MlTemplate.h"

class CMlCharacter : public CMlBase, public CMlSpeechRun {
 public:
  // strutKind: the strut command before the run, 0 none, 1 "\MS", 2 "\MSA",
  // 3 "\MSD", 4 to 6 "\MSH(3)" to "\MSH(5)".
  CMlCharacter(std::string text, bool word, int strutKind)
      : CMlBase(kMlKindCharacter), m_strText(std::move(text)), m_iStrut(strutKind), m_bWord(word) {}
  CMlCharacter(std::string text, bool word, int strutKind, const CMlAttribute& attribute)
      : CMlBase(kMlKindCharacter, attribute), m_strText(std::move(text)), m_iStrut(strutKind), m_bWord(word) {}

  bool GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup, bool wrapRow,
                      const st_export_param& params) override;
  std::string GenerateKvf(CMlContext& context, const st_import_param& params) override;
  std::string GenerateLatex(CMlContext& context, const st_export_param_ltx& params) override;
  std::string GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) override;
  std::string GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) override;
  // The spoken text; a container reads the run kind through CMlSpeechRun.
  std::string GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params) override;
  std::string GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params,
                                 int& runKind) override;

  bool WritesOneMathMLElement(const CMlContext& context, bool contentMarkup) const override;
  // A run of one one-byte character carries it.
  bool CarryOverlay(char32_t overlay) override;
  // Where the base of a script written after the run begins: at the name
  // the engine knows that the run ends in ("sin" of "asin"), else at its
  // last token (its last letter, the number it ends in), as a reader of the
  // written text takes it; 0 where the run is one token (a name, a
  // number), a word set in a style other than the variables', or two-byte
  // text.
  std::size_t ScriptBaseStart() const;

  // The members lie largest first, with no padding between them.
  std::string m_strText;
  // The encoding of two-byte text as the reader found it (an iconv name);
  // null when nothing tells it.
  const char* m_szTwoByteCharset = nullptr;
  int m_iStrut;
  // A combining overlay written after the run's one character; 0 none.
  char32_t m_cOverlay = 0;
  bool m_bWord;
  // Two-byte text set in a font (the run's own or its style's) of no
  // two-byte script: the program draws its bytes as that font's
  // one-byte characters, which no text of its characters brings back.
  bool m_bTwoByteInOneByteFont = false;
  // A later piece of a run the reader cut by character class: the run moves
  // as one, so its horizontal nudge stands before its first piece only.
  bool m_bRunContinued = false;

 private:
  // The AsciiMath form alone, without the warning of a style it lacks.
  std::string AsciiMathText(CMlContext& context, const st_export_param_asciimath& params);
  // The special alphabet in force (33 double-struck, 34 script, 35 fraktur,
  // 36 sans-serif, 37 monospace, or another value with bit 0x20), else 0.
  int SpecialAlphabet() const;
  // The character set of the run's bytes above 0x7F for the MathML text
  // (that of the creator; -1 for two-byte text, which has no table).
  int TextPlatform(const CMlContext& context) const;
  void AppendAlphabetTokens(CMlXMLDocument& doc, CMlXMLElement& target, bool contentMarkup,
                            const st_export_param& params, int platform);
  template <class Emit>
  void ForEachRunToken(int platform, Emit emit) const;
  bool WritesOneMathMLElement(bool contentMarkup, int platform) const;
  std::string StyleFontNamed(const CMlContext& context) const;
  void WarnOfOtherStyle(const CMlContext& context) const;
  std::string LatexProse(const std::string& run, const st_export_param_ltx& params) const;
  std::string LatexAlphabetPieces(CMlContext& context, const st_export_param_ltx& params);
  void WarnOfStyleLatexLacks(const CMlContext& context, const std::string& written, bool asText) const;
  bool DrawsDigitsItalic(const CMlContext& context) const;
  bool StyleDrawnInFace(const CMlContext& context, int style, int face) const;
  std::string LatexRunWithItalicDigits(const CMlContext& context, const st_export_param_ltx& params) const;
  void AppendRunToken(CMlXMLDocument& doc, CMlXMLElement& target, bool contentMarkup, const st_export_param& params,
                      int platform);
  // One token; bold: the mathematical bold character in the text's place.
  void AppendToken(CMlXMLDocument& doc, CMlXMLElement& target, const char* name, std::string_view text,
                   bool faceChanged, const std::string& bold, const st_export_param& params, int platform);
  void AppendContentToken(CMlXMLDocument& doc, CMlXMLElement& target, const st_export_param& params, int platform);
  void AppendTwoByteText(const CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& target,
                         const st_export_param& params);
  // Two-byte text: a word with bytes above 0x7F.
  bool IsTwoByteText() const;
  // The two-byte text in UTF-8; false where its encoding is not known.
  bool TwoByteTextInUtf8(std::string& text) const;
  void SetTokenStyle(CMlXMLElement& token, bool writeFace, bool italicByDefault, const st_export_param& params) const;
  // The text (in UTF-8) letter by letter, in the alphabet's words.
  std::string SpokenAlphabet(const std::string& text, const st_export_param_mathspeech& params) const;
  std::string SpokenCharacters(const std::string& text, const st_export_param_mathspeech& params, int& runKind) const;
  // The run's text in UTF-8 for the text formats: a byte above 0x7F of
  // one-byte text becomes its character in the creator's character set, a
  // NUL is dropped with a warning in the format's name. Two-byte text, for
  // which the engine has no table, is dropped with a warning.
  std::string TextInUtf8(const CMlContext& context, const char* format) const;
};

// The first letter of the word of letters the container ends in, 0 when it
// ends in none: a word runs on over the runs before it, as the program
// finds it in the row. The walk looks back a bounded number of runs, so
// that a row of many runs is read in linear time; no word of a document is
// that many runs long.
char MlWordStartBefore(const CMlTemplate& container);

// Whether the program's automatic style would set upright a run of letters
// that comes next in the container: a word that begins with a capital (the
// document's "upright capitals" switch), whether the capital is the run's
// own first letter or one of the letters before it.
bool MlAutomaticStyleSetsUpright(std::string_view run, const CMlTemplate& container);

// Whether the program's automatic style would take a run of letters that
// comes next in the container, with the letters of no style of their own
// it ends in, for a function name ("sin" of "s", "i", "n"; "sinh" of a
// "sin" and an "h"), which it sets upright and spaces as a name.
bool MlAutomaticStyleMakesAName(std::string_view run, const CMlTemplate& container);

// Gives a run read as variables its variable style by name, for the runs
// the automatic style would set otherwise; the record keeps nothing of its
// own beyond what it had.
void MlSayVariableStyle(CMlAttribute& attribute);

// A reader's run of letters, given no style of its own and reduced to no
// record (`reduced`: left to the automatic style, read as variables), says
// its variable style where the automatic style would set it upright.
void MlKeepVariableStyle(CMlAttribute& reduced, const CMlAttribute& given, std::string_view run,
                         const CMlTemplate& container);
