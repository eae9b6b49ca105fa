/*
 * Draws equations into recorded pictures and adds the current selection to the shared macro list.
 * do_add_macro has ed_make_macro export the selection as KVF text; ed_macro_picture reads that
 * text into a temporary tree, and ed_eqn_to_pict records the tree between OpenPicture and
 * ClosePicture. The text handle and the picture travel as a pair: both go to the list when Append
 * succeeds, and both are released when a later step fails.
 */
#include "editor/palette/EqMacroItems.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "editor/core/CEqEdit.h"
#include "editor/core/EqDisplaySwitches.h"
#include "editor/core/EqEditorServices.h"
#include "editor/clipboard/EqPictureComments.h"
#include "model/CEqDraw.h"
#include "model/EqTree.h"
#include "model/kvf/KvfReader.h"
#include "model/kvf/KvfState.h"
#include "platform/draw/QDRecording.h"
#include "platform/draw/Quickdraw.h"
#include "platform/picture/Pictures.h"

namespace {

// The off-screen world a picture is recorded in, the port and device put
// back at the end.
class StPictureWorld {
 public:
  explicit StPictureWorld(const Rect& bounds) {
    // The current port and device are read before the world is made, so the destructor can put
    // them back even when NewGWorld fails.
    GetGWorld(&mPort, &mDevice);
    if (NewGWorld(&mWorld, 0, &bounds, nullptr, nullptr, 0) != noErr) mWorld = nullptr;
    if (mWorld != nullptr) SetGWorld(mWorld, mDevice);
  }
  ~StPictureWorld() {
    // The old port comes back before the world is disposed of, so the current port is never a
    // freed one.
    SetGWorld(mPort, mDevice);
    if (mWorld != nullptr) DisposeGWorld(mWorld);
  }
  StPictureWorld(const StPictureWorld&) = delete;
  StPictureWorld& operator=(const StPictureWorld&) = delete;
  bool ok() const { return mWorld != nullptr; }

 private:
  CGrafPtr mPort = nullptr;
  GDHandle mDevice = nullptr;
  GWorldPtr mWorld = nullptr;
};

// The longest name a macro has (a length byte).
constexpr size_t kMaxName = 255;

// "title-n" for the smallest n from 1 that no macro is named; the title is
// cut so that the name fits its length byte.
std::string free_macro_name(const std::string& title, const MacroHotKey& macros) {
  for (UInt32 n = 1;; ++n) {
    const std::string suffix = "-" + std::to_string(n);
    // A 255-byte title with n = 10 is cut to 252 bytes and becomes 255 with "-10".
    const std::string name = title.substr(0, kMaxName - suffix.size()) + suffix;
    bool taken = false;
    for (UInt32 i = 0; i < macros.m_names.GetCount() && !taken; ++i) {
      const unsigned char* existing = macros.m_names.Element(i)->text;
      // Names are Pascal strings: the length byte is compared first, so memcmp only runs over
      // equal lengths.
      taken = existing[0] == name.size() && std::memcmp(existing + 1, name.data(), name.size()) == 0;
    }
    if (!taken) return name;
  }
}

}  // namespace

PicHandle ed_eqn_to_pict(CEqEdit& e, CEq* node, Handle text) {
  if (node == nullptr || e.m_draw == nullptr) return nullptr;
  HRect bounds, frame;
  e.eq_get_frame_nudge(node, bounds, frame);
  Rect r;
  frame.get_qd_rect(r);
  StPictureWorld world(r);
  if (!world.ok()) return nullptr;
  PicHandle picture = OpenPicture(&r);
  if (picture == nullptr) return nullptr;
  if (text != nullptr) {
    // The same comment the clipboard's pictures carry; none for a text too
    // long for a comment's length.
    const size_t n = size_t(GetHandleSize(text));
    eqpict::WriteComment(eqpict::kApplicationComment, eqpict::equation_comment(*text, n));
  }
  // The baseline in points above the frame's bottom, as every picture of
  // the program gives it.
  const SInt32 rate = e.m_view_rate > 0 ? e.m_view_rate : 100;
  const SInt32 baseline = node->m_bounds.top + node->m_baseline;
  // At rate 200, a frame bottom 20 units below the baseline gives 20 * 100 / 200 = 10. The clamp
  // keeps the result within SInt16 before the cast.
  const SInt16 base = SInt16(std::clamp<SInt32>((frame.bottom - baseline) * 100 / rate, -32768, 32767));
  eqpict::WriteComment(eqpict::kApplicationComment, eqpict::baseline_comment(base));
  {
    StDisplaySwitches switches(e);
    switches.all_off();
    e.m_draw->__eq_draw_all(node, bounds, bounds);
  }
  ClosePicture();
  return picture;
}

PicHandle ed_macro_picture(CEqEdit& e, const char* kvf, Handle text, short rate) {
  CKvfReader reader(e, KvfBudget(), KvfReadOptions{false});
  CEq* tree = reader.eq_load(kvf, EQSIZE(0));
  if (tree == nullptr) return nullptr;
  const SInt16 was = e.m_view_rate;
  // The rate has to stay set through both layout and drawing, since ed_eqn_to_pict divides by the
  // same m_view_rate for the baseline. It is put back whether or not a picture was made.
  e.m_view_rate = rate;
  e.eq_set_all_flag(tree, kEqStateNew, 1);
  e.eq_set_all_flag(tree, EQFLAG_CALCED | EQFLAG_DRAWN, 0);
  e.eq_calc_all(tree);
  PicHandle picture = ed_eqn_to_pict(e, tree, text);
  e.m_view_rate = was;
  eq_delete_all(tree);
  return picture;
}

bool ed_make_macro(CEqEdit& e, Handle& text, PicHandle& picture, short rate) {
  text = nullptr;
  picture = nullptr;
  if (e.m_Selection.active == 0) return false;
  HString kvf;
  if (!e.ed_block_to_export(kvf) || kvf.is_empty()) return false;
  // The text is copied before detach takes the handle away from kvf, because the reader is given a
  // null-terminated string without a length.
  const std::string bytes(kvf.view());
  text = kvf.detach();
  picture = ed_macro_picture(e, bytes.c_str(), text, rate);
  if (picture != nullptr) return true;
  if (text != nullptr) DisposeHandle(text);
  text = nullptr;
  return false;
}

bool do_add_macro(CEqEdit& e, short rate) {
  Handle text = nullptr;
  PicHandle picture = nullptr;
  if (!ed_make_macro(e, text, picture, rate)) return false;
  const auto front = eq_editor_services().front_document;
  const auto window = kvf_environment().document_window;
  CEqEdit* document = front != nullptr ? front() : nullptr;
  Str255 title{};
  Rect where{};
  // The front document supplies only the title, while the selection came from e. The null tests
  // must stay ahead of the call that dereferences document.
  if (document == nullptr || window == nullptr || !window(*document, title, where)) {
    DisposeHandle(text);
    KillPicture(picture);
    return false;
  }
  const std::string name = free_macro_name(std::string(reinterpret_cast<const char*>(title + 1), title[0]),
                                           CEqEdit::m_EqMacroHotKey);
  Str255 pascal{};
  // The length fits one byte because free_macro_name returns at most kMaxName bytes.
  pascal[0] = UInt8(name.size());
  std::memcpy(pascal + 1, name.data(), name.size());
  const HOTKEY none{};
  if (CEqEdit::m_EqMacroHotKey.Append(&none, text, reinterpret_cast<Handle>(picture), pascal)) return true;
  DisposeHandle(text);
  KillPicture(picture);
  return false;
}
