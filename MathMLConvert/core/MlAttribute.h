// The style record every conversion node carries.
#pragma once

#include <string>

class CMlAttribute {
 public:
  CMlAttribute() = default;
  virtual ~CMlAttribute() = default;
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

  bool m_bSet = false;
  int m_iNudgeX = 0;  // 220 to the em
  int m_iNudgeY = 0;  // positive downwards, 220 to the ex
  unsigned m_uiColor = 0;  // 0xRRGGBB
  int m_iColorIndex = 0;
  std::string m_strSizeUnit;  // empty for points
  double m_dSize = -1;        // -1 unset
  int m_iFace = -1;           // 1 plain, 2 bold, 4 italic; 0 none; -1 unset
  // The face is the one the program gives the character's kind (an italic
  // variable, an upright digit): left unwritten rather than made plain.
  bool m_bAutomaticFace = false;
  std::string m_strFontName;
  int m_iFontIndex = -1;
  int m_iStyle = -1;  // style class, or 0x20 | 1..5 for a special alphabet
  // The settings' size record m_dSize was read as (a size equal to one of
  // them), written as that record while the size is still `points`.
  struct SizeRecord {
    int index = -1;
    double points = -1;
  } m_SizeRecord;
};

// The special alphabets of m_iStyle.
inline constexpr int kMlDoubleStruck = 33, kMlScript = 34, kMlFraktur = 35, kMlSansSerif = 36, kMlMonospace = 37;
