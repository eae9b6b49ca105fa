// The readers of content objects, each called with the cursor just after its
// command (or single character): the node (a character run: the first of its
// chain), or null when the object cannot be read.
#pragma once

#include "model/CEq.h"
#include "model/kvf/KvfReader.h"

// Signs an integral node may draw side by side, and the last horizontal strut kind.
inline constexpr SInt32 kKvfMaxIntegralSigns = kMaxSignCount;
inline constexpr SInt32 kKvfLastMathStruct = 8;
// The farthest a node read is nudged, in 1/32 point (2048 points).
inline constexpr SInt32 kKvfMaxNudge = 65536;

CEq* eq_load_box(CKvfReader& r, EQBOX kind, EQSIZE size);
CEq* eq_load_multibox(CKvfReader& r, EQSIZE size);
CEq* eq_load_rowbox(CKvfReader& r, EQSIZE size);
CEq* eq_load_template(CKvfReader& r, EQSIZE size);
CEq* eq_load_variable(CKvfReader& r, EQSIZE size);
CEq* eq_load_largeop(CKvfReader& r, EQSIZE size);
CEq* eq_load_variable_symbol(CKvfReader& r, EQSIZE size);
CEq* eq_load_integral(CKvfReader& r, EQSIZE size);
// Inside a template body: the accent alone.
CEq* eq_load_accent(CKvfReader& r, EQSIZE size);
// Elsewhere: the accent and the braced run that carries it.
CEq* eq_load_accent_width_char(CKvfReader& r, EQSIZE size);
CEq* eq_load_char(CKvfReader& r, EQSIZE size);
CEq* eq_load_word(CKvfReader& r, EQSIZE size);
CEq* eq_load_unicode(CKvfReader& r, EQSIZE size);
CEq* eq_load_symbol(CKvfReader& r, EQSIZE size);
CEq* eq_load_space(CKvfReader& r, EQSIZE size);
CEq* eq_load_linespace(CKvfReader& r, EQSIZE size);
CEq* eq_load_vphantom(CKvfReader& r, EQSIZE size);
CEq* eq_load_hphantom(CKvfReader& r, EQSIZE size);
CEq* eq_load_mathstrut(CKvfReader& r, EQSIZE size);
CEq* eq_load_mathstrut_a(CKvfReader& r, EQSIZE size);
CEq* eq_load_mathstrut_d(CKvfReader& r, EQSIZE size);
CEq* eq_load_mathstrut_h(CKvfReader& r, EQSIZE size);
CEq* eq_load_hfill(CKvfReader& r, EQSIZE size);
CEq* eq_load_tab(CKvfReader& r, EQSIZE size);
CEq* eq_load_align(CKvfReader& r, EQSIZE size);

// The root object read: clears the import error first; a box without
// children comes back wrapped in a multibox (aligned at "=", baseline).
CEq* kvf_load_root(CKvfReader& r, EQSIZE size);
