// Lengths with their unit, and rectangles and points of 32-bit coordinates.
#pragma once

#include "platform/base/MacTypes.h"

// A length in one of six units. Per cent is relative to a base size in points
// that the caller supplies.
class HUnit {
 public:
  enum : char { kPercent = 1, kPoint = 2, kQ = 3, kMillimetre = 4, kInch = 5, kPica = 6 };
  static constexpr float kPointsPerPica = 12;

  HUnit() = default;
  HUnit(char unit, float value) : m_unit(unit), m_value(value) {}

  char unit() const { return m_unit; }
  float value() const { return m_value; }

  // The length in points; 0 for an unknown unit.
  float to_point(float base) const;
  // Re-expresses the length in another unit; a base of 0 or less means 12 pt.
  // An unknown target unit keeps the length in points.
  void convert_unit(char unit, float base);
  // "%", "pt", "q", "mm", "in" or "pc"; one space for an unknown unit.
  // out must hold three bytes.
  void get_unit_string(char* out) const;

  friend bool operator==(const HUnit&, const HUnit&) = default;

 private:
  char m_unit = kPoint;
  float m_value = 0;
};

struct HRect {
  SInt32 left = 0;
  SInt32 top = 0;
  SInt32 right = 0;
  SInt32 bottom = 0;

  // The platform rectangle of the low 16 bits of each coordinate.
  void get_qd_rect(Rect& r) const;
  friend bool operator==(const HRect&, const HRect&) = default;
};

struct HPoint {
  SInt32 h = 0;
  SInt32 v = 0;
  friend bool operator==(const HPoint&, const HPoint&) = default;
};
