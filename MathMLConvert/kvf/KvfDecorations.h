// The readers of the decorated contents: accent objects in content, the
// accent templates 48 to 50, the wide accent (53), the negate template (56)
// and the framed box (57).
#pragma once

#include "MathMLConvert/kvf/KvfReader.h"

namespace kvfdecorations {

// "\A(position,kind){content}": an accent, or for position 4 a strike.
bool ReadAccent(CMlKvfReader& reader, const kvfscan::Item& item, CMlTemplate& container);

// "\T(n){\B{...}\A(position,kind)}", and the three below: the box, then
// the sign item with the numbers of the node.
bool ReadAccentTemplate(CMlKvfReader& reader, int number, const kvfscan::Item& item, CMlTemplate& parent);
// "\T(53){\B{...}\VS(symbol)}"
bool ReadWide(CMlKvfReader& reader, int number, const kvfscan::Item& item, CMlTemplate& parent);
// "\T(56){\B{...}\V(variable)}"
bool ReadNegate(CMlKvfReader& reader, int number, const kvfscan::Item& item, CMlTemplate& parent);
// "\T(57){\B{...}\V(38,frame)}"
bool ReadTempBox(CMlKvfReader& reader, int number, const kvfscan::Item& item, CMlTemplate& parent);

}  // namespace kvfdecorations
