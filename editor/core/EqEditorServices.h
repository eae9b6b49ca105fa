// What the editor asks of the libraries built on top of it. Each library
// installs its own entries at start-up (the view its pictures, the
// conversion engine's owner its text formats, picture export its images,
// the TeX dialect its text, the application its documents and files, the
// tool windows their panels, the dialogs theirs); an entry left null makes
// that feature unavailable and the editor does without it: a clipboard
// flavour is left out, a paste route is skipped, a command returns false.
#pragma once

#include <string>
#include <string_view>

#include "foundation/HString.h"
#include "foundation/HUnit.h"
#include "platform/base/MacTypes.h"
#include "platform/draw/Quickdraw.h"
#include "platform/picture/Pictures.h"
#include "platform/scrap/DragItems.h"

class CEq;
class CEqEdit;
struct EventRecord;
// The record of an equation drag (view/EqDragAndDrop.h).
struct KVFlavorData;

// The text forms of an equation that Copy as ... writes.
enum class EqTextFormat : SInt32 {
  kMathML = 0,
  kLatex,
  kAsciiMath,
  kWolframAlpha,
  kSpeech,
  kTexDialect,
};

// What a text format's writer is given besides the KVF text.
struct EqTextRequest {
  EqTextFormat format = EqTextFormat::kMathML;
  // LaTeX: 0 LaTeX, 1 AMS LaTeX, 2 MediaWiki LaTeX, 4 bare LaTeX.
  SInt32 mode = 0;
  std::string comment;   // the header comment (MathML, LaTeX)
  std::string kvf_data;  // the packed KVF text (MathML annotation, LaTeX comment)
  std::string tex_text;  // the TeX annotation (MathML)
};

// A conversion's text, its warnings, or the reason it failed: the reader's
// message, what it found wrong with the text (never a routine's name), and
// the two as one sentence.
struct EqTextReply {
  std::string text;
  std::string warnings;
  std::string message;
  std::string detail;
  std::string explained;
};

// Which fence height dialog a fence dialog opens: side fences and fences
// above or below each have their own layout and height step.
struct EqFenceHeightDialog {
  SInt16 layout = 0;
  SInt32 step_entry = 0;  // an entry of the document's spacing table
};

struct EqEditorServices {
  // ---- Pictures (the view) ----
  // The picture of edit's whole equation at the copy rate and resolution,
  // its equation comment carrying text (or edit's KVF text without one);
  // null on failure. The caller owns it.
  PicHandle (*make_picture)(CEqEdit& edit, HString* text) = nullptr;

  // ---- Text formats (the conversion engine, the TeX dialect) ----
  // The KVF text of an equation written in a text format, with the options
  // of the import/export settings; false when it cannot be, with the
  // engine's message and detail in the reply.
  bool (*write_text)(const std::string& kvf, const EqTextRequest& request, EqTextReply& reply) = nullptr;
  // Readers of pasted and dropped text; each gives KVF text, or false (with
  // the engine's message and detail, where it has them). A text read in
  // part shows what the reader left out as opening a file shows it. A null
  // reader is a format not read: Paste goes on with its next route.
  bool (*read_mathml)(const std::string& text, std::string& kvf, EqTextReply& failure) = nullptr;
  // LaTeX as every route reads it (exchange/LatexEquations.h): its first
  // equation. Without one, the reason, and whether it was a "$$" piece that
  // no reader read (pieceRefused).
  bool (*read_latex)(const std::string& text, std::string& kvf, bool& pieceRefused, EqTextReply& failure) = nullptr;
  // Whether plain text looks like LaTeX.
  bool (*is_latex_text)(const std::string& text) = nullptr;
  // AsciiMath or English spoken text, the likelier one first.
  bool (*read_linear_text)(const std::string& text, std::string& kvf) = nullptr;
  // A typed character Mac OS Roman lacks, read as a paste of it alone is;
  // false when the readers place it nowhere the model can hold it.
  bool (*read_typed_character)(UInt32 codePoint, std::string& kvf) = nullptr;
  // MathType equation data found in text or bytes.
  bool (*read_mathtype)(const std::string& bytes, std::string& kvf) = nullptr;
  // The TeX dialect text ("$$...$$", no NUL) of node's subtree, in the
  // minimum plain TeX style when asked; false when none.
  bool (*write_tex_dialect)(CEqEdit& edit, CEq* node, bool minimal, HString& out) = nullptr;

