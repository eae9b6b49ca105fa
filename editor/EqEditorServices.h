// What the editor asks of the libraries built on top of it. Each library
// installs its own entries at start-up (the view its pictures, the
// conversion engine's owner its text formats, the tool windows, the
// application); an entry left null makes that feature unavailable, and the
// editor does without it: it copies no picture, converts no text, shows no
// counts.
#pragma once

#include "foundation/HString.h"
#include "platform/picture/Pictures.h"

class CEqEdit;

struct EqEditorServices {
  // ---- Clipboard pictures (the view) ----
  // The picture of edit's whole equation at the copy rate and resolution,
  // its equation comment carrying text (or edit's KVF text without one);
  // null on failure. The caller owns it.
  PicHandle (*make_picture)(CEqEdit& edit, HString* text) = nullptr;
  // ---- Text formats (the conversion engine and the TeX dialect) ----
  // The KVF text of an equation written in a text format (Copy as ...);
  // false when it cannot be.
  bool (*write_text)(const HString& kvf, SInt32 format, HString& out) = nullptr;
  // Pasted text recognised and read into KVF text; false when it is none of
  // the formats read.
  bool (*read_text)(const HString& text, HString& kvf) = nullptr;
  // ---- Tool windows and the application ----
  // The undo and redo counts, shown on the main toolbar.
  void (*show_undo_counts)(SInt32 undo, SInt32 redo) = nullptr;
  // The front document changed (its window is marked modified).
  void (*document_changed)() = nullptr;
};

// The services in force; a library installs an entry by assigning it.
EqEditorServices& eq_editor_services();
