// Pictures of an equation, or of the selected part of one, for the
// clipboard, drags, saving and printing: drawn with the view's own drawing
// operations at the copy rate and resolution, with margins, as drawing
// commands or as one bitmap, and carrying the comments that tell a receiver
// where the baseline lies, how large the equation is, and what it is.
#include "view/EqPicture.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "editor/core/EqEditorServices.h"
#include "editor/clipboard/EqPictureComments.h"
#include "editor/core/EqWorkingCopy.h"
#include "foundation/MessageItems.h"
#include "foundation/alerts.h"
#include "model/kvf/KvfReader.h"
#include "model/kvf/KvfWriter.h"
#include "platform/base/WalkHops.h"
#include "platform/events/Events.h"
#include "platform/framework/core/UDrawingState.h"
#include "platform/draw/QDRecording.h"
#include "platform/picture/Pictures.h"
#include "preferences/CEqPref.h"
#include "preferences/CPref.h"
#include "view/CEqPortDraw.h"
#include "view/EqPictureSetting.h"
#include "view/ViewGeometry.h"
#include "view/ViewState.h"

namespace {


SInt16 clamp16(double v) { return SInt16(std::clamp(v, -32768.0, 32767.0)); }

constexpr UInt16 kCautionAlert = 129;

// A port without pixels whose drawing reaches only the picture open on it,
// disposed of at the end of its scope; null when it could not be made.
class StPort {
 public:
  static StPort Recording(const Rect& bounds) { return StPort(QDNewRecordingPort(&bounds)); }
  ~StPort() {
    if (mPort != nullptr) DisposePort(mPort);
  }
  StPort(const StPort&) = delete;
  StPort& operator=(const StPort&) = delete;
  CGrafPtr get() const { return mPort; }

 private:
  explicit StPort(CGrafPtr port) : mPort(port) {}
  CGrafPtr mPort;
};

// Where things go in a picture, in its own coordinates: the equation's
// rectangle E starts at the leftmost ink or nudged node, so that nothing
// left of the root's origin is cut off.
struct PictureGeometry {
  HRect equation;   // E, moved by the left and top margins
  HRect frame;      // P: the picture's frame, margins included
  SInt32 shift_h = 0, shift_v = 0;  // from image coordinates to the picture's
  SInt32 baseline = 0;
  SInt32 margin_h = 0, margin_v = 0;  // the larger of the two margins on each axis
};

PictureGeometry picture_geometry(const CEqEdit& edit, const CEqn& view, const eqview::PictureScale& scale,
                                 bool minimumBox) {
  HRect a, f;
  edit.eq_get_all_frame(a, f);
  const SInt32 left = std::min(a.left, f.left);
  const HRect e{0, 0, std::max(a.right, f.right) - left, a.bottom - a.top};
  const float factor = scale.resolution * scale.rate;
  const SInt32 ml = SInt32(view.getBoundingBoxLeftMargin(HUnit::kPoint) * factor);
  const SInt32 mt = SInt32(view.getBoundingBoxTopMargin(HUnit::kPoint) * factor);
  const SInt32 mr = SInt32(std::round(view.getBoundingBoxRightMargin(HUnit::kPoint) * factor));
  const SInt32 mb = SInt32(std::round(view.getBoundingBoxBottomMargin(HUnit::kPoint) * factor));
  PictureGeometry g;
  const HRect base = minimumBox ? eqview::offset_by(f, -left, -a.top) : e;
  g.frame = {base.left, base.top, base.right + ml + mr, base.bottom + mt + mb};
  g.equation = eqview::offset_by(e, ml, mt);
  g.shift_h = ml - left;
  g.shift_v = mt - a.top;
  // The root's own baseline: a node nudged above the root does not move it.
  const CEq* root = edit.m_root;
  g.baseline = root->m_bounds.top + root->m_baseline + g.shift_v;
  g.margin_h = std::max(ml, mr);
  g.margin_v = std::max(mt, mb);
  return g;
}

struct PictureOptions {
  UInt16 resolution = 72;
  bool bitmap = false;
  bool white_background = false;
  bool minimum_box = false;
};

}  // namespace

