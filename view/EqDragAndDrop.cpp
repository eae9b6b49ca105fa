// Drags of the selection and drops on the view. A drop never inserts at the
// drop point: it acts at the caret or over the selection, as a paste or a
// palette click does. Dropped data goes through the private drag scrap and
// Paste reads it from there, so a drag or a drop never replaces what the
// user copied; a drop suppressed in its own window changes nothing at all.
#include "view/EqDragAndDrop.h"

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "editor/clipboard/EqClipboard.h"
#include "editor/clipboard/EqCopy.h"
#include "editor/core/CEqEdit.h"
#include "editor/core/EqEditorServices.h"
#include "editor/core/EqWorkingCopy.h"
#include "foundation/MessageItems.h"
#include "foundation/alerts.h"
#include "platform/alerts/Alerts.h"
#include "platform/base/LException.h"
#include "platform/events/Events.h"
#include "platform/scrap/Scrap.h"
#include "preferences/CPref.h"
#include "view/CEqView.h"

namespace {

// Flavours of the program's own drags, palette buttons and clip buttons.
constexpr ScrapFlavorType kFlavorDrag = FourCC("kvap");
constexpr ScrapFlavorType kFlavorButton = PaletteButtonDrag::kFlavor;
constexpr ScrapFlavorType kFlavorFile = FourCC("hfs ");

// An item is taken when it has one of these ('KVFM': another process's
// equation drag).
constexpr ScrapFlavorType kAccepted[] = {edclip::kFlavorPICT, edclip::kFlavorText, kFlavorButton,
                                         kFlavorMacroClip,    edclip::kFlavorPDF,  edclip::kFlavorKVLP,
                                         edclip::kFlavorEMBO, kFlavorFile,         edclip::kFlavorURLName,
                                         edclip::kFlavorUTF8, edclip::kFlavorRTFD, edclip::kFlavorKVFM};

// The drags this program started; a 'kvap' flavour names one by number.
UInt32& drag_count() {
  static UInt32 count = 0;
  return count;
}

// The number of the drag running now (0: none).
UInt32& live_drag() {
  static UInt32 token = 0;
  return token;
}

// The editor whose selection the running drag carries.
CEqEdit*& live_drag_editor() {
  static CEqEdit* editor = nullptr;
  return editor;
}

UInt32 read_u32(const std::string& bytes) {
  UInt32 v = 0;
  for (size_t i = 0; i < 4 && i < bytes.size(); ++i) v = v << 8 | UInt8(bytes[i]);
  return v;
}

// Whether marker stands where a whole comment block can still follow it.
bool has_marker(const std::string& data, std::string_view marker) {
  constexpr size_t kTail = 100;
  if (data.size() < kTail + marker.size()) return false;
  const size_t at = data.find(marker);
  return at != std::string::npos && at < data.size() - kTail;
}

// Whether picture data carries a clip marker the picture reader knows.
bool has_clip_marker(const std::string& picture) {
  return picture.find("KVCL30##########") != std::string::npos ||
         picture.find("KVCL35##########") != std::string::npos;
}

}  // namespace

std::string MacroClipFlavor(UInt32 index) {
  return {char(index >> 24), char(index >> 16), char(index >> 8), char(index)};
}

bool ReadMacroClipFlavor(const std::string& bytes, UInt32* index) {
  if (bytes.size() != 4) return false;
  *index = read_u32(bytes);
  return true;
}

// ---- Drops ----

bool CEqView::ItemIsAcceptable(const DragItem& item) {
  if (item.Has(kFlavorDrag)) return true;
  for (ScrapFlavorType type : kAccepted)
    if (item.Has(type)) return true;
  return false;
}

bool CEqView::ItemIsAcceptable(DragRef drag, DragItemRef item) {
  const DragItem* flavors = ::DragItemOf(drag, item);
  return flavors != nullptr && ItemIsAcceptable(*flavors);
}

bool CEqView::ReceiveDragItem(DragRef drag, DragAttributes, DragItemRef item, Rect&) {
  const DragItem* flavors = ::DragItemOf(drag, item);
  return flavors != nullptr && ReceiveDragItem(*flavors, DropInfoOf(drag));
}

UInt32 CEqView::LiveDragToken() { return live_drag(); }

