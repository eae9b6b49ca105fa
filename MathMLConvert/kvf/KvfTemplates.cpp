// Template dispatch: a "\T" item goes to the reader of its kind.
#include "MathMLConvert/elements/MlFraction.h"
#include "MathMLConvert/elements/MlRoot.h"
#include "MathMLConvert/kvf/KvfItems.h"
#include "MathMLConvert/kvf/KvfStructures.h"

namespace kvfitems {

namespace {

constexpr int kMatrix = 47;
constexpr int kCentreArrow = 63;

// The number the policy dispatches: the text writers read the right-hand
// twin of a long division as its left-hand kind. The right-to-left roots
// stay themselves: each writer knows them and names what its format loses.
int DispatchedNumber(const KvfReaderPolicy& policy, int number) {
  return policy.foldsRightHandTemplates && number == kMlAngleDivision ? kMlReverseDivision : number;
}

bool Unknown(CMlKvfReader& reader) {
  reader.Warn("The KVF command is not supported. Ignored.", "ReadTemplate - Unknown Template");
  return true;
}

}  // namespace

bool ReadTemplate(CMlKvfReader& reader, const kvfscan::Item& item, int, CMlTemplate& container) {
  // The number, and whether a matrix has its five.
  const kvfscan::FirstFields<5> params(item.parameter);
  const bool math = reader.Policy().detailedErrors;
  if (params.empty()) return reader.Fail(3, math ? "ReadTemplate - Parameter size" : "ReadTemplate");
  const int number = DispatchedNumber(reader.Policy(), kvfscan::ReadInt(params[0]));
  const int last = reader.Policy().foldsRightHandTemplates ? kMlRightToLeftRootOf : kCentreArrow;
  if (number < 0 || number > last) return Unknown(reader);
  if (number == kCentreArrow) {
    reader.Warn("The center arrow is not converted", "ReadTemplate");
    return true;
  }
  if (number == kMatrix && params.size() < 5) return reader.Fail(3, reader.Policy().matrixSizeWhere);
  const KvfTemplateReader read = kKvfTemplateReaders[number];
  if (!read) return Unknown(reader);
  return read(reader, number, item, container);
}

}  // namespace kvfitems
