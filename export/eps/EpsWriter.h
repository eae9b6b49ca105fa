// The equation of a document as Encapsulated PostScript: header comments
// with the bounding box and the equation's own KVF text packed into a
// comment block (so the file opens again as an equation), the procedure
// prolog, the document's background, the body drawn from the screen's own
// marks, and the trailer. Lines end in a carriage return; the block ends in
// one NUL that is not part of the text.
//
// The equation is laid out at the export rate, 3200 % (32 layout units a
// point), or, when the equation with its margins would pass the drawing
// layer's 16-bit range at that rate, at the largest multiple of 100 % at
// which it fits. The document's rate, layout and display switches are
// restored on every path, an exception included.
#pragma once

#include <functional>
#include <string>

#include "foundation/HUnit.h"
#include "platform/memory/MacMemory.h"

class CEqEdit;
class CEqn;
class DisplayList;

// The EPS colour mode: 2 colour; any other value (at start -1) gray.
int ExportEpsf_getEPSMode();
void ExportEpsf_setEPSMode(int mode);
// Set while an EPS is made to become PDF: the picture is then scaled by the
// copy rate.
bool eps_call_from_pdf();

// Sets the colour mode and the PDF flag for one scope and puts both back.
class StEpsMode {
 public:
  StEpsMode(int mode, bool forPdf);
  ~StEpsMode();
  StEpsMode(const StEpsMode&) = delete;
  StEpsMode& operator=(const StEpsMode&) = delete;

 private:
  int m_mode;
  bool m_forPdf;
};

struct EpsDate {
  int day = 1, month = 1, year = 1970;
};

// What the writer asks of higher layers; a null entry is "not available".
// The style set's name comes from KVF's environment, as the KVF text's does.
struct EpsServices {
  // Today's date; null: the system clock (UTC).
  EpsDate (*today)() = nullptr;
  // The rate the equation is laid out at, when not 3200 % (tests compare
  // the file with the screen at a rate of their own); it still falls to
  // the largest at which the equation fits the drawing range.
  SInt16 rate = 0;
};
EpsServices& eps_services();

// The EPS text in a new block owned by the caller; null without a document
// or an equation. title is the exported document's name (none: no title
// line). Running out of memory raises MemoryFullError.
Handle ExportEpsf(CEqEdit* document, const char* title = nullptr);

// The equation as the exports picture it: laid out at the export rate (as
// above, eps_services().rate included) and its marks caught from the
// screen's pass, all in layout units unless said otherwise.
struct EpsPicture {
  CEqEdit& doc;
  const DisplayList& list;
  double units;               // layout units a point
  HRect bounds, frame, all;   // the root's bounds, the frame, and their union
  HRect port;                 // the recorded area: all grown by the margins and slack
  double lm, tm, rm, bm;      // the document's margins, points
};
// Lays the document out for an export, records it and hands the picture to
// draw; the document's rate, layout and display switches come back on every
// path, an exception included. Nothing is called without an equation.
void eps_picture(CEqEdit& doc, const std::function<void(const EpsPicture&)>& draw);

// ---- Steps, for their tests ----

// The export rate for an equation whose extent with margins is `units`
// layout units at 3200 %: 3200 when it fits the drawing layer's range,
// else the largest multiple of 100 at which it does (at least 100).
int eps_export_rate(double unitsAt3200);
// The document's whole KVF text compressed and packed as plain 6-bit text;
// empty when it cannot be compressed.
std::string eps_packed_kvf(CEqn& doc);
// The KVF comment block of the packed text: "%%KVFDataBegin", lines of
// "%% " and at most 100 characters, "%%KVFDataEnd".
std::string eps_kvf_block(const std::string& packed);
