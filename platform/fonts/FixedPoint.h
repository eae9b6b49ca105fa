// 16.16 fixed-point arithmetic beyond the conversions of QuickDrawText.h
// (Long2Fix, Fix2Long): a ratio of two integers and a product.
#pragma once

#include "platform/fonts/QuickDrawText.h"

// numer / denom as 16.16, truncated; a zero denominator gives the largest
// number of numer's sign.
inline constexpr Fixed FixRatio(SInt16 numer, SInt16 denom) {
  if (denom == 0) return numer < 0 ? Fixed(0x80000000) : Fixed(0x7FFFFFFF);
  return Fixed((SInt64(numer) << 16) / denom);
}

// a * b, rounded to the nearest 1/65536 and held inside the 16.16 range.
inline constexpr Fixed FixMul(Fixed a, Fixed b) {
  const SInt64 product = (SInt64(a) * b + 0x8000) >> 16;
  if (product > 0x7FFFFFFF) return Fixed(0x7FFFFFFF);
  if (product < -SInt64(0x80000000)) return Fixed(0x80000000);
  return Fixed(product);
}