CEqEdit* CEqView::LiveDragEditor(const std::string& dragFlavor) {
  const bool live = dragFlavor.size() == 4 && live_drag() != 0 && read_u32(dragFlavor) == live_drag();
  return live ? live_drag_editor() : nullptr;
}

bool CEqView::CheckForOptionKey(const DropInfo& drop) {
  return ((drop.startModifiers | drop.dropModifiers) & optionKey) != 0;
}

// A paste of the drag scrap, silent on failure.
bool CEqView::PasteDrop() {
  return RunCommand([](CEqEdit& e) {
           edclip::ScopedDropScrap dropping;
           return e.EPaste();
         }) != 0;
}

bool CEqView::ReceiveDragItem(const DragItem& item, const DropInfo& drop) {
  if (m_editor == nullptr || m_editor->m_root == nullptr) return false;
  Refresh();
  // A drop in the window the drag began in, without Option, is no drop:
  // decided before anything is written.
  const bool suppressed = drop.sameWindow && !CheckForOptionKey(drop);
  const auto nonEmpty = [&](ScrapFlavorType type) {
    const std::string* bytes = item.Find(type);
    return bytes != nullptr && !bytes->empty() ? bytes : nullptr;
  };
  // 'kvap' names a drag of this process by number: the drag scrap holds
  // the selection copied when it began. One of another number (another
  // process's, or an earlier drag's) is not taken: its other flavours are.
  const std::string* own = nonEmpty(kFlavorDrag);
  if (own != nullptr && live_drag() != 0 && read_u32(*own) == live_drag()) return suppressed || PasteDrop();
  if (const std::string* file = item.Find(kFlavorFile)) {
    const auto open = eq_editor_services().open_dropped_file;
    if (open == nullptr || !open(file->c_str())) SysBeep(1);
    return true;
  }
  if (const std::string* clip = nonEmpty(kFlavorMacroClip)) {
    UInt32 index = 0;
    if (!suppressed && ReadMacroClipFlavor(*clip, &index)) RunCommand([&](CEqEdit& e) { return e.EMacro(index); });
    return true;
  }
  if (const std::string* button = nonEmpty(kFlavorButton)) {
    if (!suppressed) DropButton(*button);
    return true;
  }
  // KVF text comes from another process's equation drag.
  for (ScrapFlavorType type : {edclip::kFlavorKVFM, edclip::kFlavorURLName, edclip::kFlavorEMBO, edclip::kFlavorPICT,
                               edclip::kFlavorPDF, edclip::kFlavorText, edclip::kFlavorRTFD}) {
    const std::string* bytes = nonEmpty(type);
    ScrapFlavorType put = type;
    if (type == edclip::kFlavorPICT && bytes != nullptr && !has_clip_marker(*bytes)) continue;
    if (type == edclip::kFlavorText && bytes == nullptr) {
      bytes = nonEmpty(edclip::kFlavorUTF8);
      put = edclip::kFlavorUTF8;
    }
    if (type == edclip::kFlavorRTFD && bytes != nullptr)
      put = has_marker(*bytes, "%%KVFDataBegin") ? edclip::kFlavorPDF : edclip::kFlavorPICT;
    if (bytes == nullptr) continue;
    if (suppressed) return false;
    ClearDragScrap();
    ScrapRef scrap = nullptr;
    if (GetDragScrap(&scrap) != noErr ||
        PutScrapFlavor(scrap, put, kScrapFlavorMaskNone, Size(bytes->size()), bytes->data()) != noErr)
      return false;
    if (PasteDrop()) return true;
  }
  NoteAlertToUser(pastemsg::kList, pastemsg::kNothingDropped);
  return false;
}

std::string PaletteButtonDrag::Encode() const {
  std::string bytes;
  for (SInt32 v : {row, item, source, palette})
    for (int shift = 24; shift >= 0; shift -= 8) bytes += char(UInt32(v) >> shift);
  return bytes;
}

bool PaletteButtonDrag::Decode(const std::string& bytes, PaletteButtonDrag* out) {
  if (bytes.size() != kSize || out == nullptr) return false;
  const auto at = [&](size_t field) { return SInt32(read_u32(bytes.substr(4 * field, 4))); };
  *out = PaletteButtonDrag{at(0), at(1), at(2), at(3)};
  return true;
}

