// Template dispatch: a "\T" item goes to the reader of its kind.
#include "MathMLConvert/elements/MlFraction.h"
#include "MathMLConvert/kvf/KvfItems.h"
#include "MathMLConvert/kvf/KvfStructures.h"

namespace kvfitems {

namespace {

constexpr int kMatrix = 47;
constexpr int kLastTemplate = 63;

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

// A sign's own colour (its item's attribute list, kept as the node's style)
// colours the sign alone: the program draws the slots in the colour around
// the template. Each slot of no style of its own says that colour, so that
// no writer spreads the sign's colour over the content.
void KeepSlotsInColourAround(CMlBase& node) {
  // Most signs have no style of their own: asked before the node's class.
  if (!node.Attribute().m_bSet) return;
  auto* sign = dynamic_cast<CMlTemplate*>(&node);
  if (!sign) return;
  const CMlAttribute* around = sign->GetExistAttribute();
  const unsigned outerColour = around ? around->m_uiColor : 0;
  if (sign->Attribute().m_uiColor == outerColour) return;
  CMlAttribute slotStyle = sign->Attribute();
  slotStyle.m_uiColor = outerColour;
  slotStyle.m_iColorIndex = around ? around->m_iColorIndex : 0;
  slotStyle.m_iNudgeX = slotStyle.m_iNudgeY = 0;  // the sign's move is the node's
  for (int i = 0; i < sign->GetNumOfChildren(); ++i) {
    CMlBase& slot = *sign->GetChild(static_cast<unsigned long>(i));
    if (slot.m_iKind == kMlKindBox && !slot.Attribute().m_bSet) slot.SetAttribute(slotStyle);
  }
}

}  // namespace

bool ReadTemplate(CMlKvfReader& reader, const kvfscan::Item& item, int, CMlTemplate& container) {
  // The number, and whether a matrix has its five.
  const kvfscan::FirstFields<5> params(item.parameter);
  const bool math = reader.Policy().detailedErrors;
  if (params.empty()) return reader.Fail(3, math ? "ReadTemplate - Parameter size" : "ReadTemplate");
  const int number = DispatchedNumber(reader.Policy(), kvfscan::ReadInt(params[0]));
  if (number < 0 || number > kLastTemplate) return Unknown(reader);
  if (number == kMatrix && params.size() < 5) return reader.Fail(3, reader.Policy().matrixSizeWhere);
  const KvfTemplateReader read = kKvfTemplateReaders[number];
  if (!read) return Unknown(reader);
  const int before = container.GetNumOfChildren();
  if (!read(reader, number, item, container)) return false;
  if (container.GetNumOfChildren() == before + 1)
    KeepSlotsInColourAround(*container.GetChild(static_cast<unsigned long>(before)));
  return true;
}

}  // namespace kvfitems
