// The numbers of the size menus' item texts, read and written as in the
// "C" locale whatever the user's: "12", "10.5pt", "1p6" (one pica six
// points), the relative steps "+1" and "-0.5", and the "other size" text of
// the toolbar's size pop-up.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sizetext {

// The size an item names in the menu's unit: its leading digits and points;
// a "p" or "P" followed by a digit splits picas from points (picas plus
// points / 12). Nothing when the text starts with no number.
std::optional<float> item_size(std::string_view text);
// The signed step of a relative size item ("+1", "-0.1").
std::optional<float> item_step(std::string_view text);
// A size in a unit as the size pop-up's "other size" item shows it: a blank
// for 0, "1p6" for whole picas and points, a whole number with the unit's
// name, else three significant digits with it.
std::string other_size(float value, char unit);

}  // namespace sizetext
