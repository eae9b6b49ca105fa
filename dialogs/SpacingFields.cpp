/*
 * Turns the field list into a table indexed by slot, then finds the slot or the field that belongs
 * to a message.
 */
#include "dialogs/SpacingFields.h"

#include <algorithm>

namespace {

constexpr std::array<MessageSlot, kSpacingTableCount> MessagesBySlot() {
  std::array<MessageSlot, kSpacingTableCount> table{};
  for (SInt16 slot = 0; slot < kSpacingTableCount; ++slot) table[size_t(slot)] = {0, slot};
  for (const spacing::Field& field : spacing::kFields) table[size_t(field.slot)].message = field.message;
  return table;
}

}  // namespace

const std::array<MessageSlot, kSpacingTableCount> Idx_Msg_conversion_Table = MessagesBySlot();

SInt16 Get_DefineSpace_Idx_from_Msg(SInt32 message) {
  const auto* pair = std::ranges::find_if(Idx_Msg_conversion_Table, [message](const MessageSlot& p) {
    // The second test serves the unit pop-ups: 2160 less 1000 finds the field 1160.
    return p.message == message || p.message == message - 1000;
  });
  return pair != Idx_Msg_conversion_Table.end() ? pair->slot : -1;
}

// Unit pop-up numbers are not converted here; the result points into the constant list.
const spacing::Field* spacing::FieldOf(SInt32 message) {
  const auto* field = std::ranges::find(kFields, message, &Field::message);
  return field != std::end(kFields) ? field : nullptr;
}
