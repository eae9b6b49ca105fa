// The settings of one running conversion: the content of a KVF "\SETTING"
// block, the default tables the import readers load, and the LaTeX size
// commands of the document base size.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "MathMLConvert/core/MlParam.h"

struct stssname {
  char name[256];
};
struct ststyle {
  int index;
  char fontName[256];
  int face;
};
// The face a style draws in, as an item's attribute keeps it (2 bold, 4
// italic): its face field (1 bold, 2 italic) and its font's name, whose
// "Bold" or "Italic" suffix says the same.
int MlFaceOfStyle(const ststyle& style);
struct stsize {
  int index;
  int unit;  // 1 "%", 2 "pt", 3 "q", 4 "mm", 5 "inch", 6 "pc"
  double value;
};
struct stspacing {
  int values[3];
};
struct stgap {
  int index;
  int values[11];
};
struct stroot {
  double values[5];
};
struct stkvfonts {
  int index;
  char fontName[128];
};
struct stfontname {
  int index;
  char fontName[128];
};
struct starrow {
  int values[14];
};
struct stcolor {
  int index;
  char name[256];
  double red, green, blue, alpha;  // 0..1 on Windows, 0..65535 on the Mac
};
struct stbkcolor {
  int value;
};
struct stsum {
  int value;
};
struct stint {
  int value;
};
struct stshowbase {
  int value;
};

// Records of a growing list found by their key, and the lowest index from
// a start that no record holds, each in logarithmic time: a reader that adds
// thousands of colours or font names stays linear. It indexes what the list
// gained since it last looked, so records appended directly are found too.
template <class Key>
class MlRecordLookup {
 public:
  explicit MlRecordLookup(int firstFree) : m_firstFree(firstFree), m_nextFree(firstFree) {}

  template <class Record, class KeyOf>
  void CatchUp(const std::vector<Record>& list, KeyOf keyOf) {
    if (list.size() < m_indexed) *this = MlRecordLookup(m_firstFree);
    for (; m_indexed < list.size(); ++m_indexed) {
      m_byKey.emplace(keyOf(list[m_indexed]), list[m_indexed].index);  // the first record of a key wins
      m_used.insert(list[m_indexed].index);
    }
  }
  // -1 when no record has the key.
  int Find(const Key& key) const {
    const auto it = m_byKey.find(key);
    return it == m_byKey.end() ? -1 : it->second;
  }
  int NextFree() {
    while (m_used.count(m_nextFree) != 0) ++m_nextFree;
    return m_nextFree;
  }

 private:
  int m_firstFree, m_nextFree;
  size_t m_indexed = 0;
  std::map<Key, int> m_byKey;
  std::unordered_set<int> m_used;
};

class CMlPreference {
 public:
  CMlPreference() = default;
  virtual ~CMlPreference();
  CMlPreference& operator=(const CMlPreference&) = delete;
  // Copies are made on purpose only: a conversion changes its own settings.
  std::unique_ptr<CMlPreference> Clone() const { return std::unique_ptr<CMlPreference>(new CMlPreference(*this)); }

  // Appends the defaults of the platform (0 Windows, else Mac) and version.
  void LoadPreference(short platform, int version);
  // The tables a text left out entirely (styles, sizes, gaps, the root, the
  // arrows, the sum, integral, base and background switches) taken from those
  // defaults: the program's reader keeps its own for them, so a text need not
  // carry what it does not change (the engine's own imports carry none).
  void TakeDefaultsForMissing(short platform, int version);

  // Each appends a copy; an earlier record with the same index stays first.
  void SetStyle(ststyle record) { m_vStyle.push_back(record); }
  void SetFontSize(stsize record) { m_vSize.push_back(record); }
  void SetSpacing(stspacing record) { m_vSpacing.push_back(record); }
  void SetKVFonts(stkvfonts record) { m_vKVFonts.push_back(record); }
  void SetFontName(stfontname record) { m_vFontName.push_back(record); }
  void SetColor(stcolor record) { m_vColor.push_back(record); }

