// Drags on the desktop. The program's drags become desktop drags: each
// flavour goes out under its MIME target, 'PICT' as a PNG made from it, and
// the program's own record ('kvap') never: a drag of this process reaches its
// drop areas without X (and the toolkit would offer a source's target to
// every program whatever its flags say), so the desktop gets the
// selection's KVF text in its place. Every window
// takes drops: a list of files opens them as documents; a drag of this
// process reaches the drop area under the pointer as it is; another
// program's drag becomes a drag whose flavours are fetched when read, with a
// time-out and a size cap. A drop nothing took, outside every window of the
// program, is the trash's for a drag that takes it (the desktop has no trash
// that answers a drag).
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/gtk/GtkBackend.h"
#include "platform/drag/Drag.h"
#include "platform/scrap/DesktopFlavors.h"
#include "platform/scrap/Scrap.h"

namespace dzgtk {
namespace {

constexpr FlavorType kOwnDragFlavor = FourCC("kvap");
constexpr char kUriList[] = "text/uri-list";

// Target infos besides the flavour table's indexes.
enum : guint {
  kInfoKvfOfDrag = 1001,      // the drag scrap's KVF text, in place of 'kvap'
  kInfoPngOfPicture = 1002,   // a PNG made from 'PICT'
};

GdkAtom Atom(const char* name) { return gdk_atom_intern(name, FALSE); }

ShownWindow* ShownOfRef(WindowRef ref) {
  for (ShownWindow* shown : AllShown())
    if (shown->ref == ref) return shown;
  return nullptr;
}

// ---- The program's drags ------------------------------------------------------------------

struct OutgoingDrag {
  DragRef drag = nullptr;
  DragItemRef item = 0;
  bool done = false;
  bool dropped = false;
  bool failed = false;  // the toolkit says nothing took it
};
OutgoingDrag* gOutgoing = nullptr;

void AddTargets(GtkTargetList* list, const DesktopFlavor& flavor) {
  const guint index = guint(&flavor - DesktopFlavorsBegin());
  gtk_target_list_add(list, Atom(flavor.offered), 0, index);
  for (const char* other : flavor.accepted)
    if (other != nullptr) gtk_target_list_add(list, Atom(other), 0, index);
}

GtkTargetList* TargetsOfItem(DragRef drag, DragItemRef item) {
  GtkTargetList* list = gtk_target_list_new(nullptr, 0);
  UInt16 count = 0;
  CountDragItemFlavors(drag, item, &count);
  bool picture = false, png = false;
  for (UInt16 i = 1; i <= count; ++i) {
    FlavorType type = 0;
    FlavorFlags flags = 0;
    GetFlavorType(drag, item, i, &type);
    GetFlavorFlags(drag, item, type, &flags);
    if (type == kOwnDragFlavor) {
      gtk_target_list_add(list, Atom(DesktopFlavorOfType(FourCC("KVFM"))->offered), 0, kInfoKvfOfDrag);
      continue;
    }
    if (flags & flavorSenderOnly) continue;
    picture = picture || type == kScrapFlavorTypePicture;
    png = png || type == FourCC("PNGf");
    if (const DesktopFlavor* flavor = DesktopFlavorOfType(type)) AddTargets(list, *flavor);
  }
  if (picture && !png && CanMakePngOfPicture()) gtk_target_list_add(list, Atom("image/png"), 0, kInfoPngOfPicture);
  return list;
}

// The bytes a target asks for; false when they cannot be had.
bool BytesOfTarget(const OutgoingDrag& out, guint info, std::string* bytes) {
  const DragItem* item = DragItemOf(out.drag, out.item);
  if (item == nullptr) return false;
  const auto flavor = [item](FlavorType type) { return item->Find(type); };
  switch (info) {
    case kInfoKvfOfDrag: {
      ScrapRef scrap = nullptr;
      Size size = 0;
      if (GetDragScrap(&scrap) != noErr || GetScrapFlavorSize(scrap, FourCC("KVFM"), &size) != noErr) return false;
      bytes->resize(size_t(size));
      return GetScrapFlavorData(scrap, FourCC("KVFM"), &size, bytes->data()) == noErr;
    }
    case kInfoPngOfPicture: {
      const std::string* picture = flavor(kScrapFlavorTypePicture);
      return picture != nullptr && PngOfPicture(*picture, bytes);
    }
    default: {
      if (info >= guint(DesktopFlavorsEnd() - DesktopFlavorsBegin())) return false;
      const DesktopFlavor& desktop = DesktopFlavorsBegin()[info];
      const std::string* made = flavor(desktop.type);
      if (made == nullptr) return false;
      *bytes = BytesForDesktop(desktop.type, *made);
      return true;
    }
  }
}

void DataGet(GtkWidget*, GdkDragContext*, GtkSelectionData* selection, guint info, guint, gpointer) {
  std::string bytes;
  if (gOutgoing == nullptr || !BytesOfTarget(*gOutgoing, info, &bytes)) return;
  gtk_selection_data_set(selection, gtk_selection_data_get_target(selection), 8,
                         reinterpret_cast<const guchar*>(bytes.data()), gint(bytes.size()));
}

void DragEnd(GtkWidget*, GdkDragContext* context, gpointer) {
  if (gOutgoing == nullptr) return;
  gOutgoing->dropped = gOutgoing->dropped || gdk_drag_drop_succeeded(context);
  gOutgoing->done = true;
}

gboolean DragFailed(GtkWidget*, GdkDragContext*, GtkDragResult, gpointer) {
  if (gOutgoing != nullptr) gOutgoing->done = gOutgoing->failed = true;
  return FALSE;
}

// The drag image as the pointer's icon, its hot spot where the pointer is.
void SetIcon(GdkDragContext* context, DragRef drag) {
  const DragImage* image = GetDragImage(drag);
  if (image == nullptr || image->width <= 0 || image->height <= 0) return;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image->width, image->height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return cairo_surface_destroy(surface);
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < image->height; ++y)
    std::copy_n(image->pixels.begin() + std::ptrdiff_t(y) * image->width, image->width,
                reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride));
  cairo_surface_mark_dirty(surface);
  cairo_surface_set_device_offset(surface, image->offset.h, image->offset.v);
  gtk_drag_set_icon_surface(context, surface);
  cairo_surface_destroy(surface);
}