namespace eqview {

PictureScale picture_scale(UInt16 resolution, UInt16 copyRate, bool bitmap, bool mouseDown) {
  PictureScale s;
  // A resolution of 0 would make every size 0; it counts as one dot per inch.
  const float dpi = float(std::max<UInt16>(resolution, 1));
  s.resolution = dpi < 72 ? 1.0f : dpi / 72.0f;
  if (bitmap && copyRate > 300) s.resolution = dpi * 300.0f / 72.0f / float(copyRate);
  s.rate = mouseDown ? 1.0f : std::min(float(copyRate) / 100.0f, 8.0f);
  s.view_rate = SInt16(std::max(1.0f, std::trunc(s.resolution * s.rate * 100.0f)));
  s.dpi = SInt16(std::max(1L, std::lround(72.0 * s.view_rate / 100.0)));
  s.comment_scale = s.resolution < 1.0f ? double(s.resolution) : std::trunc(double(s.resolution));
  return s;
}

}  // namespace eqview

void MakeDezodavovPicComment(CEqn* eqn, CEqEdit* edit, HRect& frame, HString* text, long baselineY, double scale) {
  if (eqn == nullptr || edit == nullptr || !(scale > 0)) return;
  const CPref* options = CEqPref::sImpExpOptions;
  const SInt16 shift = options != nullptr ? options->pictBaselineShift : 0;
  const float b = float(scale);
  const SInt16 base = clamp16(std::round(shift / 10.0 + double(float(frame.bottom - baselineY) / b)));
  eqpict::WriteComment(eqpict::kApplicationComment, eqpict::baseline_comment(base));
  const SInt16 width = clamp16(std::round(float(eqview::width_of(frame)) / b));
  const SInt16 height = clamp16(std::round(float(eqview::height_of(frame)) / b));
  eqpict::WriteComment(eqpict::kCreatorComment, eqpict::size_comment(base, width, height));
  HString kvf;
  if (text != nullptr)
    kvf.copy(*text);
  else
    eq_save_all(*edit, kvf);
  const std::string_view bytes = kvf.view();
  eqpict::WriteComment(eqpict::kApplicationComment, eqpict::equation_comment(bytes.data(), bytes.size()));
}

// ---- Making the picture ----

namespace {

PictureOptions picture_options() {
  PictureOptions o;
  if (const CPref* p = CEqPref::sImpExpOptions) {
    o.resolution = UInt16(p->imageResolution);
    o.bitmap = p->useBitmapPICT != 0;
    o.white_background = p->whiteBackground != 0;
    o.minimum_box = p->useMinimumBoundingBox != 0;
  }
  return o;
}

HRect grown_by(const HRect& r, SInt32 d) { return {r.left - d, r.top - d, r.right + d, r.bottom + d}; }

void unite(HRect& into, const std::optional<HRect>& r) {
  if (!r) return;
  into = {std::min(into.left, r->left), std::min(into.top, r->top), std::max(into.right, r->right),
          std::max(into.bottom, r->bottom)};
}

// Room enough around a frame for every stroke that hangs past it: four
// points at the picture's scale.
SInt32 ink_search_pad(const eqview::PictureScale& scale) {
  return SInt32(std::ceil(4 * scale.resolution * scale.rate)) + 2;
}

// The box of the pixels of a world that differ from its top-left one, the
// background it was erased in; none when all are alike.
std::optional<HRect> ink_box(GWorldPtr world) {
  PixMapHandle map = GetGWorldPixMap(world);
  const PixMap& pm = **map;
  const int width = pm.bounds.right - pm.bounds.left, height = pm.bounds.bottom - pm.bounds.top;
  const auto row = [&](int v) { return reinterpret_cast<const UInt32*>(pm.baseAddr + size_t(v) * size_t(pm.rowBytes)); };
  constexpr UInt32 kColour = 0x00FFFFFF;
  const UInt32 background = row(0)[0] & kColour;
  int left = width, top = height, right = -1, bottom = -1;
  for (int v = 0; v < height; ++v) {
    const UInt32* pixels = row(v);
    for (int h = 0; h < width; ++h) {
      if ((pixels[h] & kColour) == background) continue;
      left = std::min(left, h), right = std::max(right, h);
      top = std::min(top, v), bottom = std::max(bottom, v);
    }
  }
  if (right < 0) return std::nullopt;
  return HRect{pm.bounds.left + left, pm.bounds.top + top, pm.bounds.left + right + 1, pm.bounds.top + bottom + 1};
}

// A picture's coordinates, and the drawing layer's, are 16-bit: a larger
// picture would be cut off.
bool fits_a_picture(const HRect& frame) {
  const auto fits = [](SInt32 v) { return v >= -32768 && v <= 32767; };
  return fits(frame.left) && fits(frame.top) && fits(frame.right) && fits(frame.bottom) &&
         eqview::width_of(frame) <= 32767 && eqview::height_of(frame) <= 32767;
}

void say_too_large(const HRect& frame) {
  const std::string size = std::to_string(eqview::width_of(frame)) + " x " + std::to_string(eqview::height_of(frame));
  CautionAlertToUser(kMessageStrings, msg::kPictureTooLarge, size, kCautionAlert);
}

// The background of the picture's ports: black on white, or on the
// document's background colour.
void normalize_colours(CEqPortDraw& draw) {
  StColorPenState::Normalize();
  draw.eq_apply_background_color();
}

// One picture's making at the copy scale: the view set to it for as long as
// the making lasts, where things go, and the equation drawn once.
struct PictureMaking {
  PictureMaking(CEqPortDraw& drawer, CEqEdit& edit)
      : draw(drawer),
        options(picture_options()),
        scale(eqview::picture_scale(options.resolution, UInt16(CEqPref::sCopyRateStatus), options.bitmap, Button())),
        setting(*drawer.m_eqn, edit, scale.view_rate),
        g(picture_geometry(edit, *drawer.m_eqn, scale, options.minimum_box)),
        equation(eqview::qd_rect(g.equation)) {}

