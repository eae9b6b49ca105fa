// The conversion engine's constant tables of symbols, entities, stretchy and
// accent characters, import remaps, 8-bit characters and letters, with their
// lookups. Texts "?" mark a form a row lacks; text lookups answer "?" and id
// lookups -1 when nothing matches. Code points are 32-bit throughout.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Platforms of the import parameters: 0 Windows, 1 Mac. Entity modes of the
// MathML export: 0 numeric, 1 names of level 1, any other value names.

struct stentitysymbol {
  int id;
  char name[32];
  uint32_t unicode;  // 0 none
  int preferred;     // the row reverse lookups settle on
  int level;         // 1: named in entity mode 1; 2: only in mode 2
  char entity[20];   // name, "#xHHHH" or "?"
  char latex[32];
  uint32_t packages;  // LaTeX package bits, any one of which will do
  unsigned char keyA[2];  // MathType typeface, character (version 5)
  unsigned char keyB[3];  // MathType typeface, code low, code high (version 3)
  char asciimath[20];
  char speech[30];
  char wolframalpha[33];
};

// Rows of the stretchy-character, accent and further-operator tables: only
// these fields are ever read.
struct stentitychar {
  int id;
  uint32_t unicode;
  int level;
  char entity[20];
};

struct stlatexpackage {
  uint32_t bit;
  char name[20];
};

struct stentityimport {
  int number;  // variable number, accent kind or symbol id
  uint32_t unicode;
  int minWindows;
  int minMac;
};

struct stentityspace {
  uint32_t unicode;
  int minWindows;
  int minMac;
  int kind;
};

struct st_convertintegraldata {
  int first;   // with the object flag: kind (0 plain, 1 contour); else the variable number
  int second;  // with the object flag: number of signs; else 1
  bool object;
  uint32_t unicode;
  int minWindows;
  int minMac;
  char latex[20];
  char latex2[20];
  char asciimath[20];
};

struct st_convertsumdata {
  int symbolId;
  uint32_t unicode;
  int minWindows;
  int minMac;
  char latex[20];
  char asciimath[20];
};

struct stentityunicode {
  uint32_t unicode;
  int level;
  char entity[20];
  char latex[32];
  uint32_t packages;
  unsigned char windowsByte;  // CP1252, 0 none
  unsigned char macByte;      // Mac OS Roman, 0 none
  char asciimath[20];
};

struct stentityletter {
  uint32_t unicode;     // the Mathematical Alphanumeric (or Letterlike) character
  uint32_t substitute;  // its 16-bit stand-in (private use where needed)
  char entity[24];
};

extern const stentitysymbol astEntitySymbol[741];
extern const stentitychar astEntityVariable[77];

// The model's own decorations over and under a base (variables 69 to 94),
// which no entity set names: the character MathML carries each as, which
// the MathML reader takes back as the decoration.
struct stmodeldecoration {
  int variable;
  uint32_t unicode;
};
extern const stmodeldecoration astModelDecoration[26];
extern const stentitychar astEntityAccent[30];
extern const stentitychar astEntityOtherSymbol[12];
extern const stlatexpackage astLatexPackage[13];
extern const st_convertintegraldata astEntityIntegral[8];
extern const st_convertsumdata astEntitySum[12];
extern const stentityunicode astEntityUnicode[148];
extern const stentityletter astEntityBB[26];
extern const stentityletter astEntityCal[26];
extern const stentityletter astEntityFrak[26];

class CMlEntities {
 public:
  // By id over the symbol table (first row of the id).
  static std::string GetSymbolEntity(int id, int mode);
  static std::string GetSymbolLatex(int id, unsigned long allowedPackages, unsigned long& neededPackages);
  static std::string GetSymbolAsciiMath(int id);
  static std::string GetSymbolWolframAlpha(int id);
  static std::string GetMathSpeechFromSymbol(int id, const std::string& separator);

  // Reverse lookups over the symbol table.
  static int GetSymbolId(const std::string& entityName);
  static int GetSymbolId(unsigned long unicode);
  static int GetSymbolIdByLatex(const std::string& command);
  static std::string GetSymbolIdByLatexPos(const std::string& source, unsigned long* position);
  // The longest name that stands at the start (0 without one); rows named
  // "?" (no such name) never match.
  static int GetSymbolIdByAsciiMath(std::string_view source, std::string& matched);
  static int GetSymbolIdByAsciiMath(std::string_view source, std::size_t start, std::string& matched);
  static int GetSymbolIdByMathSpeech(const std::string& source, std::string& matched);
  static int GetSymbolIdByMathSpeech(const std::string& source, std::size_t start, std::string& matched);
  static int GetSymbolIdByMathType(char typeface, unsigned char character);
  static int GetSymbolIdByMathTypev3(char typeface, unsigned char low, char high);

