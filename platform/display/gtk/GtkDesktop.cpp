#include "platform/display/gtk/GtkDesktop.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <utility>

#include "platform/display/gtk/GtkBackend.h"
#include "platform/events/Events.h"
#include "platform/fonts/Fonts.h"
#include "platform/framework/core/LMenuBar.h"
#include "platform/nav/ColorPicker.h"
#include "platform/nav/FileChooser.h"
#include "platform/print/Print.h"

namespace {

constexpr const char* kApplicationId = "org.dezodavov.Dezodavov";
constexpr const char* kPrintAction = "print";

GtkApplication* gApplication = nullptr;
DesktopRequestHandler gHandler = nullptr;
std::deque<DesktopRequest> gRequests;  // come in during a wait, handed on after it

// ---- What later launches ask --------------------------------------------------------------

void Open(GApplication*, GFile** files, gint count, gchar*, gpointer) {
  DesktopRequest request;
  request.kind = DesktopRequest::Kind::kOpenDocuments;
  for (gint i = 0; i < count; ++i) {
    if (gchar* path = g_file_get_path(files[i])) {
      request.paths.emplace_back(path);
      g_free(path);
    }
  }
  if (!request.paths.empty()) gRequests.push_back(std::move(request));
}

void Activate(GApplication*, gpointer) {
  gRequests.push_back(DesktopRequest{DesktopRequest::Kind::kReopen, {}});
}

void Print(GSimpleAction*, GVariant* parameter, gpointer) {
  DesktopRequest request;
  request.kind = DesktopRequest::Kind::kPrint;
  gsize count = 0;
  const gchar** paths = g_variant_get_strv(parameter, &count);
  for (gsize i = 0; i < count; ++i) request.paths.emplace_back(paths[i]);
  g_free(paths);
  gRequests.push_back(std::move(request));
}

void HandRequestsOn() {
  while (!gRequests.empty()) {
    const DesktopRequest request = std::move(gRequests.front());
    gRequests.pop_front();
    if (gHandler) gHandler(request);
  }
}

// A later launch hands its request to the first and waits until it is sent.
bool Forward(const DesktopRequest& launch) {
  switch (launch.kind) {
    case DesktopRequest::Kind::kOpenDocuments: {
      std::vector<GFile*> files;
      for (const std::string& path : launch.paths) files.push_back(g_file_new_for_path(path.c_str()));
      g_application_open(G_APPLICATION(gApplication), files.data(), gint(files.size()), "");
      for (GFile* f : files) g_object_unref(f);
      break;
    }
    case DesktopRequest::Kind::kPrint: {
      std::vector<const gchar*> paths;
      for (const std::string& path : launch.paths) paths.push_back(path.c_str());
      g_action_group_activate_action(G_ACTION_GROUP(gApplication), kPrintAction,
                                     g_variant_new_strv(paths.data(), gssize(paths.size())));
      break;
    }
    case DesktopRequest::Kind::kOpenApplication:
    case DesktopRequest::Kind::kReopen: g_application_activate(G_APPLICATION(gApplication)); break;
  }
  GDBusConnection* bus = g_application_get_dbus_connection(G_APPLICATION(gApplication));
  return bus && g_dbus_connection_flush_sync(bus, nullptr, nullptr);
}

// ---- Waiting ---------------------------------------------------------------------------------

gboolean WakeUp(gpointer fired) {
  *static_cast<bool*>(fired) = true;
  return G_SOURCE_REMOVE;
}

// The most a single wait blocks; the event loop asks again after it.
constexpr UInt32 kLongestWaitTicks = 60 * 60;

bool Wait(UInt32 ticks) {
  dzgtk::PresentChangedPixels();
  if (gRequests.empty()) {
    if (ticks == 0) {
      g_main_context_iteration(nullptr, FALSE);
    } else {
      bool fired = false;
      const guint ms = guint((std::min(ticks, kLongestWaitTicks) * 1000 + 59) / 60);
      const guint timer = g_timeout_add(ms, WakeUp, &fired);
      g_main_context_iteration(nullptr, TRUE);
      if (!fired) g_source_remove(timer);
    }
    while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
  }
  dzgtk::ApplyDesktopSizes();
  const bool handedOver = !gRequests.empty() || std::exchange(dzgtk::gProgramHasWork, false);
  HandRequestsOn();
  return handedOver;
}

}  // namespace