  // ---- Images (picture export) ----
  // An image of picture carrying the packed KVF text (web form); the new
  // block, or null on failure. The caller owns it.
  Handle (*make_png)(PicHandle picture, const HString& packedKvf) = nullptr;
  Handle (*make_jpeg)(PicHandle picture, const HString& packedKvf) = nullptr;
  // The EPS text of edit's equation from root; null on failure.
  Handle (*make_eps)(CEqEdit& edit, CEq* root) = nullptr;
  // The PDF of edit's equation made from its EPS text (the caller keeps
  // eps); null on failure.
  Handle (*make_pdf)(CEqEdit& edit, Handle eps) = nullptr;

  // ---- Readers of KVF text carried in other data (the application) ----
  // Picture data (or MathType data) turned into KVF text in place; false
  // when the block carries none.
  bool (*kvf_from_picture)(Handle block) = nullptr;
  // The packed KVF text of EPS or PDF data (binary, NULs included); false
  // when it carries none.
  bool (*kvf_from_eps_or_pdf)(std::string_view data, std::string& packed) = nullptr;

  // ---- The application and its windows ----
  // The editor of the front document; null when there is none.
  CEqEdit* (*front_document)() = nullptr;
  // The undo and redo counts, shown on the main toolbar (for the front
  // document only).
  void (*show_undo_counts)(UInt32 undo, UInt32 redo) = nullptr;
  // Refreshes the information line about the character at the caret.
  void (*refresh_current_character)(CEqEdit& edit) = nullptr;
  // The main toolbar's line spacing control shows value; every toolbar
  // shows the front document's tables again.
  void (*show_line_spacing)(const HUnit& value) = nullptr;
  void (*refresh_toolbars)() = nullptr;
  // The front document window obeys a command (the zoom commands that
  // Shift with Page Up and Page Down send).
  void (*obey_front_window_command)(SInt32 command) = nullptr;
  // Opens a dropped file as a document; false when it cannot.
  bool (*open_dropped_file)(const char* path) = nullptr;
  // Runs the drag of editor's selection from a mouse-down; the drag takes
  // the record's blocks over (it frees them). False when no drag could be made.
  bool (*run_drag)(const EventRecord& mouseDown, KVFlavorData& record, CEqEdit& editor) = nullptr;

  // ---- Tool windows and dialogs ----
  // A palette button dropped on an equation: the item of row of the
  // template palette's (or else the symbol palette's) panel acts on the
  // front document, as a click on it does.
  void (*run_palette_item)(bool templatePalette, SInt16 row, SInt16 item) = nullptr;
  // The matrix dialog: a new matrix template, starting from rows and
  // columns; null when cancelled or on failure.
  CEq* (*run_matrix_dialog)(CEqEdit& edit, SInt32 rows, SInt32 columns) = nullptr;
  // The preferences dialog, opened on tab.
  void (*open_preferences)(SInt32 tab) = nullptr;
  // The fence height dialog for fence (null: none at the caret) from its
  // layout, its steps counted in the document's spacing entry step_entry:
  // the chosen height offset in height; false when cancelled.
  bool (*run_fence_height_dialog)(CEqEdit& edit, CEq* fence, const EqFenceHeightDialog& dialog,
                                  SInt16& height) = nullptr;
};

// The services in force; a library installs an entry by assigning it.
EqEditorServices& eq_editor_services();
