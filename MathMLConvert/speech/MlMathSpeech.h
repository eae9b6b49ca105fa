// The spoken-text reader: English spoken math ("fraction a over b end
// fraction", "x squared plus 1") read word by word into a conversion tree
// and written as KVF text (through the import frame).
//
// Every construct reads its boxes element by element through ReadContent,
// one Level each, so the budget bounds both the stack and the work. Errors
// are code 18 (no spoken math, or past the budget), 7 (a version the engine
// lacks) and 1 (no memory), with the routine's name as detail.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "MathMLConvert/core/MlImportReader.h"

// What a word starts: the number of its construct reader.
enum SpeechKind : int {
  kSpeechFence = 0, kSpeechFraction = 1, kSpeechDivision = 2, kSpeechSquareRoot = 3, kSpeechRootIndex = 4,
  kSpeechSuper = 5, kSpeechSub = 6, kSpeechOver = 7, kSpeechUnder = 8, kSpeechTable = 9, kSpeechCrossOut = 10,
  // 11 to 16: the scripts with an explicit base ("superscript" ...).
  kSpeechModifier = 17,
  kSpeechIntegral = 18, kSpeechDoubleIntegral = 19, kSpeechTripleIntegral = 20,
  // 21 to 25: the large operators.
  kSpeechSum = 21,
  kSpeechSymbol = 26, kSpeechText = 27, kSpeechSpace = 28, kSpeechSlash = 29, kSpeechCubeRoot = 30,
  kSpeechQuadRoot = 31,
  kSpeechContourIntegral = 32, kSpeechDoubleContourIntegral = 33, kSpeechTripleContourIntegral = 34,
  kSpeechBinomial = 35,
  kSpeechKinds = 36,
  kSpeechNothing = -1  // nothing to read (a style word at the end)
};

struct st_mathspeechconvertcommand {
  int kind = kSpeechNothing;
  int modifier = 0;   // kind 17: the modifier word's number
  int symbol = -1;    // kind 26: the symbol id
  std::string text;   // kind 27: the character or function abbreviation
  CMlAttribute attribute;
};

struct SpeechWord {
  std::string_view word;
  int number;
};
extern const SpeechWord astSpeechModifier[14];
extern const std::string_view astSpeechSquaredSymbol[4];
extern const SpeechWord astSpeechCommand[21];
extern const SpeechWord astSpeechOperator[13];
extern const SpeechWord astSpeechLeftFence[15];
extern const SpeechWord astSpeechRightFence[15];
struct SpeechDecoration {
  std::string_view name;
  int templateNumber;
  int variable;
};
extern const SpeechDecoration astSpeechUnderDecoration[7];
extern const SpeechDecoration astSpeechOverDecoration[9];
inline constexpr std::string_view g_MathSpeechNewLine = "newline";

class CMlMathSpeech : public CMlImportReader {
 public:
  explicit CMlMathSpeech(const st_import_param& params, const MlImportBudget& budget = MlImportBudget());

  bool ReadMathSpeech(const std::string& text);
  bool ReadTop(const std::string& text, const CMlAttribute& attribute, CMlTemplate& root);
  bool ReadContent(const std::string& text, std::size_t& position, const CMlAttribute& attribute, CMlTemplate& parent);
  static void SkipBlank(const std::string& text, std::size_t& position);
  bool GetNextElement(const std::string& text, std::size_t& position, st_mathspeechconvertcommand& token);
  static std::string TrimString(const std::string& text);
  // Consumes one style word at the position into the attribute.
  static bool GetAttribute(const std::string& text, std::size_t& position, CMlAttribute& attribute);

  bool CreateCharacter(const std::string& text, const CMlAttribute& attribute, CMlTemplate& parent);
  bool CreateSymbol(int id, int kind, const CMlAttribute& attribute, CMlTemplate& parent);
  CMlAttribute GetCharacterAttribute(const std::string& text, const CMlAttribute& attribute) const;


 private:
  struct Call {
    const std::string& text;
    std::size_t& position;
    const st_mathspeechconvertcommand& token;
    const CMlAttribute& attribute;
    CMlTemplate& parent;
  };
  using ReadFn = bool (CMlMathSpeech::*)(const Call&);
  static const ReadFn kReaders[kSpeechKinds];

  // How a box ends: at the stop word of this index (not yet passed), at
  // the end of the text, or by a failed element.
  struct BoxEnd {
    int stop = -1;
    bool failed = false;
  };
  enum class Mode { kStrict, kLenient };
  BoxEnd ReadBox(const Call& call, CMlTemplate& box, std::initializer_list<std::string_view> stops, Mode mode);
  // Whether a word that raises the item before it stands at the position:
  // a modifier ("squared", "prime"), "sub" or "super".
  static bool ScriptWordAt(const std::string& text, std::size_t position);
  // Moves the position past the word when it stands there.
  static bool Pass(const std::string& text, std::size_t& position, std::string_view word);
  // The decoration row whose name stands at the position and is followed
  // by the end, the closing word or ","; null for none.
  template <std::size_t N>
  static const SpeechDecoration* DecorationAt(const std::string& text, std::size_t position,
                                              const SpeechDecoration (&rows)[N], std::string_view closing);
  // Replaces the script (the parent's last child) by a decoration holding
  // the script's base.
  bool Decorate(const Call& call, CMlTemplate& base, const SpeechDecoration& row);
  bool ReadOperator(const Call& call, CMlTemplate& node, CMlTemplate& lower, CMlTemplate& upper, CMlTemplate& operand,
                    int oneLimit, int twoLimits);

  bool ReadFence(const Call& call);
  bool ReadFraction(const Call& call);
  bool ReadRoot(const Call& call);
  bool ReadSubSuper(const Call& call);
  bool ReadUnderOver(const Call& call);
  bool ReadTable(const Call& call);
  bool ReadThrough(const Call& call);
  bool ReadScript(const Call& call);
  bool ReadModifier(const Call& call);
  bool ReadIntegral(const Call& call);
  bool ReadSum(const Call& call);
  bool ReadSymbol(const Call& call);
  bool ReadText(const Call& call);
  bool ReadSpace(const Call& call);
  bool ReadSlash(const Call& call);
  bool ReadNothing(const Call& call);
  bool ReadBinomial(const Call& call);

  // The box being read already holds an element that a script word after
  // it can raise: "b squared minus" is b², then minus, not the symbol
  // "squared minus".
  bool m_afterBase = false;
};