  static std::string GetOtherSymbolEntity(unsigned long unicode, int mode);
  // The numeric reference of a character: "#x1d400".
  static std::string NumericEntity(unsigned long unicode);
  static std::string GetVariableEntity(int variable, int mode);
  // The character GetVariableEntity writes for a variable; 0 for none.
  static unsigned long GetVariableCharacter(int variable);
  static int GetVariableId(unsigned long unicode);
  // The character of an integral sign: an integral object of a kind (0
  // plain, 1 contour) and a number of signs, or a stretchy variable (the
  // contour integrals with an arrow, 43 and 44) of one sign; 0 for a sign
  // no character stands for.
  static unsigned long GetIntegralCharacter(int first, int signs, bool object);
  // The model's own decorations: the row of a variable or of a character
  // (null for none). Fences never take these characters.
  static const stmodeldecoration* GetModelDecoration(int variable);
  static const stmodeldecoration* GetModelDecorationByCode(unsigned long unicode);
  static std::string GetAccentEntity(int accent, int mode);
  // The accent whose character GetAccentEntity writes is unicode, by number
  // or by name (the hat's "&Hat;" reads as U+005E); -1 for none (the first
  // of two sharing one character).
  static int GetAccentId(unsigned long unicode);
  static std::string GetReplaceableText(unsigned long unicode);
  static std::string GetLatexReplaceableText(int id);
  static int GetImportSymbolByLatex(const std::string& source);

  static bool IsUpperGreek(int id);
  static bool IsLowerGreek(int id);
  static bool IsFaceNoneString(const std::string& word);
  static bool IsWikiUnavailable(const std::string& latex);
  // The signs the program spaces as relations (arrows among them), at the
  // first of which a line of a stack aligned at "=" aligns: the one-byte
  // characters and the symbols of that class in its tables.
  static bool IsRelationCharacter(char c);
  static bool IsRelationSymbol(int id);

  // Import remaps, gated by the first KVF version of each platform.
  static int GetVariableImportUnderId(unsigned long unicode, int platform, int version);
  static int GetVariableImportOverId(unsigned long unicode, int platform, int version);
  static int GetSymbolImportWideId(unsigned long unicode, int platform, int version);
  static int GetVariableImportUnderArrowId(unsigned long unicode, int platform, int version);
  static int GetVariableImportOverArrowId(unsigned long unicode, int platform, int version);
  static int GetVariableImportUnderLongArrowId(unsigned long unicode, int platform, int version);
  static int GetVariableImportOverLongArrowId(unsigned long unicode, int platform, int version);
  static int GetVariableImportUnderOverLongArrowId(unsigned long unicode, int platform, int version);
  static int GetAccentImportOverId(unsigned long unicode, int platform, int version);
  static int GetAccentImportRightSupId(unsigned long unicode, int platform, int version);
  static int GetAccentImportLeftSupId(unsigned long unicode, int platform, int version);
  static bool CanImportVariableOverData(int variable, int platform, int version);
  static bool CanImportVariableUnderArrow(int variable, int platform, int version);
  static bool CanImportVariableOverArrow(int variable, int platform, int version);
  static bool CanImportVariableOverLongArrow(int variable, int platform, int version);
  static bool CanImportVariableUnderOverLongArrow(int variable, int platform, int version);
  static bool CanImportVariableUpperLowerHorizontalOverData(int variable, int platform, int version);
  static bool CanImportVariableUpperLowerHorizontalUnderData(int variable, int platform, int version);
  static bool CanImportIntegralData(int first, int second, int platform, int version);
  static bool GetImportIntegralData(unsigned long unicode, int platform, int version, st_convertintegraldata& out);
  static bool GetImportIntegralDataByLatex(const std::string& name, int platform, int version,
                                           st_convertintegraldata& out);
  static bool GetImportIntegralDataByAsciiMath(const std::string& name, int platform, int version,
                                               st_convertintegraldata& out);
  static bool GetImportSumData(unsigned long unicode, int platform, int version, st_convertsumdata& out);
  static bool GetImportSumDataByLatex(const std::string& name, int platform, int version, st_convertsumdata& out);
  static bool GetImportSumDataByAsciiMath(const std::string& name, int platform, int version,
                                          st_convertsumdata& out);
  static bool GetImportSpaceData(unsigned long unicode, int platform, int version, int& kind);

  // The 8-bit character and letter tables.
  static char GetAsciiFromUnicode(unsigned long unicode, int platform, int version);
  // The character of an upper-half byte of one-byte text in the platform's
  // character set (0 code page 1252, 1 Mac OS Roman); 0 when the set
  // leaves the byte unassigned.
  static unsigned long GetUnicodeFromAscii(unsigned char byte, int platform);
  static std::string GetMathMLEntityFromUnicode(unsigned long unicode, int mode);
  static std::string GetLatexSymbolFromUnicode(unsigned long unicode, unsigned long allowedPackages,
                                               unsigned long& neededPackages);
  static unsigned long GetUnicodeFromLatex(const std::string& latex, int platform, int version);
  static std::string GetAsciiMathSymbolFromUnicode(unsigned long unicode);
  static std::string GetBBEntity(char letter, int mode);
  static std::string GetCalEntity(char letter, int mode);
  static std::string GetFrakEntity(char letter, int mode);
  static char GetBBCharacter(unsigned long code, int platform, int version);
  static char GetCalCharacter(unsigned long code, int platform, int version);
  static char GetFrakCharacter(unsigned long code, int platform, int version);
};
