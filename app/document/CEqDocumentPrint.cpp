// Printing a document: its equation as one page of vector drawing at its
// size in points, through the print service's dialog.
#include <cairo.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/document/CEqDocument.h"
#include "app/document/PrintedEquation.h"
#include "editor/core/CEqEdit.h"
#include "foundation/MessageItems.h"
#include "foundation/alerts.h"
#include "platform/framework/controls/UPascalText.h"
#include "platform/framework/core/LWindow.h"
#include "platform/framework/dialogs/LStandardAlert.h"
#include "platform/print/Print.h"
#include "platform/resources/Resources.h"
#include "platform/text/TextEncoding.h"

namespace {

constexpr double kPrintResolution = 300;           // dots per inch
constexpr OSStatus kPrintManagerCancel = 128;      // a cancel as printing systems number it
constexpr const char* kPrintErrorFormat = "Print error format";
constexpr int kPagesInDocument = 1;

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

// One page: the equation as vectors at its size in points, its picture's
// top left corner at the top left of the printable area.
void CEqDocument::DoPrint() {
  CEqEdit* editor = GetEditor();
  if (!editor) return;
  const PrintedEquation page = RecordPrintedEquation(*editor);
  if (!page) {
    NoteAlertToUser(kMessageStrings, msg::kNoPictureToPrint);
    return;
  }
  PrintJob job;
  job.name = JobName(GetWindow());
  job.pages = kPagesInDocument;
  job.dpi = kPrintResolution;
  job.draw = [&page](cairo_t* cr, int, double dpi) {
    cairo_scale(cr, dpi / 72.0, dpi / 72.0);
    page.Paint(cr);
  };
  const PrintResult result = RunPrintJob(job);
  DoErrorAlert(result.status, result.error, kPrintErrorFormat);
}
