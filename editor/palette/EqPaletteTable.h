// The palette insertion table (CEqEdit::Do): every item of the template
// palette (rows 0-17) and of the symbol palette (rows 18-35) as one entry of
// a two-level table. An entry builds its part of the equation at the caret
// with one builder and reports it in the insertion record; the insertion
// actions call it, and record the change for undo when it returns true.
//
// Pairs reach the table from the palettes, the shortcuts and the user
// toolbar, whose items come from a file outside the program: every lookup is
// bounds-checked and a pair outside the table finds no entry.
#pragma once

#include <span>

#include "model/EqKinds.h"
#include "platform/base/MacTypes.h"

class CEqEdit;
struct do_info_t;
struct SPoint32;

using PaletteEntry = bool (*)(CEqEdit* edit, do_info_t* info);

struct PaletteRow {
  const char* name;
  std::span<const PaletteEntry> items;
};

inline constexpr SInt32 kPaletteRowCount = 36;
// The symbol palette's top button r is row r + kSymbolPaletteFirstRow.
inline constexpr SInt32 kSymbolPaletteFirstRow = 18;

// The row table of row; null outside 0-35.
const PaletteRow* palette_row(SInt32 row);
// The entry of (row, item); null for a pair outside the table.
PaletteEntry palette_entry(SInt32 row, SInt32 item);
// The same, except that an item that opens a dialog inserts at once what
// its dialog offers first (the palette's pictures show that).
PaletteEntry palette_entry_with_dialog_defaults(SInt32 row, SInt32 item);

// The entries that do more than call one builder (EqPaletteEntries.cpp).
namespace eqpalette {

// An empty item: note alert with message 61; false.
bool Do_Msg_Not_Supported(CEqEdit* edit, do_info_t* info);
// Items whose entry refuses without a word (no alert, no sound).
bool Do_Nothing(CEqEdit* edit, do_info_t* info);
// The items that open a dialog first (EqDialogEntries.cpp).
bool Do_Fence_24(CEqEdit* edit, do_info_t* info);
bool Do_Bar_28(CEqEdit* edit, do_info_t* info);
bool Do_Matrix_13(CEqEdit* edit, do_info_t* info);
bool Do_Matrix_14(CEqEdit* edit, do_info_t* info);
bool Do_Matrix_15(CEqEdit* edit, do_info_t* info);
bool Do_Box_15(CEqEdit* edit, do_info_t* info);
// The frame dialog's preview of a frame's own lines (BOX_LINE_STYLE bits):
// a 49-point square from location, in the current port.
void DrawFrameLinePreview(const SPoint32& location, unsigned int lines);

// Where an accent entry puts its mark.
enum class AccentAt { kLeft, kRight, kUpper };
// An accent on the node before the caret (a selection of one node is
// reduced to it): added to a character run, or a new accent template over a
// template. Any other node beeps when loud, else refuses silently.
bool do_accent(CEqEdit* edit, do_info_t* info, AccentAt at, ACCENT kind, bool loud);
// A through accent on the character run before the caret.
bool do_negation(CEqEdit* edit, do_info_t* info, ACCENT kind);
// Row 3 item 0: every accent taken off the character run before the caret;
// an accent template before the caret goes as by one Backspace.
bool Do_Accent_1(CEqEdit* edit, do_info_t* info);
// A superscript holding "2", "3" or "-1"; the caret stands after it.
bool Do_Script_7(CEqEdit* edit, do_info_t* info);
bool Do_Script_8(CEqEdit* edit, do_info_t* info);
bool Do_Script_9(CEqEdit* edit, do_info_t* info);
// A root whose index holds "3" or "4".
bool Do_Sqrt_9(CEqEdit* edit, do_info_t* info);
bool Do_Sqrt_10(CEqEdit* edit, do_info_t* info);
// Matrices with dots in their cells.
bool Do_Matrix_10(CEqEdit* edit, do_info_t* info);
bool Do_Matrix_11(CEqEdit* edit, do_info_t* info);
bool Do_Matrix_12(CEqEdit* edit, do_info_t* info);
// A space, "-" and a space, as one insertion.
bool Do_Space_36(CEqEdit* edit, do_info_t* info);
// Opens the preferences on the spacing tab; changes nothing here: false.
bool Do_Space_42(CEqEdit* edit, do_info_t* info);
// A symbol with a through accent (the symbol rows' negated sets).
bool do_negated_symbol(CEqEdit* edit, do_info_t* info, unsigned short symbol, ACCENT stroke);
// A capital letter in one of the letter styles whose fonts come with the
// program (a missing font is named in a warning; the letter goes in).
bool Do_StyledChar(CEqEdit* edit, do_info_t* info, char letter, EQSTYLE style);

}  // namespace eqpalette
