// What Copy puts on the clipboard: the selection's KVF text and the flavours
// the import/export options ask for, or the selection as text in another
// notation (the flavours in EqClipboard.h).
#pragma once

#include "platform/base/MacTypes.h"
#include "platform/memory/MacMemory.h"

class CEqEdit;

// Whether the selection may be copied: something is selected, it is no
// part of a template or character run, and it is no empty box.
bool ed_can_copy_selection(const CEqEdit& edit);
// The selection on the clipboard: 'KVFM' and the flavours the options
// ask for. False, the clipboard untouched, for a selection that cannot be
// copied; false after a failed flavour (what was put stays).
bool ed_copy(CEqEdit& edit);
// The selection's KVF text alone, as 'KVFM'.
bool ed_not_make_picture_copy(CEqEdit& edit);
// The selection as text in another notation: with out null, on the
// clipboard as 'KVFM' and 'TEXT'; with a block, into it (the clipboard
// untouched). LaTeX mode 0 LaTeX, 1 AMS, 2 MediaWiki, 8 bare between
// "[math]" tags.
bool ed_copyAsMathML(CEqEdit& edit, Handle out);
bool ed_copyAsLaTeX(CEqEdit& edit, int mode, Handle out);
bool ed_copyAsTeX(CEqEdit& edit, bool minimal, Handle out);
bool ed_copyAsAsciiMath(CEqEdit& edit, Handle out);
bool ed_copyAsSpeechText(CEqEdit& edit, Handle out);
bool ed_copyAsWolframAlpha(CEqEdit& edit, Handle out);
// The copy-as routine of a kind of "Kind of Text format in Clipboard"
// (edclip::TextKind 1 to 8); false for other kinds.
bool ed_copy_text_kind(CEqEdit& edit, SInt16 kind, Handle out);
