// The TeX dialect's entries of the editor's seam: Copy, its TeX annotation
// and drags take the minimum-plain-TeX form of the selection's tree.
#pragma once

void eq_use_tex_dialect();
