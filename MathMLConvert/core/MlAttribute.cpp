#include "MathMLConvert/core/MlAttribute.h"

#include <atomic>

namespace {

// Each scope's eras are a range of their own, so that an answer kept in
// one scope never passes for one of another, on any thread.
constexpr uint64_t kErasAScope = uint64_t(1) << 32;
std::atomic<uint64_t> g_nextScopeEras{kErasAScope};

}  // namespace

MlStyleEra::MlStyleEra() : m_bOwner(t_era == 0) {
  if (m_bOwner) t_era = g_nextScopeEras.fetch_add(kErasAScope, std::memory_order_relaxed);
}

MlStyleEra::~MlStyleEra() {
  if (m_bOwner) t_era = 0;
}

bool CMlAttribute::IsEqualSizeFaceColor(const CMlAttribute& other) const {
  return m_uiColor == other.m_uiColor && (m_dSize == other.m_dSize || m_dSize == -1) &&
         (m_iFace == other.m_iFace || m_iFace == -1) && m_iStyle != 33 && m_iStyle != 34 && m_iStyle != 35;
}

bool CMlAttribute::operator==(const CMlAttribute& other) const {
  if (m_iStyle != other.m_iStyle || m_uiColor != other.m_uiColor || m_iColorIndex != other.m_iColorIndex ||
      m_strSizeUnit != other.m_strSizeUnit || m_dSize != other.m_dSize)
    return false;
  if ((m_iFace == other.m_iFace || m_iFace == -1 || other.m_iFace == -1) && m_strFontName == other.m_strFontName &&
      m_iFontIndex == other.m_iFontIndex)
    return true;
  return m_iFace == 4 && other.m_iFace == 0 && m_strFontName + " Italic" == other.m_strFontName &&
         m_iFontIndex == other.m_iFontIndex;
}

double CMlAttribute::GetUnitRatio(const std::string& unit) {
  struct Row {
    const char* unit;
    double ratio;
  };
  // The absolute units follow from the point: 72.27 to the inch, 12 to the
  // pica, 2.54 cm to the inch.
  static const Row kRows[] = {{"em", 220},    {"ex", 140},    {"pt", 50},  {"in", 3613.5},
                              {"mm", 142.26}, {"cm", 1422.6}, {"pc", 600}};
  for (const Row& r : kRows)
    if (unit == r.unit) return r.ratio;
  return 1.0;
}