// A palette button inserts through its palette (a row outside it does
// nothing there), a user toolbar button runs its item.
void CEqView::DropButton(const std::string& bytes) {
  PaletteButtonDrag button;
  if (!PaletteButtonDrag::Decode(bytes, &button)) return;
  if (button.source == PaletteButtonDrag::kFromPalette) {
    if (FrontNonFloatingWindow() == nullptr) LException::Throw(kNilPointerError);
    const auto run = eq_editor_services().run_palette_item;
    const bool templates = button.palette != 0;
    // The symbol palette's rows follow the template palette's 18.
    const SInt32 row = templates ? button.row : button.row - 18;
    if (run != nullptr) run(templates, SInt16(row), SInt16(button.item));
    Refresh();
  } else if (button.source == PaletteButtonDrag::kFromUserToolbar) {
    if (m_editor->m_Selection.active != 0 && m_editor->ed_is_single_part_selected())
      SysBeep(1);
    else
      RunCommand([&](CEqEdit& e) { return e.EUser(UInt32(button.item)); });
  }
}

// ---- Drags ----

bool CEqView::ClickToDrag(const EventRecord& mouseDown) {
  if (!WaitMouseMoved(mouseDown.where)) return false;
  CreateDragEvent(mouseDown);
  return true;
}

bool CEqView::CreateDragEvent(const EventRecord& mouseDown) {
  if (m_editor == nullptr) return false;
  KVFlavorData record;
  if (!GetDragItems(m_editor.get(), record)) return false;
  const auto run = eq_editor_services().run_drag;
  const UInt32 outer = std::exchange(live_drag(), record.token);
  CEqEdit* const outerEditor = std::exchange(live_drag_editor(), m_editor.get());
  const bool dragged = run != nullptr && run(mouseDown, record, *m_editor);
  live_drag() = outer;
  live_drag_editor() = outerEditor;
  record.Release();  // what the drag did not take over
  return dragged;
}

bool CEqView::GetDragItems(CEqEdit* editor, KVFlavorData& record) {
  if (editor == nullptr) return false;
  if (editor->m_Selection.active == 0) {
    ForgetSelectionRegion();
    return false;
  }
  // The selection's text goes to the drag scrap, where a drop reads it.
  HString kvf;
  if (!ed_can_copy_selection(*editor) || !editor->ed_block_to_export(kvf) || kvf.is_empty()) return false;
  ClearDragScrap();
  ScrapRef scrap = nullptr;
  if (GetDragScrap(&scrap) != noErr ||
      PutScrapFlavor(scrap, edclip::kFlavorKVFM, kScrapFlavorMaskNone, Size(kvf.length()), kvf.view().data()) != noErr)
    return false;
  record.Release();
  record.outline = m_drawer->SelectionRegion();
  record.token = ++drag_count();
  record.picture = m_drawer->eq_can_make_part_picture(editor, msg::kNoPicture);
  if (record.picture == nullptr) {
    ForgetSelectionRegion();
    record.outline = nullptr;
    return false;
  }
  try {
    std::unique_ptr<CEqEdit> copy = ed_working_copy(*editor, kvf, EqCopyRate::kOwn);
    if (copy == nullptr) return false;
    const EqEditorServices& seam = eq_editor_services();
    HString tex;
    if (seam.write_tex_dialect != nullptr && seam.write_tex_dialect(*copy, copy->m_root, true, tex)) {
      std::string bytes(tex.view());
      bytes.push_back('\0');
      record.tex = NewHandle(Size(bytes.size()));
      if (record.tex != nullptr) std::memcpy(*record.tex, bytes.data(), bytes.size());
    }
    const CPref& o = CPref::GetDefault();
    if (o.clipPutText != 0) {
      record.text = NewHandle(100);
      if (record.text != nullptr && !ed_copy_text_kind(*editor, o.clipTextKind, record.text)) {
        DisposeHandle(record.text);
        record.text = nullptr;
      }
    }
    if (o.clipPutPDF != 0 && seam.make_eps != nullptr && seam.make_pdf != nullptr) {
      std::shared_ptr<CEqEdit> equation(std::move(copy));
      record.pdf = [equation](std::string* bytes) { return edclip::PdfOfEquation(*equation, bytes); };
    }
  } catch (...) {
    return false;
  }
  return true;
}

void KVFlavorData::Release() {
  if (picture != nullptr) KillPicture(picture);
  for (Handle* h : {&tex, &text})
    if (*h != nullptr) DisposeHandle(*h);
  picture = nullptr;
  tex = text = nullptr;
  pdf = nullptr;
}