// Where the pointer is on the screen: the program's global coordinates.
Point PointerOnScreen(GtkWidget* widget) {
  GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(widget));
  GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
  gint x = 0, y = 0;
  if (pointer != nullptr) gdk_device_get_position(pointer, nullptr, &x, &y);
  return Point{SInt16(y), SInt16(x)};
}

class DesktopDragPresenter final : public DragPresenter {
 public:
  OSErr Track(DragRef drag, const EventRecord& mouseDown) override {
    ShownWindow* shown = ShownOfRef(DragSenderWindow(drag));
    DragItemRef item = 0;
    if (shown == nullptr || GetDragItemReferenceNumber(drag, 1, &item) != noErr) return kDragCanceledErr;
    OutgoingDrag out{drag, item};
    gOutgoing = &out;
    const gulong handlers[] = {g_signal_connect(shown->area, "drag-data-get", G_CALLBACK(DataGet), nullptr),
                               g_signal_connect(shown->area, "drag-end", G_CALLBACK(DragEnd), nullptr),
                               g_signal_connect(shown->area, "drag-failed", G_CALLBACK(DragFailed), nullptr)};
    GtkTargetList* targets = TargetsOfItem(drag, item);
    GdkDragContext* context =
        gtk_drag_begin_with_coordinates(shown->area, targets, GDK_ACTION_COPY, 1, nullptr,
                                        mouseDown.where.h - shown->placed.left, mouseDown.where.v - shown->placed.top);
    gtk_target_list_unref(targets);
    if (context != nullptr) {
      SetIcon(context, drag);
      RunUntil(out.done, 0);
    }
    for (const gulong handler : handlers) g_signal_handler_disconnect(shown->area, handler);
    gOutgoing = nullptr;
    // The toolkit may call a drop on no target both done and failed: failed wins.
    if ((out.dropped && !out.failed) || DropOnTrashAt(drag, PointerOnScreen(shown->area))) return noErr;
    return kDragCanceledErr;
  }
};

