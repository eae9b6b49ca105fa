// The readers of integrals and big operators: the boxes, then the sign
// item that chooses the drawn sign.
#include "MathMLConvert/elements/MlIntegral.h"
#include "MathMLConvert/elements/MlSum.h"
#include "MathMLConvert/kvf/KvfTemplateReaders.h"

namespace kvftemplates {

namespace {

// Where the sign item stands: after the integrand (or operand), the lower
// limit where the template has one, and the upper limit where it has one.
std::size_t SignPosition(bool lower, bool upper) { return 1 + (lower ? 1 : 0) + (upper ? 1 : 0); }

// The first two numbers of a sign's parameters; false with fewer.
bool TwoNumbers(std::string_view parameters, int& first, int& second) {
  const std::vector<std::string_view> values = kvfscan::SplitString(parameters);
  if (values.size() < 2) return false;
  first = kvfscan::ReadInt(values[0]);
  second = kvfscan::ReadInt(values[1]);
  return true;
}

// The integrand or operand, then the limits the template has.
bool ReadLimitBoxes(CMlKvfReader& reader, std::span<const kvfscan::Item> items, CMlBox& main, CMlBox* lower,
                    CMlBox* upper) {
  if (!reader.ReadItem(items[0], main)) return false;
  if (lower && !reader.ReadItem(items[1], *lower)) return false;
  return !upper || reader.ReadItem(items[2], *upper);
}

}  // namespace

// Body: the integrand, the limits, and the sign: "\I(kind,count)" for an
// integral object or "\V(variable,value)" for a stretchy one.
bool ReadIntegral(CMlKvfReader& reader, int number, const kvfscan::Item& item, CMlTemplate& parent) {
  const bool lower = number != kMlIntegral;
  const bool upper = number == kMlIntegralSubSuper || number == kMlIntegralUnderOver;
  const std::size_t signAt = SignPosition(lower, upper);
  std::span<const kvfscan::Item> items;
  if (!SplitBody(reader, item, signAt + 1, "ReadIntegral", items)) return false;
  const kvfscan::Item& sign = items[signAt];
  int first, second;
  const bool integralSign = sign.kind == kvfscan::Kind::kIntegral;
  if ((!integralSign && sign.kind != kvfscan::Kind::kVariable) || !TwoNumbers(sign.parameter, first, second))
    return reader.Fail(3, "ReadIntegral");
  auto* node = parent.AddChild(std::make_unique<CMlIntegral>(number, integralSign, first, second));
  ReadNodeAttribute(reader, item, items.back(), parent, *node);
  return ReadLimitBoxes(reader, items, *node->GetIntegrandBox(), lower ? node->GetLowerBox() : nullptr,
                        upper ? node->GetUpperBox() : nullptr);
}

// Body: the operand, the limits, and the operator "\L(symbol,1)".
bool ReadSum(CMlKvfReader& reader, int number, const kvfscan::Item& item, CMlTemplate& parent) {
  const bool lower = number != kMlOperator;
  const bool upper = number == kMlOperatorSubSuper || number == kMlOperatorUnderOver;
  const std::size_t signAt = SignPosition(lower, upper);
  std::span<const kvfscan::Item> items;
  if (!SplitBody(reader, item, signAt + 1, "ReadSum", items)) return false;
  const kvfscan::Item& sign = items[signAt];
  int symbol, unused;
  if (sign.kind != kvfscan::Kind::kLargeOperator || !TwoNumbers(sign.parameter, symbol, unused))
    return reader.Fail(3, "ReadSum");
  auto* node = parent.AddChild(std::make_unique<CMlSum>(number, symbol));
  ReadNodeAttribute(reader, item, items.back(), parent, *node);
  return ReadLimitBoxes(reader, items, *node->GetOperandBox(), lower ? node->GetLowerBox() : nullptr,
                        upper ? node->GetUpperBox() : nullptr);
}

}  // namespace kvftemplates
