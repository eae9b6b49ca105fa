// The style record every conversion node carries.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

// The nodes' nearest set ancestor (CMlBase::GetExistAttribute) is kept per
// node while a conversion runs: a deep document would otherwise walk every
// level above every leaf. A kept answer is good for the era it was found
// in; every change of a set flag or of a parent link on the thread starts a
// new era. Eras run only while a scope lives on the thread (the entry
// functions open one around reading and writing a tree); outside one
// nothing is kept, so a tree handed between threads or built by hand is
// always walked.
class MlStyleEra {
 public:
  MlStyleEra();
  ~MlStyleEra();
  MlStyleEra(const MlStyleEra&) = delete;
  MlStyleEra& operator=(const MlStyleEra&) = delete;

  // The thread's era; 0 with no scope alive.
  static uint64_t Current() { return t_era; }
  static void Changed() {
    if (t_era) ++t_era;
  }

 private:
  static inline thread_local uint64_t t_era = 0;
  bool m_bOwner;
};

// Whether a style record is in force: a node whose record is set is the
// style the nodes below it inherit. Reads and writes like a bool; a write
// that changes it ends the era of the kept answers.
class CMlSetFlag {
 public:
  constexpr CMlSetFlag(bool set = false) : m_bSet(set) {}
  CMlSetFlag(const CMlSetFlag&) = default;
  CMlSetFlag& operator=(const CMlSetFlag& other) { return *this = other.m_bSet; }
  CMlSetFlag& operator=(bool set) {
    if (set != m_bSet) {
      m_bSet = set;
      MlStyleEra::Changed();
    }
    return *this;
  }
  operator bool() const { return m_bSet; }

 private:
  bool m_bSet;
};

class CMlAttribute {
 public:
  CMlAttribute() = default;
  CMlAttribute(const CMlAttribute&) = default;
  CMlAttribute& operator=(const CMlAttribute&) = default;
  // Moved without throwing, so that lists of records that hold one grow by
  // moving them.
  CMlAttribute(CMlAttribute&&) noexcept = default;
  CMlAttribute& operator=(CMlAttribute&&) noexcept = default;

  // True when the colours are equal, the sizes are equal or this size is
  // unset, the faces are equal or this face is unset, and this record is not
  // one of the special alphabets double-struck, script or fraktur.
  bool IsEqualSizeFaceColor(const CMlAttribute& other) const;
  // Style, colour, colour index and size must agree; then faces (either may
  // be unset) with font name and index, or an italic face against a plain
  // face whose font is this font's " Italic" cut. Not symmetric.
  bool operator==(const CMlAttribute& other) const;

  // Factor from a length in the unit to nudge units (220 to the em).
  static double GetUnitRatio(const std::string& unit);

  // The members lie largest first, so that the record takes no padding
  // (128 bytes): a node's record is cut next to it.
  std::string m_strSizeUnit;  // empty for points
  std::string m_strFontName;
  double m_dSize = -1;  // -1 unset
  // The settings' size record m_dSize was read as (a size equal to one of
  // them), written as that record while the size is still `points`.
  struct SizeRecord {
    int index = -1;
    double points = -1;
  } m_SizeRecord;
  int m_iNudgeX = 0;  // 220 to the em
  int m_iNudgeY = 0;  // positive downwards, 220 to the ex
  unsigned m_uiColor = 0;  // 0xRRGGBB
  int m_iColorIndex = 0;
  int m_iFace = -1;  // 1 plain, 2 bold, 4 italic; 0 none; -1 unset
  int m_iFontIndex = -1;
  int m_iStyle = -1;  // style class, or 0x20 | 1..5 for a special alphabet
  // The spacing class an item sets for itself (0 ordinary, 1 large
  // operator, 2 unary, 3 binary, 4 relation, 5 opening, 6 closing,
  // 7 punctuation, 8 inner, 9 letter, 10 digit); -1: spaced as its kind.
  int m_iSpacingClass = -1;
  CMlSetFlag m_bSet;
  // The face is the one the program gives the character's kind (an italic
  // variable, an upright digit): left unwritten rather than made plain.
  bool m_bAutomaticFace = false;
};
static_assert(sizeof(CMlAttribute) <= 128, "a node's record fills no more than two cache lines");

// KVF text counts nudges in 1/32 point: the nudges the engine reads from it
// and the MathML reader writes into it.
inline constexpr double kMlNudgesPerPoint = 32;

// A delimiter drawn in a larger size than the text's (TeX's "\Big(") grows
// up from the baseline; TeX centres it on the maths axis, a quarter of an
// em up. The nudge down that brings its centre back there.
inline int MlAxisCentringNudge(double size, double grownSize) {
  constexpr double kAxisHeight = 0.25;
  return static_cast<int>(std::lround((grownSize - size) * kAxisHeight * kMlNudgesPerPoint));
}

// The special alphabets of m_iStyle.
inline constexpr int kMlDoubleStruck = 33, kMlScript = 34, kMlFraktur = 35, kMlSansSerif = 36, kMlMonospace = 37;
