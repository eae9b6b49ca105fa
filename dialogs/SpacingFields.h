// The preference dialog's spacing fields: which slot of the spacing table
// each field edits, in which group (the sub-panel of 'EQSP' the picker
// chooses), which illustration it shows and the limits it gets. A field's
// unit pop-up has the field's message + 1000. Pane ids repeat across groups
// (the unit pop-ups of 1160 and 1161 have the numbers of two gap check
// boxes), so a group's panes are looked up in its own sub-panel.
#pragma once

#include <array>
#include <iterator>

#include "model/EqTables.h"
#include "platform/base/MacTypes.h"

namespace spacing {

// A limit the field keeps from its layout.
inline constexpr SInt32 kNoLimit = 0x7FFFFFFF;

struct Field {
  SInt16 group;             // 1 to 17 (group 18 is the gap table)
  SInt32 message;           // the field's pane id and value message
  SInt16 slot;              // 0 to 145
  SInt16 illustration;      // picture index in the illustration pane
  bool negatives;           // accepts negative numbers (minimum -100 unless given)
  SInt32 minimum, maximum;  // in the field's range units (hundredths of a pica)
  bool shut;                // shown disabled, with its pop-up

  constexpr SInt32 unitPopup() const { return message + 1000; }
};

inline constexpr Field kFields[] = {
#include "dialogs/SpacingFields.inc"
};
static_assert(std::size(kFields) == 137);

inline constexpr SInt16 kGroupCount = 18;
inline constexpr SInt16 kGapGroup = 18;

// The field of a field's message, or null.
const Field* FieldOf(SInt32 message);

}  // namespace spacing

// The pairs (message, slot) by which messages find their slot, in slot
// order; a slot without a field has message 0 (slots 38, 52, 53, 54 and the
// five switches and choices).
struct MessageSlot {
  SInt32 message;
  SInt16 slot;
};
extern const std::array<MessageSlot, kSpacingTableCount> Idx_Msg_conversion_Table;

// The slot of a field's message or of its unit pop-up's (message - 1000):
// the first pair whose message is `message` or `message` - 1000; -1 for
// none. Message 0 gives slot 38, the first slot without a field.
SInt16 Get_DefineSpace_Idx_from_Msg(SInt32 message);