DesktopDragPresenter gPresenter;

// ---- Drops on the program's windows --------------------------------------------------------

struct Fetched {
  bool done = false;
  bool ok = false;
  std::string bytes;
};

struct IncomingDrag {
  GdkDragContext* context = nullptr;
  GtkWidget* widget = nullptr;
  guint time = 0;
  DragRef drag = nullptr;
  bool foreign = false;  // made here for another program's drag
  bool files = false;    // a list of files
  std::unique_ptr<DropTracker> tracker;
  std::shared_ptr<Fetched> fetching;
};
IncomingDrag gIncoming;

void ForgetIncoming() {
  gIncoming.tracker.reset();
  if (gIncoming.foreign && gIncoming.drag != nullptr) DisposeDrag(gIncoming.drag);
  if (gIncoming.context != nullptr) g_object_unref(gIncoming.context);
  gIncoming = IncomingDrag{};
}

// Asks the drag's source for a target while the drop lasts.
std::shared_ptr<Fetched> FetchFromSource(GdkAtom target) {
  auto fetched = std::make_shared<Fetched>();
  if (gIncoming.context == nullptr) return fetched;
  gIncoming.fetching = fetched;
  gtk_drag_get_data(gIncoming.widget, gIncoming.context, target, gIncoming.time);
  RunUntil(fetched->done, kFetchTimeoutMs);
  gIncoming.fetching.reset();
  return fetched;
}

void DataReceived(GtkWidget*, GdkDragContext*, gint, gint, GtkSelectionData* selection, guint, guint, gpointer) {
  const std::shared_ptr<Fetched> fetched = gIncoming.fetching;
  if (fetched == nullptr) return;
  fetched->done = true;
  const gint length = selection ? gtk_selection_data_get_length(selection) : -1;
  if (length < 0 || length > kLargestFetch) return;
  fetched->bytes.assign(reinterpret_cast<const char*>(gtk_selection_data_get_data(selection)), size_t(length));
  fetched->ok = true;
}

GdkAtom OfferedTarget(GdkDragContext* context, const DesktopFlavor* flavor, const char* name) {
  for (GList* t = gdk_drag_context_list_targets(context); t != nullptr; t = t->next) {
    const GdkAtom atom = GDK_POINTER_TO_ATOM(t->data);
    gchar* offered = gdk_atom_name(atom);
    const bool match = flavor != nullptr ? DesktopFlavorTakes(*flavor, offered) : g_strcmp0(offered, name) == 0;
    g_free(offered);
    if (match) return atom;
  }
  return GDK_NONE;
}

// Another program's drag: its targets as promised flavours, in the order
// the program prefers them.
DragRef ForeignDrag(GdkDragContext* context) {
  DragRef drag = nullptr;
  NewDrag(&drag);
  std::map<GdkAtom, std::function<const Fetched&()>> reads;
  for (const DesktopFlavor* f = DesktopFlavorsBegin(); f != DesktopFlavorsEnd(); ++f) {
    const GdkAtom target = OfferedTarget(context, f, nullptr);
    if (target == GDK_NONE) continue;
    auto [read, fresh] = reads.try_emplace(target);
    if (fresh) read->second = ReadOnce<Fetched>([target] { return FetchFromSource(target); });
    const FlavorType type = f->type;
    AddDragItemFlavorPromise(drag, 1, type, 0, [read = read->second, type](std::string* bytes) {
      const Fetched& fetched = read();
      return fetched.ok && BytesFromDesktop(type, fetched.bytes, bytes);
    });
  }
  return drag;
}

void BeginIncoming(GtkWidget* widget, GdkDragContext* context) {
  ForgetIncoming();
  gIncoming.context = GDK_DRAG_CONTEXT(g_object_ref(context));
  gIncoming.widget = widget;
  if (gtk_drag_get_source_widget(context) != nullptr && CurrentDrag() != nullptr) {
    gIncoming.drag = CurrentDrag();  // this process's: its items as they are
  } else if (OfferedTarget(context, nullptr, kUriList) != GDK_NONE) {
    gIncoming.files = true;
    return;
  } else {
    gIncoming.drag = ForeignDrag(context);
    gIncoming.foreign = true;
  }
  gIncoming.tracker = std::make_unique<DropTracker>(gIncoming.drag);
}

