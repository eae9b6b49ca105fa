// The bridge between the program's clipboard and the desktop's CLIPBOARD
// selection. The program's flavours are offered under their MIME targets and
// served, promises made, when another program asks. Another owner's targets
// become promised flavours, each fetched at most once per change, with a
// time-out and a size cap so that an owner that never answers, or answers
// too much, costs a paste and nothing more.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/gtk/GtkBackend.h"
#include "platform/scrap/DesktopFlavors.h"
#include "platform/scrap/Scrap.h"

namespace dzgtk {
namespace {

// The target info of a PNG made from 'PICT' (others are the table's indexes).
constexpr guint kPngOfPicture = 1000;

GtkClipboard* DesktopClipboard() { return gtk_clipboard_get(GDK_SELECTION_CLIPBOARD); }

// The owner of the program's claims, so that the program knows its own.
GObject* gOwner = nullptr;
// Another program took the clipboard since it was last read; at start the
// clipboard's owner, if any, is another program.
bool gForeignChange = true;
// Rises with every change of owner: a promise of an earlier owner fetches nothing.
unsigned gGeneration = 0;

bool OwnedByProgram() { return gOwner != nullptr && gtk_clipboard_get_owner(DesktopClipboard()) == gOwner; }

// ---- Serving the program's flavours ------------------------------------------------------

// The bytes of a target; false for a failed promise (the asker gets nothing).
bool BytesOfTarget(guint info, std::string* bytes) {
  if (info == kPngOfPicture) {
    std::string picture;
    return ScrapFlavorBytes(kScrapFlavorTypePicture, &picture) && PngOfPicture(picture, bytes);
  }
  const DesktopFlavor& flavor = DesktopFlavorsBegin()[info];
  if (!ScrapFlavorBytes(flavor.type, bytes)) return false;
  *bytes = BytesForDesktop(flavor.type, *bytes);
  return true;
}

void Serve(GtkClipboard*, GtkSelectionData* selection, guint info, gpointer) {
  std::string bytes;
  if (!BytesOfTarget(info, &bytes)) return;
  gtk_selection_data_set(selection, gtk_selection_data_get_target(selection), 8,
                         reinterpret_cast<const guchar*>(bytes.data()), gint(bytes.size()));
}

void Released(GtkClipboard*, gpointer) {}

// Every target of each flavour, the offered one first; the flavour's index
// is the target's info.
std::vector<GtkTargetEntry> TargetsOf(const std::vector<ScrapFlavorType>& types) {
  std::vector<GtkTargetEntry> targets;
  for (const ScrapFlavorType type : types) {
    const DesktopFlavor* flavor = DesktopFlavorOfType(type);
    if (flavor == nullptr) continue;
    const guint index = guint(flavor - DesktopFlavorsBegin());
    targets.push_back({const_cast<gchar*>(flavor->offered), 0, index});
    for (const char* other : flavor->accepted)
      if (other != nullptr) targets.push_back({const_cast<gchar*>(other), 0, index});
  }
  // 'PICT' stays in the process: other programs get a PNG of it.
  const auto has = [&types](ScrapFlavorType t) { return std::find(types.begin(), types.end(), t) != types.end(); };
  if (has(kScrapFlavorTypePicture) && !has(FourCC("PNGf")) && CanMakePngOfPicture())
    targets.push_back({const_cast<gchar*>("image/png"), 0, kPngOfPicture});
  return targets;
}

// What a clipboard manager keeps after the program ends.
void AllowStoring(const std::vector<ScrapFlavorType>& types) {
  std::vector<GtkTargetEntry> kept;
  for (const ScrapFlavorType keep : {kScrapFlavorTypeText, FourCC("PNGf"), FourCC("KVFM")})
    if (std::find(types.begin(), types.end(), keep) != types.end())
      kept.push_back({const_cast<gchar*>(DesktopFlavorOfType(keep)->offered), 0, 0});
  gtk_clipboard_set_can_store(DesktopClipboard(), kept.data(), gint(kept.size()));
}

// ---- Fetching another owner's flavours ---------------------------------------------------

// One request's answer; shared with the toolkit's callback, which may come
// after the requester gave up.
struct Answer {
  bool done = false;
  bool ok = false;
  std::string bytes;
  std::vector<GdkAtom> targets;
};

void Received(GtkClipboard*, GtkSelectionData* selection, gpointer data) {
  std::unique_ptr<std::shared_ptr<Answer>> holder(static_cast<std::shared_ptr<Answer>*>(data));
  Answer& answer = **holder;
  answer.done = true;
  const gint length = selection ? gtk_selection_data_get_length(selection) : -1;
  if (length < 0 || length > kLargestFetch) return;
  const guchar* bytes = gtk_selection_data_get_data(selection);
  answer.bytes.assign(reinterpret_cast<const char*>(bytes), size_t(length));
  GdkAtom* atoms = nullptr;
  gint count = 0;
  if (gtk_selection_data_get_targets(selection, &atoms, &count)) {
    answer.targets.assign(atoms, atoms + count);
    g_free(atoms);
  }
  answer.ok = true;
}

// Asks the owner for `target` and waits until it answers or the time is up.
std::shared_ptr<Answer> FetchFromOwner(GdkAtom target) {
  auto answer = std::make_shared<Answer>();
  gtk_clipboard_request_contents(DesktopClipboard(), target, Received, new std::shared_ptr<Answer>(answer));
  RunUntil(answer->done, kFetchTimeoutMs);
  return answer;
}

using TargetRead = std::function<const Answer&()>;

ScrapFlavorMaker Promise(const DesktopFlavor& flavor, TargetRead read) {
  const unsigned generation = gGeneration;
  return [&flavor, read = std::move(read), generation](std::string* bytes) {
    if (generation != gGeneration) return false;
    const Answer& answer = read();
    return answer.ok && BytesFromDesktop(flavor.type, answer.bytes, bytes);
  };
}

// The first target of `flavor` that the owner offers, or none.
GdkAtom OfferedTarget(const DesktopFlavor& flavor, const std::vector<GdkAtom>& offered) {
  for (const GdkAtom atom : offered) {
    gchar* name = gdk_atom_name(atom);
    const bool match = DesktopFlavorTakes(flavor, name);
    g_free(name);
    if (match) return atom;
  }
  return GDK_NONE;
}

void OwnerChanged(GtkClipboard*, GdkEvent*, gpointer) {
  if (OwnedByProgram()) return;
  gForeignChange = true;
  ++gGeneration;
}

class DesktopScrapBridge final : public ScrapBridge {
 public:
  void Offer(const std::vector<ScrapFlavorType>& types) override {
    const std::vector<GtkTargetEntry> targets = TargetsOf(types);
    if (targets.empty()) return;
    gtk_clipboard_set_with_owner(DesktopClipboard(), targets.data(), guint(targets.size()), Serve, Released, gOwner);
    AllowStoring(types);
    gForeignChange = false;
  }

