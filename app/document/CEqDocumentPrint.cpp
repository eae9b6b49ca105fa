// Printing a document: its equation as one page, at the size of its 100 %
// picture, through the print service's dialog.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <type_traits>

#include "app/document/CEqDocument.h"
#include "editor/core/CEqEdit.h"
#include "platform/draw/QDCairo.h"
#include "platform/framework/controls/UPascalText.h"
#include "platform/framework/core/LWindow.h"
#include "platform/framework/core/UDrawingState.h"
#include "platform/framework/dialogs/LStandardAlert.h"
#include "platform/picture/Pictures.h"
#include "platform/print/Print.h"
#include "platform/resources/Resources.h"
#include "platform/text/TextEncoding.h"
#include "view/CEqView.h"

namespace {

constexpr unsigned short kNoPictureMessage = 37;  // of the view's note alerts
constexpr unsigned short kPrintRate = 100;         // the picture at its size in points
constexpr double kPrintResolution = 300;           // dots per inch
constexpr OSStatus kPrintManagerCancel = 128;      // a cancel as printing systems number it
constexpr const char* kPrintErrorFormat = "Print error format";
constexpr double kLargestWorldSide = 32767;

using WorldOwner = std::unique_ptr<std::remove_pointer_t<GWorldPtr>, decltype(&DisposeGWorld)>;

// The private data of one print job: the equation's picture, owned, and its
// frame moved to the origin.
struct PrintJobRecord {
  PicHandle picture = nullptr;
  Rect pictureRect{};
  bool drawFailed = false;  // a page could not be drawn (no memory for it)

  PrintJobRecord() = default;
  PrintJobRecord(const PrintJobRecord&) = delete;
  PrintJobRecord& operator=(const PrintJobRecord&) = delete;
  ~PrintJobRecord() {
    if (picture) KillPicture(picture);
  }
};

int MyGetDocumentNumPagesInDoc(const PrintJobRecord&) { return 1; }

void SetPICTBounds(PrintJobRecord& record) {
  QDGetPictureBounds(record.picture, &record.pictureRect);
  OffsetRect(&record.pictureRect, SInt16(-record.pictureRect.left), SInt16(-record.pictureRect.top));
}

// Plays the picture into an off-screen world at the page's resolution and
// paints that at the top left of the page (cr in device pixels).
void DrawPICTData(PrintJobRecord& record, cairo_t* cr, double scale) {
  const Rect& frame = record.pictureRect;
  const double width = std::trunc(frame.right * scale), height = std::trunc(frame.bottom * scale);
  // A very wide equation at 300 dpi can pass what a world's coordinates hold.
  const bool fits = width <= kLargestWorldSide && height <= kLargestWorldSide;
  const Rect scaled{0, 0, SInt16(fits ? height : 0), SInt16(fits ? width : 0)};
  GWorldPtr made = nullptr;
  if (!fits || NewGWorld(&made, 32, &scaled, nullptr, nullptr, 0) != noErr) {
    record.drawFailed = true;
    return;
  }
  const WorldOwner world(made, &DisposeGWorld);
  {
    StGrafPortSaver port(reinterpret_cast<GrafPtr>(world.get()));
    DrawPicture(record.picture, &scaled);
  }
  cairo_surface_t* pixels = QDGetPortSurface(world.get());
  cairo_surface_flush(pixels);
  cairo_save(cr);
  cairo_set_source_surface(cr, pixels, 0, 0);
  cairo_rectangle(cr, 0, 0, scaled.right, scaled.bottom);
  cairo_fill(cr);
  cairo_restore(cr);
}

// The application's text for a key, or the key itself.
std::string LocalizedString(const char* key) {
  Str255 name;
  const ResFileRefNum current = CurResFile();
  UseResFile(kApplicationResFile);
  Handle text = Get1NamedResource(FourCC("STR "), ToPString(key, name));
  UseResFile(current);
  if (!text || GetHandleSize(text) < 1) return key;
  const auto* bytes = reinterpret_cast<const unsigned char*>(*text);
  const size_t length = std::min<size_t>(bytes[0], size_t(GetHandleSize(text)) - 1);
  return MacRomanToUtf8(std::string_view(reinterpret_cast<const char*>(bytes + 1), length));
}

// The format with its "%ld" replaced by the number; the format is never
// handed to printf, so a stray conversion in it stays text.
std::string FormatWithNumber(std::string format, long number) {
  if (const size_t at = format.find("%ld"); at != std::string::npos) format.replace(at, 3, std::to_string(number));
  return format;
}

// Tells a print error once in a stop alert, with the service's text under
// it; the user's own cancel is none.
void DoErrorAlert(OSStatus error, const std::string& detail, const char* key) {
  if (error == noErr || error == kPrintManagerCancel || error == kPrintCancelled) return;
  const std::unique_ptr<LStandardAlert> alert(
      new LStandardAlert(kAlertStopAlert, FormatWithNumber(LocalizedString(key), long(error)), detail, {}));
  alert->Run();
}

// The window's title as the job's name.
std::string JobName(LWindow* window) {
  Str255 title{};
  if (window) window->GetDescriptor(title);
  return MacRomanToUtf8(ToText(title));
}

}  // namespace

void CEqDocument::DoPrint() {
  CEqEdit* editor = GetEditor();
  if (!editor || !mEqView) return;
  PrintJobRecord record;
  const SInt16 rate = editor->m_view_rate;
  record.picture = mEqView->Drawer().eq_can_make_picture(kNoPictureMessage, kPrintRate);
  editor->eq_set_view_rate(rate);
  if (!record.picture) return;
  SetPICTBounds(record);

  PrintJob job;
  job.name = JobName(GetWindow());
  job.pages = MyGetDocumentNumPagesInDoc(record);
  job.dpi = kPrintResolution;
  job.draw = [&record](cairo_t* cr, int, double dpi) { DrawPICTData(record, cr, dpi / 72.0); };
  const PrintResult result = RunPrintJob(job);
  if (result.status == noErr && record.drawFailed) {
    DoErrorAlert(memFullErr, "", kPrintErrorFormat);
    return;
  }
  DoErrorAlert(result.status, result.error, kPrintErrorFormat);
}