  void draw_equation() const {
    const HRect position{g.shift_h, g.shift_v, g.shift_h, g.shift_v};
    draw.__eq_draw_all(draw.m_eqn->m_root, position, g.equation);
  }

  // Strokes may hang past the layout's frames (a slash's pen below its
  // end): the equation is drawn first where there is room around the frame,
  // and the frame takes in all the ink drawn. These pixels are also the
  // bitmap's, drawn apart from the picture's port, so that what the
  // picture records before them (the background) cannot touch them. A null
  // world when the picture would be too large (said to the user) or there is
  // no room for its pixels; an empty frame when nothing was drawn.
  eqview::PicturePixels draw_pixels() {
    eqview::PicturePixels pixels;
    const HRect search = grown_by(g.frame, ink_search_pad(scale));
    if (!fits_a_picture(search)) {
      say_too_large(g.frame);
      return pixels;
    }
    const Rect all = eqview::qd_rect(search);
    GWorldPtr world = nullptr;
    if (NewGWorld(&world, 0, &all, nullptr, nullptr, 0) != noErr) return pixels;
    pixels.world.reset(world);
    {
      SetGWorld(world, nullptr);
      StColorPenState colours;
      normalize_colours(draw);
      EraseRect(&all);
      EraseRect(&equation);
      draw_equation();
    }
    unite(g.frame, ink_box(world));
    pixels.frame = eqview::qd_rect(g.frame);
    pixels.dpi = scale.dpi;
    return pixels;
  }

  CEqPortDraw& draw;
  const PictureOptions options;
  const eqview::PictureScale scale;
  const eqview::StPictureSetting setting;
  PictureGeometry g;
  const Rect equation;
};

}  // namespace

PicHandle CEqPortDraw::eq_make_pictureForCAndP(CEqEdit* edit, HString* text) {
  if (m_eqn == nullptr || edit == nullptr || edit->m_root == nullptr) return nullptr;
  PictureMaking making(*this, *edit);
  StGrafPortSaver port;
  const eqview::PicturePixels drawn = making.draw_pixels();
  if (drawn.world == nullptr) return nullptr;
  edit->m_rect1 = making.g.equation;
  if (EmptyRect(&drawn.frame)) return nullptr;  // nothing drawn: no picture to make

  // The picture is recorded into a port without pixels: nothing reads them
  // back, and a second world the size of the first would double the memory
  // a large picture takes while it is made.
  const Rect& frame = drawn.frame;
  const Rect& equation = making.equation;
  const PictureOptions& options = making.options;
  const eqview::PictureScale& scale = making.scale;
  const PictureGeometry& g = making.g;
  const StPort recording = StPort::Recording(frame);
  if (recording.get() == nullptr) return nullptr;
  auto erase_background = [&] {
    EraseRect(&frame);
    EraseRect(&equation);
  };

  SetGWorld(recording.get(), nullptr);
  StColorPenState colours;
  normalize_colours(*this);
  erase_background();
  OpenCPicParams params;
  params.srcRect = frame;
  params.hRes = params.vRes = Fixed(scale.dpi) << 16;
  PicHandle picture = OpenCPicture(&params);
  if (picture == nullptr) return nullptr;
  try {
    HRect commentFrame = g.frame;
    auto write_comments = [&] {
      MakeDezodavovPicComment(m_eqn, edit, commentFrame, text, g.baseline, scale.comment_scale);
    };
    auto erase_white_background = [&] {
      if (!options.white_background) return;
      const SInt32 dh = SInt32(float(g.margin_h + 2) * scale.resolution * scale.rate);
      const SInt32 dv = SInt32(float(g.margin_v + 2) * scale.resolution * scale.rate);
      const Rect grown = eqview::qd_rect(g.frame.left - dh, g.frame.top - dv, g.frame.right + dh, g.frame.bottom + dv);
      EraseRect(&grown);
      EraseRect(&equation);
    };
    if (options.bitmap) {
      write_comments();
      erase_white_background();
      StColorState blackOnWhite;
      StColorState::Normalize();
      CopyBits(GetPortBitMapForCopyBits(drawn.world.get()), GetPortBitMapForCopyBits(recording.get()), &frame, &frame,
               srcCopy, nullptr);
    } else {
      erase_white_background();
      write_comments();
      making.draw_equation();
    }
  } catch (...) {
    ClosePicture();
    KillPicture(picture);
    throw;
  }
  ClosePicture();
  if (GetHandleSize(reinterpret_cast<Handle>(picture)) == 0) {
    KillPicture(picture);
    return nullptr;
  }
  return picture;
}

