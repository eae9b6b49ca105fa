// A small program for the desktop tests: it starts the GTK backend and runs
// one platform service through it, printing what the service answered, so a
// test can drive the desktop's own dialogs with xdotool.
//
//   desktop_probe save FOLDER NAME   the save chooser with a panel
//   desktop_probe open               the open chooser, several files
//   desktop_probe folder START       the folder chooser, starting in START
//   desktop_probe copy               puts an equation's flavours on the clipboard
//                                    (PDF and PNG promised) and serves them
//   desktop_probe paste TYPE         reads a flavour of the clipboard
//   desktop_probe hold               takes the clipboard and never answers
//   desktop_probe keys               the layout's character of each key code,
//                                    one "key CODE CHARACTER" line each
#include <cairo-pdf.h>
#include <cairo.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/display/gtk/GtkDesktop.h"
#include "platform/events/Events.h"
#include "platform/nav/FileChooser.h"
#include "platform/scrap/Scrap.h"

namespace {

int Save(const std::string& folder, const std::string& name) {
  SaveFileRequest request;
  request.title = "Probe Save";
  request.button = "Export";
  request.folder = folder;
  request.proposedName = name;
  request.hasPanel = true;
  request.panel.popup = {{"Equation", true}, {"", false}, {"Picture (disabled)", false}, {"PNG", true}};
  request.panel.radioLabels = {"Name after the document", "Name by pattern"};
  request.panel.fieldLabels = {"Pattern", "Counter"};
  request.panel.buttonLabels = {"Options...", "Tokens..."};
  request.panel.initial.fields = {"{DOCNAME} {#3}", "7"};
  request.panelChanged = [](SavePanelControl, const SavePanelValues& values, const std::string& current) {
    std::printf("changed popup=%d\n", values.popupItem);
    return values.popupItem == 3 ? std::string("probe.png") : current;
  };
  const SaveFileReply reply = AskSaveFile(request);
  std::printf(reply.chosen ? "chosen %s\n" : "cancelled%s\n", reply.path.c_str());
  return 0;
}

int Open() {
  OpenFilesRequest request{"Probe Open", {{"Equations", {"*.kvf"}}, {"All Files", {"*"}}}, 0, true};
  const std::vector<std::string> paths = AskOpenFiles(request);
  for (const std::string& path : paths) std::printf("chosen %s\n", path.c_str());
  if (paths.empty()) std::printf("cancelled\n");
  return 0;
}

int Folder(const std::string& start) {
  const std::string path = AskChooseFolder({"Probe Folder", start});
  std::printf(path.empty() ? "cancelled\n" : "chosen %s\n", path.c_str());
  return 0;
}

cairo_status_t Append(void* bytes, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(bytes)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

void DrawPicture(cairo_t* cr) {
  cairo_set_source_rgb(cr, 0.1, 0.2, 0.7);
  cairo_rectangle(cr, 4, 4, 24, 12);
  cairo_fill(cr);
}

// A promise that says each time it is made.
ScrapFlavorMaker Announced(const char* what, bool (*make)(std::string*)) {
  return [what, make](std::string* bytes) {
    std::printf("made %s\n", what);
    std::fflush(stdout);
    return make(bytes);
  };
}

bool MakePdf(std::string* bytes) {
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(Append, bytes, 32, 20);
  cairo_t* cr = cairo_create(surface);
  DrawPicture(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
  return true;
}

bool MakePng(std::string* bytes) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 32, 20);
  cairo_t* cr = cairo_create(surface);
  DrawPicture(cr);
  cairo_destroy(cr);
  const bool written = cairo_surface_write_to_png_stream(surface, Append, bytes) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return written;
}

[[noreturn]] void ServeForever() {
  for (;;) {
    EventRecord event;
    WaitNextEvent(everyEvent, &event, 6, nullptr);
  }
}

void Put(ScrapFlavorType type, const std::string& bytes) {
  ScrapRef scrap = nullptr;
  GetCurrentScrap(&scrap);
  PutScrapFlavor(scrap, type, kScrapFlavorMaskNone, Size(bytes.size()), bytes.data());
}

[[noreturn]] void Copy() {
  ClearCurrentScrap();
  ScrapRef scrap = nullptr;
  GetCurrentScrap(&scrap);
  Put(FourCC("KVFM"), "\\B{x}");
  Put(kScrapFlavorTypeText, "a\rb \x8E");
  PutScrapFlavorPromise(scrap, FourCC("PDF "), kScrapFlavorMaskNone, Announced("application/pdf", MakePdf));
  PutScrapFlavorPromise(scrap, FourCC("PNGf"), kScrapFlavorMaskNone, Announced("image/png", MakePng));
  std::printf("copied\n");
  std::fflush(stdout);
  ServeForever();
}

// The flavour's bytes, those outside printable ASCII as \xHH, or the error.
int Paste(const std::string& type) {
  if (type.size() != 4) return 64;
  const ScrapFlavorType flavor = FourCC({type[0], type[1], type[2], type[3], '\0'});
  const auto start = std::chrono::steady_clock::now();
  ScrapRef scrap = nullptr;
  GetCurrentScrap(&scrap);
  Size size = 0;
  OSStatus err = GetScrapFlavorSize(scrap, flavor, &size);
  std::string bytes(size_t(size), '\0');
  if (err == noErr) err = GetScrapFlavorData(scrap, flavor, &size, bytes.data());
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  if (err != noErr) {
    std::printf("error %d\n", int(err));
  } else {
    std::printf("%s \"", type.c_str());
    for (const unsigned char c : bytes) std::printf(c < 0x20 || c >= 0x7F ? "\\x%02X" : "%c", c);
    std::printf("\"\n");
  }
  std::printf("took %lld ms\n", static_cast<long long>(ms.count()));
  return 0;
}

// Takes the clipboard, then stops answering anybody. A plain toolkit client,
// not the program: the program's later launches would wait on it too.
[[noreturn]] void Hold() {
  gtk_init(nullptr, nullptr);
  gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), "held", -1);
  while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
  gdk_display_flush(gdk_display_get_default());
  std::printf("holding\n");
  std::fflush(stdout);
  for (;;) pause();
}

int Keys() {
  for (int code = 0; code < 128; ++code) std::printf("key %d %d\n", code, KeyCharacterOfKeyCode(UInt8(code)));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "hold") Hold();
  const DesktopRole role = StartGtkDesktop(DesktopRequest{}, nullptr);
  if (role != DesktopRole::kFirst && role != DesktopRole::kAlone) return 2;
  int status = 64;
  if (args.size() == 3 && args[0] == "save") status = Save(args[1], args[2]);
  if (args.size() == 1 && args[0] == "open") status = Open();
  if (args.size() == 2 && args[0] == "folder") status = Folder(args[1]);
  if (args.size() == 1 && args[0] == "copy") Copy();
  if (args.size() == 2 && args[0] == "paste") status = Paste(args[1]);
  if (args.size() == 1 && args[0] == "keys") status = Keys();
  std::fflush(stdout);
  StopGtkDesktop();
  return status;
}
