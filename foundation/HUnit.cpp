/*
 * Converts lengths by way of points: to_point multiplies by the unit's size, and convert_unit
 * divides the result by the target's. Per cent alone depends on the base.
 */
#include "foundation/HUnit.h"

#include <cstring>

namespace {

constexpr double kPointsPerQ = 0.708661;
constexpr double kPointsPerMillimetre = 2.83465;
constexpr float kPointsPerInch = 72;
constexpr float kDefaultBase = 12;

}  // namespace

float HUnit::to_point(float base) const {
  switch (m_unit) {
    case kPercent: return m_value * base / 100;
    case kPoint: return m_value;
    case kQ: return float(m_value * kPointsPerQ);
    case kMillimetre: return float(m_value * kPointsPerMillimetre);
    case kInch: return m_value * kPointsPerInch;
    case kPica: return m_value * kPointsPerPica;
    default: return 0;
  }
}

void HUnit::convert_unit(char unit, float base) {
  // Per cent to per cent also ends here, so a new base does not rescale the value.
  if (unit == m_unit) return;
  // Replaced before to_point, so both directions use the same base: 150 per cent with base 0
  // becomes 18 pt.
  if (base <= 0) base = kDefaultBase;
  const float points = to_point(base);
  switch (unit) {
    case kPercent: m_value = points / base * 100; break;
    case kPoint: m_value = points; break;
    case kQ: m_value = float(points / kPointsPerQ); break;
    case kMillimetre: m_value = float(points / kPointsPerMillimetre); break;
    case kInch: m_value = points / kPointsPerInch; break;
    case kPica: m_value = points / kPointsPerPica; break;
    default:
      m_value = points;
      unit = kPoint;
      break;
  }
  m_unit = unit;
}

void HUnit::get_unit_string(char* out) const {
  static constexpr const char* kNames[] = {" ", "%", "pt", "q", "mm", "in", "pc"};
  if (out == nullptr) return;
  const bool known = m_unit >= kPercent && m_unit <= kPica;
  std::strcpy(out, kNames[known ? m_unit : 0]);
}

void HRect::get_qd_rect(Rect& r) const {
  // Coordinates outside 16 bits wrap and are not clamped: 70000 becomes 4464, and 40000 becomes
  // -25536.
  r.left = SInt16(UInt16(left));
  r.top = SInt16(UInt16(top));
  r.right = SInt16(UInt16(right));
  r.bottom = SInt16(UInt16(bottom));
}
