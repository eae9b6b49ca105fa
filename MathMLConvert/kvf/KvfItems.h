// The readers of the content items, for the content reader's command table.
// Each reads one item into nodes appended to the container; false with the
// error recorded. strut is the strut kind in force before the item.
#pragma once

#include "MathMLConvert/kvf/KvfReader.h"

namespace kvfitems {

bool ReadCharacter(CMlKvfReader& reader, const kvfscan::Item& item, int strut, CMlTemplate& container);
bool ReadWord(CMlKvfReader& reader, const kvfscan::Item& item, int strut, CMlTemplate& container);
bool ReadSymbol(CMlKvfReader& reader, const kvfscan::Item& item, int strut, CMlTemplate& container);
bool ReadUnicode(CMlKvfReader& reader, const kvfscan::Item& item, int strut, CMlTemplate& container);
bool ReadSpace(CMlKvfReader& reader, const kvfscan::Item& item, int strut, CMlTemplate& container);
// A box's line spacing; a horizontal fill.
bool ReadLineSpacing(CMlKvfReader& reader, const kvfscan::Item& item, int strut, CMlTemplate& container);
bool ReadFill(CMlKvfReader& reader, const kvfscan::Item& item, int strut, CMlTemplate& container);

bool ReadBox(CMlKvfReader& reader, const kvfscan::Item& item, int strut, CMlTemplate& container);
bool ReadMultiBox(CMlKvfReader& reader, const kvfscan::Item& item, int strut, CMlTemplate& container);
bool ReadAccent(CMlKvfReader& reader, const kvfscan::Item& item, int strut, CMlTemplate& container);
bool ReadTemplate(CMlKvfReader& reader, const kvfscan::Item& item, int strut, CMlTemplate& container);

// Skips an item the engine does not convert: the warning, and with warning
// comments on a comment node in its place.
void SkipUnsupported(CMlKvfReader& reader, std::string_view name, CMlTemplate& container);
// Records, once each, what a template's attribute list says that no writer
// carries: its own colour (kept by the document, drawn nowhere), and its
// nudges where the policy reads none.
void NoteAttributesNotWritten(CMlKvfReader& reader, const kvfscan::Item& item);

}  // namespace kvfitems
