// The conversion engine's entries of the editor's seam: the text formats of
// Copy as ... and the readers of pasted text that are built.
#pragma once

void eq_use_text_formats();