  // The style record of line `index` of the settings.
  bool GetStyle(int index, ststyle& out) const;
  // The style an item names by its number (0 to 32). The lines list styles
  // in the order files keep them: style 10 is line 30, 11-20 are lines
  // 10-19, 21 is line 31 and 22-31 are lines 20-29. Texts older than 3.9
  // have no lines 30 to 32 (the operator styles), which are then the first
  // style of their group of ten.
  bool GetNumberedStyle(int number, ststyle& out) const;
  // The same record in place, not copied (a record holds a 256-byte font
  // name); null when there is none.
  const ststyle* NumberedStyle(int number) const;
  // Every numbered style's record, by number, as NumberedStyle gives it.
  static constexpr int kNumberedStyles = 33;
  std::array<const ststyle*, kNumberedStyles> NumberedStyles() const;
  bool GetFontSize(int index, stsize& out) const;
  // False when there is no such record (CMlContext::FontSize records the
  // error), and with unit "pt" for an unknown unit code.
  bool GetFontSize(int index, double& value, std::string& unit) const;
  // Points per unit of a size record's unit code 2 to 6 ("pt", "q", "mm",
  // "inch", "pc"); 0 for unit 1 (a percentage) and codes there are not.
  static double PointsPerSizeUnit(int unit);
  // The size record `index` in points; a percentage is of the full size
  // (size 0), not of the size around the item. False without the record or
  // for a unit there is no measure of.
  bool PointsOfSize(int index, double& points) const;
  // The first of the size records 1 to 10 whose points are `points`; -1 for
  // none.
  int SizeIndexOfPoints(double points) const;
  // The record's colour as 0xRRGGBB, or the platform's default (black).
  bool GetColor(int index, unsigned& packed, short platform) const;
  // Whether the settings hold the colour record.
  bool HasColor(int index) const;
  // The index of the colour, appending "Color N" from 128 up when asked.
  int GetColorIndex(unsigned packed, bool add, short platform);
  // The index of the font name, appending it from 0 up when asked. Names
  // are held to 127 bytes, the record's field.
  int GetFontNameIndex(const std::string& name, bool add);
  // The name of font number index (the first record of the number); false
  // when the settings have none.
  bool GetFontName(int index, std::string& name) const;
  void ChangeTextStyleFontName(short platform, int version);
  std::string GenerateKvf(const st_import_param& params) const;

  // LaTeX size commands.
  void InitLatexFontSize();
  std::string GetLatexFontSize(double size) const;
  // The point size of the command GetLatexFontSize gives.
  int GetLatexFontSizePoints(double size) const;
  std::string GetLatexFontSizeWiki(double size) const;
  // The length of the size command at position (0 when none), storing its
  // point size.
  unsigned long GetFontSizeFromLatex(std::string_view text, unsigned long position, double* size) const;

  std::vector<stssname> m_vSSName;
  std::vector<ststyle> m_vStyle;
  std::vector<stsize> m_vSize;
  std::vector<stspacing> m_vSpacing;
  std::vector<stgap> m_vGap;
  std::vector<stroot> m_vRoot;
  std::vector<stkvfonts> m_vKVFonts;
  std::vector<stfontname> m_vFontName;
  std::vector<starrow> m_vArrowLeft;
  std::vector<starrow> m_vArrowRight;
  std::vector<stcolor> m_vColor;
  std::vector<stbkcolor> m_vBkColor;
  std::vector<stsum> m_vSum;
  std::vector<stint> m_vInt;
  std::vector<stshowbase> m_vShowBase;
  // 10, 11 or 12; LaTeX's own default until InitLatexFontSize sets it.
  int m_iLatexBaseSize = 10;

 private:
  CMlPreference(const CMlPreference&) = default;

  MlRecordLookup<std::array<double, 3>> m_colorLookup{128};
  MlRecordLookup<std::string> m_fontNameLookup{0};
};

// The font for the locale name of an East Asian encoding
// ("Japanese_Japan.932", "Korean_Korea.949", "Chinese (Traditional)_Taiwan.950",
// "Chinese (Simplified)_China.936"); empty for any other, and for none.
std::string GetWinLocaleFont(const char* locale);
std::string GetMacLocaleFont(const char* locale);

extern const char* const astrLatexFontSize[10];
extern const int aiLatexFontSizePoint[3][10];