DesktopRole StartGtkDesktop(const DesktopRequest& launch, DesktopRequestHandler handler) {
  gtk_disable_setlocale();  // numbers and character classes stay those of the "C" locale
  FMKeepFontconfigAtExit();  // GTK's text holds fontconfig's caches to the end
  gApplication = gtk_application_new(kApplicationId, G_APPLICATION_HANDLES_OPEN);
  g_signal_connect(gApplication, "open", G_CALLBACK(Open), nullptr);
  g_signal_connect(gApplication, "activate", G_CALLBACK(Activate), nullptr);
  GSimpleAction* print = g_simple_action_new(kPrintAction, G_VARIANT_TYPE_STRING_ARRAY);
  g_signal_connect(print, "activate", G_CALLBACK(Print), nullptr);
  g_action_map_add_action(G_ACTION_MAP(gApplication), G_ACTION(print));
  g_object_unref(print);

  // Registering runs the first instance's start-up, which opens the display
  // (a later launch never does): without one named, say so and stop.
  if (!g_getenv("DISPLAY") && !g_getenv("WAYLAND_DISPLAY")) {
    std::fprintf(stderr, "dezodavov: no display to show windows on\n");
    g_clear_object(&gApplication);
    return DesktopRole::kFailed;
  }
  GError* error = nullptr;
  if (!g_application_register(G_APPLICATION(gApplication), nullptr, &error)) {
    std::fprintf(stderr, "dezodavov: %s\n", error ? error->message : "cannot register");
    g_clear_error(&error);
    return DesktopRole::kFailed;
  }
  if (g_application_get_is_remote(G_APPLICATION(gApplication))) {
    const bool sent = Forward(launch);
    return sent ? DesktopRole::kForwarded : DesktopRole::kFailed;
  }
  const bool alone = g_application_get_dbus_connection(G_APPLICATION(gApplication)) == nullptr;
  if (alone) std::fprintf(stderr, "dezodavov: no session bus; running as a separate instance\n");
  gHandler = handler;
  gRequests.push_back(launch);
  dzgtk::UpdateScreens();
  dzgtk::SyncHeldShift();
  SetKeyLayout(&dzgtk::DesktopKeyCharacter);
  SetWindowPresenter(&dzgtk::Presenter());
  LMenuBar::SetPresenter(&dzgtk::MenuPresenterOfDesktop());
  SetFileChooserPresenter(&dzgtk::FileChooserOfDesktop());
  SetColorPickerPresenter(&dzgtk::ColorPickerOfDesktop());
  SetPrintPresenter(&dzgtk::PrintOfDesktop());
  dzgtk::StartClipboardBridge();
  dzgtk::StartDragBridge();
  dzgtk::StartOutlines();
  SetEventWaiter(&Wait);
  return alone ? DesktopRole::kAlone : DesktopRole::kFirst;
}

void StopGtkDesktop() {
  SetEventWaiter(nullptr);
  SetKeyLayout(nullptr);
  SetFileChooserPresenter(nullptr);
  SetColorPickerPresenter(nullptr);
  SetPrintPresenter(nullptr);
  dzgtk::StopOutlines();
  dzgtk::StopDragBridge();
  dzgtk::StopClipboardBridge();
  LMenuBar::SetPresenter(nullptr);
  SetWindowPresenter(nullptr);
  gHandler = nullptr;
  gRequests.clear();
  if (gApplication) {
    g_application_quit(G_APPLICATION(gApplication));
    g_clear_object(&gApplication);
  }
}