eqview::PicturePixels CEqPortDraw::eq_can_make_picture_pixels(unsigned short alertIndex) {
  DZ_WALK_HOP();
  eqview::PicturePixels pixels;
  if (m_eqn != nullptr && m_eqn->m_root != nullptr) {
    PictureMaking making(*this, *m_eqn);
    StGrafPortSaver port;
    pixels = making.draw_pixels();
    if (pixels.world != nullptr) m_eqn->m_rect1 = making.g.equation;
    if (EmptyRect(&pixels.frame)) pixels.world.reset();
  }
  if (pixels.world == nullptr) NoteAlertToUser(kMessageStrings, alertIndex);
  return pixels;
}

PicHandle CEqPortDraw::eq_make_picture() { return eq_make_pictureForCAndP(m_eqn, nullptr); }

PicHandle CEqPortDraw::eq_make_picture(CEqEdit* edit) {
  if (edit == nullptr || edit->m_Selection.active == 0) return nullptr;
  try {
    HString text;
    if (!edit->ed_block_to_export(text)) return nullptr;
    std::unique_ptr<CEqEdit> selection = ed_working_copy(*edit, text);
    if (selection == nullptr) return nullptr;
    PicHandle picture = eq_can_make_picture(selection.get(), msg::kNoPicture, nullptr);
    if (picture != nullptr) HLock(reinterpret_cast<Handle>(picture));
    return picture;
  } catch (...) {
    return nullptr;
  }
}

PicHandle CEqPortDraw::eq_can_make_part_picture(CEqEdit* edit, unsigned short alertIndex) {
  if (edit == nullptr) return nullptr;
  const KvfSelection s = edit->ed_selection();
  const bool empty = s.first_box == s.last_box && s.first_anchor != nullptr && s.first_anchor == s.last_anchor &&
                     s.first_anchor->m_child == nullptr;
  if (empty) return nullptr;
  PicHandle picture = eq_make_picture(edit);
  if (picture == nullptr) NoteAlertToUser(kMessageStrings, alertIndex);
  return picture;
}

PicHandle CEqPortDraw::eq_can_make_picture(unsigned short alertIndex, unsigned short viewRate) {
  if (m_eqn == nullptr) return nullptr;
  if (viewRate != 0) m_eqn->eq_set_view_rate(SInt16(viewRate));
  PicHandle picture = eq_make_picture();
  if (picture == nullptr) NoteAlertToUser(kMessageStrings, alertIndex);
  return picture;
}

PicHandle CEqPortDraw::eq_can_make_picture(CEqEdit* edit, unsigned short alertIndex, HString* text) {
  PicHandle picture = eq_make_pictureForCAndP(edit, text);
  if (picture == nullptr) NoteAlertToUser(kMessageStrings, alertIndex);
  return picture;
}

// ---- The editor's clipboard pictures ----

namespace {

PicHandle clipboard_picture(CEqEdit& edit, HString* text) {
  CEqPortDraw drawer(&edit);
  return drawer.eq_make_pictureForCAndP(&edit, text);
}

}  // namespace

void eq_use_view_pictures() { eq_editor_services().make_picture = clipboard_picture; }
