// The window presenter: one GtkWindow per window of the window service, its
// GtkDrawingArea painting the port's pixels. The window manager draws the
// title bars; the ports hold content only, and a window's place is its
// content's: a move takes off the frame the manager puts around it.
#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "platform/base/WalkHops.h"
#include "platform/display/gtk/GtkBackend.h"
#include "platform/draw/QDCairo.h"
#include "platform/events/Events.h"
#include "platform/framework/core/LWindow.h"
#include "platform/text/TextEncoding.h"

namespace dzgtk {

bool gApplyingDesktopChange = false;
bool gProgramHasWork = false;

namespace {

std::map<WindowRef, std::unique_ptr<ShownWindow>>& Shown() {
  static std::map<WindowRef, std::unique_ptr<ShownWindow>> shown;
  return shown;
}

constexpr const char* kShownKey = "dz-shown-window";
constexpr int kSmallest = 64;  // the least width and height of a resizable window's content

Rect ContentOf(WindowRef w) {
  Rect r{};
  GetWindowBounds(w, kWindowContentRgn, &r);
  return r;
}

// The title as the desktop shows it: UTF-8, with a mark for unsaved changes.
std::string DesktopTitle(WindowRef w) {
  Str255 title;
  GetWTitle(w, title);
  std::string text = MacRomanToUtf8(std::string_view(reinterpret_cast<const char*>(title + 1), title[0]));
  return IsWindowModified(w) ? "*" + text : text;
}

gboolean Draw(GtkWidget* area, cairo_t* cr, gpointer) {
  DZ_WALK_HOP();
  ShownWindow* shown = ShownOf(area);
  if (!shown) return FALSE;
  cairo_surface_t* pixels = QDGetPortSurface(GetWindowPort(shown->ref));
  if (!pixels) return FALSE;
  cairo_surface_flush(pixels);
  cairo_set_source_surface(cr, pixels, 0, 0);
  cairo_paint(cr);
  return TRUE;
}

// The front visible document window's desktop window, for a floating
// window to stay above.
GtkWindow* FrontDocument() {
  WindowRef front = FrontNonFloatingWindow();
  auto it = Shown().find(front);
  return it == Shown().end() ? nullptr : GTK_WINDOW(it->second->window);
}

// The height of what lies above the drawing area in the desktop window (a
// document window's menu bar): exact once the window is realized, before
// that the menu bar's natural height.
int AboveArea(const ShownWindow& shown) {
  if (gtk_widget_get_realized(shown.area)) {
    int x = 0, y = 0;
    gtk_widget_translate_coordinates(shown.area, shown.window, 0, 0, &x, &y);
    return y;
  }
  int natural = 0;
  if (shown.menuBar) gtk_widget_get_preferred_height(shown.menuBar, nullptr, &natural);
  return natural;
}

// Dialogs and tool windows are moved and closed, never minimised nor
// maximised: the window manager shows no buttons for that.
void OnlyMoveAndClose(GtkWidget* window, gpointer) {
  GdkWindow* desktop = gtk_widget_get_window(window);
  gdk_window_set_functions(desktop, GdkWMFunction(GDK_FUNC_MOVE | GDK_FUNC_CLOSE));
  gdk_window_set_decorations(desktop, GdkWMDecoration(GDK_DECOR_BORDER | GDK_DECOR_TITLE | GDK_DECOR_MENU));
}

// How far a window's content lies in from its frame's top-left (the
// border, the title bar): measured on a mapped window, and known for its
// kind of window from the last one measured; none without a window manager.
struct FrameOffset {
  int left = 0, top = 0;
};

FrameOffset& KnownFrameOffset(WindowClass c) {
  static std::map<WindowClass, FrameOffset> known;
  return known[c];
}

bool MeasureFrameOffset(const ShownWindow& shown, FrameOffset& out) {
  GdkWindow* window = gtk_widget_get_window(shown.window);
  if (!window || !gtk_widget_get_mapped(shown.window)) return false;
  GdkRectangle frame;
  gdk_window_get_frame_extents(window, &frame);
  int x = 0, y = 0;
  gdk_window_get_origin(window, &x, &y);
  out = FrameOffset{x - frame.x, y - frame.y};
  KnownFrameOffset(ClassOf(shown.ref)) = out;
  return true;
}

}  // namespace

// The window manager places a window's frame where the program asks: the
// frame goes where the content's top-left less the frame's offset lies.
void MoveContentTo(ShownWindow& shown, const Rect& content) {
  FrameOffset offset = KnownFrameOffset(ClassOf(shown.ref));
  MeasureFrameOffset(shown, offset);
  gtk_window_move(GTK_WINDOW(shown.window), content.left - offset.left, content.top - AboveArea(shown) - offset.top);
  if (shown.placing != ShownWindow::Placing::kCorrected) shown.placing = ShownWindow::Placing::kAsked;
}

bool CorrectPlace(ShownWindow& shown, int contentLeft, int contentTop) {
  // Until the manager has mapped (and framed) it, nothing is settled.
  if (!gtk_widget_get_mapped(shown.window)) return false;
  const Point at{SInt16(contentTop), SInt16(contentLeft)};
  const bool there = at.h == shown.placed.left && at.v == shown.placed.top;
  using Placing = ShownWindow::Placing;
  // Notices of the place corrected from come until the correction is seen.
  if (!there && shown.placing == Placing::kCorrected && at == shown.correctedFrom) return true;
  if (there || shown.placing != Placing::kAsked) {
    shown.placing = Placing::kSettled;
    return false;
  }
  FrameOffset offset;
  if (!MeasureFrameOffset(shown, offset)) {
    shown.placing = Placing::kSettled;
    return false;
  }
  shown.placing = Placing::kCorrected;
  shown.correctedFrom = at;
  MoveContentTo(shown, shown.placed);
  return true;
}

namespace {

void Create(WindowRef w) {
  auto shown = std::make_unique<ShownWindow>();
  shown->ref = w;
  const WindowClass c = ClassOf(w);
  const Rect content = ContentOf(w);
  const int width = content.right - content.left, height = content.bottom - content.top;
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  if (IsFloatingClass(c)) {
    // Toolbars and palettes torn off the documents: a manager that keeps
    // the minimise button on a utility window (and heeds no Motif hint
    // against it) shows this kind with a title and a close button only.
    gtk_window_set_type_hint(GTK_WINDOW(window), GDK_WINDOW_TYPE_HINT_TOOLBAR);
    gtk_window_set_skip_taskbar_hint(GTK_WINDOW(window), TRUE);
  } else if (IsModalClass(c)) {
    gtk_window_set_type_hint(GTK_WINDOW(window), GDK_WINDOW_TYPE_HINT_DIALOG);
    gtk_window_set_modal(GTK_WINDOW(window), TRUE);
  }
  // Document windows the user may resize; the program sizes the others.
  gtk_window_set_resizable(GTK_WINDOW(window), c == kDocumentWindowClass);
  if (c != kDocumentWindowClass) g_signal_connect(window, "realize", G_CALLBACK(OnlyMoveAndClose), nullptr);
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  GtkWidget* area = gtk_drawing_area_new();
  gtk_widget_set_size_request(area, width, height);
  gtk_widget_set_can_focus(area, TRUE);
  gtk_box_pack_end(GTK_BOX(box), area, TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(window), box);
  shown->window = window;
  shown->area = area;
  shown->placed = content;
  g_object_set_data(G_OBJECT(window), kShownKey, shown.get());
  g_object_set_data(G_OBJECT(area), kShownKey, shown.get());
  g_signal_connect(area, "draw", G_CALLBACK(Draw), nullptr);
  gtk_window_set_title(GTK_WINDOW(window), DesktopTitle(w).c_str());
  shown->hasMenuBar = c == kDocumentWindowClass;
  AttachMenuBar(*shown);
  MoveContentTo(*shown, content);
  ConnectInput(*shown);
  ConnectDrops(*shown);
  Shown()[w] = std::move(shown);
}

void Show(ShownWindow& shown) {
  if (IsFloatingClass(ClassOf(shown.ref))) gtk_window_set_transient_for(GTK_WINDOW(shown.window), FrontDocument());
  // Mapping it is a placing of the program's: the manager frames it then.
  shown.placing = ShownWindow::Placing::kAsked;
  gtk_widget_show_all(shown.window);
  // Shown at its size, a resizable window may then be made smaller.
  if (gtk_window_get_resizable(GTK_WINDOW(shown.window))) gtk_widget_set_size_request(shown.area, kSmallest, kSmallest);
  shown.shown.clear();  // everything is drawn anew
  gtk_window_present(GTK_WINDOW(shown.window));
}

void Place(ShownWindow& shown) {
  const Rect content = ContentOf(shown.ref);
  if (std::memcmp(&content, &shown.placed, sizeof content) == 0) return;
  const int width = content.right - content.left, height = content.bottom - content.top;
  // The window's top-left as the content's less what lies above the area.
  const int aboveArea = AboveArea(shown);
  if (width != shown.placed.right - shown.placed.left || height != shown.placed.bottom - shown.placed.top) {
    if (gtk_window_get_resizable(GTK_WINDOW(shown.window)) && gtk_widget_get_visible(shown.window))
      gtk_window_resize(GTK_WINDOW(shown.window), width, height + aboveArea);
    else
      gtk_widget_set_size_request(shown.area, width, height);
    shown.shown.clear();
  }
  shown.placed = content;
  MoveContentTo(shown, content);
}

class GtkPresenter : public WindowPresenter {
 public:
  void WindowChanged(WindowRef w, WindowChange change) override {
    if (change == WindowChange::kCreated) return Create(w);
    auto it = Shown().find(w);
    if (it == Shown().end()) return;
    ShownWindow& shown = *it->second;
    switch (change) {
      case WindowChange::kShown: Show(shown); break;
      case WindowChange::kHidden: gtk_widget_hide(shown.window); break;
      case WindowChange::kBounds:
        if (!gApplyingDesktopChange) Place(shown);
        break;
      case WindowChange::kTitle:
      case WindowChange::kModified: gtk_window_set_title(GTK_WINDOW(shown.window), DesktopTitle(w).c_str()); break;
      case WindowChange::kOrder:
        if (!gApplyingDesktopChange && IsWindowVisible(w)) gtk_window_present(GTK_WINDOW(shown.window));
        break;
      case WindowChange::kPixels: shown.drawn = true; break;
      case WindowChange::kDisposed:
        if (shown.im) g_object_unref(shown.im);
        // A window that goes with keys held (Ctrl+W closed it) sees neither
        // their release nor its focus leave: as that focus-out would, no
        // key is held any more.
        if (gtk_window_has_toplevel_focus(GTK_WINDOW(shown.window))) ReleaseAllKeys();
        gtk_widget_destroy(shown.window);
        Shown().erase(it);
        break;
      case WindowChange::kCreated: break;
    }
  }
};

// The rows of pixels that differ from those handed over, as rectangles of
// runs of changed rows, each as wide as its rows' changes.
void QueueChangedRects(ShownWindow& shown, const UInt32* pixels, int width, int height, int stride) {
  DZ_WALK_HOP();
  const size_t count = size_t(width) * size_t(height);
  if (shown.shown.size() != count) {
    shown.shown.assign(count, 0);
    gtk_widget_queue_draw(shown.area);
    for (int y = 0; y < height; ++y)
      std::memcpy(&shown.shown[size_t(y) * width], pixels + size_t(y) * stride, size_t(width) * 4);
    return;
  }
  int runTop = -1, runLeft = width, runRight = -1;
  const auto flush = [&](int bottom) {
    if (runTop >= 0) gtk_widget_queue_draw_area(shown.area, runLeft, runTop, runRight - runLeft + 1, bottom - runTop);
    runTop = -1, runLeft = width, runRight = -1;
  };
  for (int y = 0; y < height; ++y) {
    const UInt32* now = pixels + size_t(y) * stride;
    UInt32* was = &shown.shown[size_t(y) * width];
    if (std::memcmp(now, was, size_t(width) * 4) == 0) {
      flush(y);
      continue;
    }
    int left = 0, right = width - 1;
    while (now[left] == was[left]) ++left;
    while (now[right] == was[right]) --right;
    if (runTop < 0) runTop = y;
    runLeft = std::min(runLeft, left);
    runRight = std::max(runRight, right);
    std::memcpy(was, now, size_t(width) * 4);
  }
  flush(height);
}

}  // namespace

ShownWindow* ShownOf(GtkWidget* widget) {
  return widget ? static_cast<ShownWindow*>(g_object_get_data(G_OBJECT(widget), kShownKey)) : nullptr;
}

std::vector<ShownWindow*> AllShown() {
  std::vector<ShownWindow*> all;
  for (auto& [ref, shown] : Shown()) all.push_back(shown.get());
  return all;
}

GtkWindow* FrontDesktopWindow() {
  const WindowRef front = FrontWindow();
  for (ShownWindow* shown : AllShown())
    if (shown->ref == front) return GTK_WINDOW(shown->window);
  return nullptr;
}

void ApplyDesktopSizes() {
  for (auto& [ref, owned] : Shown()) {
    ShownWindow& shown = *owned;
    if (!shown.resized) continue;
    shown.resized = false;
    Rect bounds = ContentOf(ref);
    bounds.right = SInt16(bounds.left + shown.desktopWidth);
    bounds.bottom = SInt16(bounds.top + shown.desktopHeight);
    gApplyingDesktopChange = true;
    if (LWindow* window = LWindow::FetchWindowObject(ref))
      window->DoSetBounds(bounds);
    else
      SizeWindow(ref, SInt16(shown.desktopWidth), SInt16(shown.desktopHeight), true);
    gApplyingDesktopChange = false;
    shown.placed = bounds;
    shown.shown.clear();  // every pixel is handed over anew
  }
}

WindowPresenter& Presenter() {
  static GtkPresenter presenter;
  return presenter;
}

void PresentChangedPixels() {
  DZ_WALK_HOP();
  for (auto& [ref, owned] : Shown()) {
    ShownWindow& shown = *owned;
    if (!IsWindowVisible(ref) || (!shown.drawn && !shown.shown.empty())) continue;
    shown.drawn = false;
    cairo_surface_t* surface = QDGetPortSurface(GetWindowPort(ref));
    if (!surface) continue;
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface) / 4;
    const auto* pixels = reinterpret_cast<const UInt32*>(cairo_image_surface_get_data(surface));
    if (pixels && width > 0 && height > 0) QueueChangedRects(shown, pixels, width, height, stride);
  }
}

}  // namespace dzgtk