Point GlobalOf(GtkWidget* widget, gint x, gint y) {
  const ShownWindow* shown = ShownOf(widget);
  return shown ? Point{SInt16(shown->placed.top + y), SInt16(shown->placed.left + x)} : Point{};
}

gboolean DragMotion(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time, gpointer) {
  if (gIncoming.context != context) BeginIncoming(widget, context);
  gIncoming.widget = widget;
  gIncoming.time = time;
  bool takes = gIncoming.files;
  if (gIncoming.tracker != nullptr) {
    gIncoming.tracker->MoveTo(GlobalOf(widget, x, y));
    takes = gIncoming.tracker->IsOverTarget();
  }
  gdk_drag_status(context, takes ? GDK_ACTION_COPY : GdkDragAction(0), time);
  return TRUE;
}

void Leave(GtkWidget*, GdkDragContext* context, guint, gpointer) {
  if (gIncoming.context == context && gIncoming.tracker != nullptr) gIncoming.tracker->Leave();
}

// The local files a list of URIs names.
std::vector<std::string> FilesOf(const std::string& uris) {
  std::vector<std::string> paths;
  gchar** list = g_uri_list_extract_uris(uris.c_str());
  for (gchar** uri = list; uri != nullptr && *uri != nullptr; ++uri)
    if (gchar* path = g_filename_from_uri(*uri, nullptr, nullptr)) {
      paths.emplace_back(path);
      g_free(path);
    }
  g_strfreev(list);
  return paths;
}

gboolean Drop(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time, gpointer) {
  if (gIncoming.context != context) BeginIncoming(widget, context);
  gIncoming.widget = widget;
  gIncoming.time = time;
  bool taken = false;
  if (gIncoming.files) {
    const std::shared_ptr<Fetched> list = FetchFromSource(OfferedTarget(context, nullptr, kUriList));
    const std::vector<std::string> paths = list->ok ? FilesOf(list->bytes) : std::vector<std::string>{};
    taken = !paths.empty() && GetDroppedFilesHandler() != nullptr;
    if (taken) GetDroppedFilesHandler()(paths);
  } else if (gIncoming.tracker != nullptr) {
    SetDragDropModifiers(gIncoming.drag, UInt16(GetCurrentKeyModifiers()));
    gIncoming.tracker->MoveTo(GlobalOf(widget, x, y));
    taken = gIncoming.tracker->Drop();
  }
  gtk_drag_finish(context, taken, FALSE, time);
  if (gOutgoing != nullptr && gIncoming.drag == gOutgoing->drag) gOutgoing->dropped = taken;
  ForgetIncoming();
  gProgramHasWork = true;  // the drop may have changed what the windows show
  return TRUE;
}

}  // namespace

void RunUntil(const bool& done, guint timeoutMs) {
  bool timedOut = false;
  const GSourceFunc giveUp = [](gpointer flag) -> gboolean {
    *static_cast<bool*>(flag) = true;
    return G_SOURCE_REMOVE;
  };
  const guint timer = timeoutMs > 0 ? g_timeout_add(timeoutMs, giveUp, &timedOut) : 0;
  while (!done && !timedOut) g_main_context_iteration(nullptr, TRUE);
  if (timer != 0 && !timedOut) g_source_remove(timer);
}

void ConnectDrops(ShownWindow& shown) {
  gtk_drag_dest_set(shown.area, GtkDestDefaults(0), nullptr, 0, GDK_ACTION_COPY);
  g_signal_connect(shown.area, "drag-motion", G_CALLBACK(DragMotion), nullptr);
  g_signal_connect(shown.area, "drag-leave", G_CALLBACK(Leave), nullptr);
  g_signal_connect(shown.area, "drag-drop", G_CALLBACK(Drop), nullptr);
  g_signal_connect(shown.area, "drag-data-received", G_CALLBACK(DataReceived), nullptr);
}

void StartDragBridge() { SetDragPresenter(&gPresenter); }

void StopDragBridge() {
  SetDragPresenter(nullptr);
  ForgetIncoming();
}

}  // namespace dzgtk