  void Refresh() override {
    if (!gForeignChange || OwnedByProgram()) return;
    gForeignChange = false;
    const std::shared_ptr<Answer> answer = FetchFromOwner(gdk_atom_intern_static_string("TARGETS"));
    std::vector<std::pair<ScrapFlavorType, ScrapFlavorMaker>> flavors;
    std::map<GdkAtom, TargetRead> reads;
    for (const DesktopFlavor* f = DesktopFlavorsBegin(); f != DesktopFlavorsEnd(); ++f) {
      const GdkAtom target = OfferedTarget(*f, answer->targets);
      if (target == GDK_NONE) continue;
      auto [read, fresh] = reads.try_emplace(target);
      if (fresh) read->second = ReadOnce<Answer>([target] { return FetchFromOwner(target); });
      flavors.emplace_back(f->type, Promise(*f, read->second));
    }
    ReplaceScrapFromDesktop(std::move(flavors));
  }
};

DesktopScrapBridge gBridge;

}  // namespace

void StartClipboardBridge() {
  gOwner = G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr));
  gForeignChange = true;
  g_signal_connect(DesktopClipboard(), "owner-change", G_CALLBACK(OwnerChanged), nullptr);
  SetScrapBridge(&gBridge);
}

void StopClipboardBridge() {
  if (gOwner == nullptr) return;
  SetScrapBridge(nullptr);
  if (OwnedByProgram()) gtk_clipboard_store(DesktopClipboard());
  g_signal_handlers_disconnect_by_func(DesktopClipboard(), reinterpret_cast<gpointer>(OwnerChanged), nullptr);
  gtk_clipboard_clear(DesktopClipboard());
  g_clear_object(&gOwner);
}

}  // namespace dzgtk
