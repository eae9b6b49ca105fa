// The macro list's items: an equation drawn into a picture that carries
// its KVF text and baseline as picture comments (the clip window shows it,
// a paste of the picture reads it back), and the selection added to the
// list under a name made from the front window's title.
#pragma once

#include "platform/memory/MacMemory.h"

class CEq;
class CEqEdit;
struct Picture;
using PicHandle = Picture**;

// node drawn (display switches off) into a new picture whose comments
// carry text (packed, when given and short enough) and the baseline;
// null on failure. The caller owns it.
PicHandle ed_eqn_to_pict(CEqEdit& edit, CEq* node, Handle text);
// KVF text read into a tree of its own, laid out at rate and drawn as by
// ed_eqn_to_pict (text, when given, in its comments); the document's view
// rate stays. Null when the text does not read or draw.
PicHandle ed_macro_picture(CEqEdit& edit, const char* kvf, Handle text, short rate);
// The selection's KVF text and its picture drawn at rate; false, both
// null, when there is no selection or no picture.
bool ed_make_macro(CEqEdit& edit, Handle& text, PicHandle& picture, short rate);
// Appends the selection to the macro list, named after the front
// document's window title; false, nothing added, when it cannot.
bool do_add_macro(CEqEdit& edit, short rate);
