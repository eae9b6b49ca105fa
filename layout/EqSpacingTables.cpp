// The script weights of the one-byte characters, read by automatic spacing.
#include <array>

#include "layout/CEqnLayout.h"

namespace {

using WeightRow = std::array<float, 8>;
using WeightTable = std::array<WeightRow, 256>;

constexpr WeightTable superscript_weights() {
  WeightTable t{};
  for (auto& row : t) row = {0, 0, 0.5f, 0.5f, 0, 0, 0, 0};
  t['f'] = t['j'] = {0, 0, 0.75f, 0.75f, 0, 0, 0, 0};
  t['L'] = {0, 0, 0.5f, 0.5f, 1, 1, 0.75f, 0.75f};
  return t;
}

constexpr WeightTable subscript_weights() {
  WeightTable t{};
  for (auto& row : t) row = {0, 0, 0, 0, 0, 0, 0.5f, 0.5f};
  t['F'] = t['P'] = {0, 0, 0, 0, 1, 1, 1.25f, 1.25f};
  t['f'] = t['r'] = {0, 0, 0, 0, 0.5f, 0.5f, 1, 1};
  t['T'] = {0.5f, 0.5f, 0, 0, 0.5f, 0.5f, 1, 1};
  t['V'] = {0.25f, 0.25f, 0, 0, 0.25f, 0.5f, 1, 1.25f};
  t['Y'] = {0.5f, 0.5f, 0.25f, 0.25f, 0.5f, 0.5f, 0.75f, 0.75f};
  t['L'] = t['Z'] = {};
  return t;
}

}  // namespace

const std::array<std::array<float, 8>, 256> CEqnLayout::m_SuperScriptWeightTbl = superscript_weights();
const std::array<std::array<float, 8>, 256> CEqnLayout::m_SubScriptWeightTbl = subscript_weights();

SInt32 CEqnLayout::script_weight_column(SInt16 face) {
  switch (face) {
    case 0: return 0;
    case 1:
    case 129: return 1;
    case 2: return 2;
    case 3:
    case 131: return 3;
    default: return -1;
  }
}
