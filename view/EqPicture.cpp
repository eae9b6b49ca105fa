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

constexpr UInt32 kColourBits = 0x00FFFFFF;

// Rows a band's world holds above and below the band (see draw_bands).
constexpr SInt16 kBandMargin = 8;

const UInt32* row_of(const PixMap& pm, int v) {
  return reinterpret_cast<const UInt32*>(pm.baseAddr + size_t(v) * size_t(pm.rowBytes));
}

// The colour of the world's top-left pixel: the background it was erased in.
UInt32 corner_colour(GWorldPtr world) { return row_of(**GetGWorldPixMap(world), 0)[0] & kColourBits; }

// The box of the pixels of a world's first `rows` rows outside `frame` (in
// the world's coordinates) that are not the background: what the ink drawn
// past the frame adds to it (ink inside adds nothing, and is not looked
// at). None when there is none.
std::optional<HRect> ink_past(GWorldPtr world, const HRect& frame, int rows, UInt32 background) {
  PixMapHandle map = GetGWorldPixMap(world);
  const PixMap& pm = **map;
  const int width = pm.bounds.right - pm.bounds.left, height = rows;
  const auto row = [&pm](int v) { return row_of(pm, v); };
  constexpr UInt32 kColour = kColourBits;
  // The frame's columns and rows in the world, empty when it is.
  const int frameLeft = std::clamp(int(frame.left - pm.bounds.left), 0, width);
  const int frameRight = std::clamp(int(frame.right - pm.bounds.left), frameLeft, width);
  const int frameTop = std::clamp(int(frame.top - pm.bounds.top), 0, height);
  const int frameBottom = std::clamp(int(frame.bottom - pm.bounds.top), frameTop, height);
  const bool frameEmpty = frameLeft == frameRight || frameTop == frameBottom;
  int left = width, top = height, right = -1, bottom = -1;
  const auto look = [&](const UInt32* pixels, int v, int from, int to) {
    for (int h = from; h < to; ++h) {
      if ((pixels[h] & kColour) == background) continue;
      left = std::min(left, h), right = std::max(right, h);
      top = std::min(top, v), bottom = std::max(bottom, v);
    }
  };
  for (int v = 0; v < height; ++v) {
    const bool besideTheFrame = !frameEmpty && v >= frameTop && v < frameBottom;
    look(row(v), v, 0, besideTheFrame ? frameLeft : width);
    if (besideTheFrame) look(row(v), v, frameRight, width);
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

  // The nodes that reach into `clip` drawn (all of them by default).
  void draw_equation() const { draw_equation(g.equation); }
  void draw_equation(const HRect& clip) const {
    const HRect position{g.shift_h, g.shift_v, g.shift_h, g.shift_v};
    draw.__eq_draw_all(draw.m_eqn->m_root, position, clip);
  }

  // Strokes may hang past the layout's frames (a slash's pen below its
  // end): the equation is drawn where there is room around the frame, and
  // the frame takes in all the ink drawn. None when the picture would be too
  // large (said to the user).
  std::optional<Rect> search_area() const {
    const HRect search = grown_by(g.frame, ink_search_pad(scale));
    if (fits_a_picture(search)) return eqview::qd_rect(search);
    say_too_large(g.frame);
    return std::nullopt;
  }

  // The nodes that reach into `r`, or as near it as ink hangs past a node
  // (the search pad).
  HRect nodes_near(const Rect& r) const {
    const SInt32 pad = ink_search_pad(scale);
    return {std::max(g.equation.left, SInt32(r.left) - pad), std::max(g.equation.top, SInt32(r.top) - pad),
            std::min(g.equation.right, SInt32(r.right) + pad), std::min(g.equation.bottom, SInt32(r.bottom) + pad)};
  }

  // Draws the nodes that reach into `nodes` into the world, erased first,
  // as far as its port reaches.
  void draw_erased(GWorldPtr world, const Rect& erased, const HRect& nodes) const {
    SetGWorld(world, nullptr);
    StColorPenState colours;
    normalize_colours(draw);
    EraseRect(&erased);
    if (!holds_the_equation(world, erased)) EraseRect(&equation);
    draw_equation(nodes);
  }

  // Whether the equation's pixels in the world all lie in `erased` (as in a
  // band's world, which it fills): erasing them again would only cost a
  // pass over the world.
  bool holds_the_equation(GWorldPtr world, const Rect& erased) const {
    Rect bounds, inWorld, inErased;
    GetPortBounds(world, &bounds);
    if (!SectRect(&equation, &bounds, &inWorld)) return true;
    return SectRect(&inWorld, &erased, &inErased) && EqualRect(&inErased, &inWorld);
  }

  // Draws into the world and takes the ink its first `rows` rows hold past
  // the frame into the frame: pixels not of the background, the colour of
  // the search area's top-left pixel (that of the first world drawn).
  void draw_into(GWorldPtr world, const Rect& erased, int rows, const HRect& nodes) {
    draw_erased(world, erased, nodes);
    if (!background) background = corner_colour(world);
    unite(g.frame, ink_past(world, g.frame, rows, *background));
  }

  // These pixels are also the bitmap's, drawn apart from the picture's
  // port, so that what the picture records before them (the background)
  // cannot touch them. A null world when the picture would be too large
  // (said to the user) or there is no room for its pixels; an empty frame
  // when nothing was drawn.
  eqview::PicturePixels draw_pixels() {
    eqview::PicturePixels pixels;
    const std::optional<Rect> all = search_area();
    GWorldPtr world = nullptr;
    if (!all || NewGWorld(&world, 0, &*all, nullptr, nullptr, 0) != noErr) return pixels;
    pixels.world.reset(world);
    draw_into(world, *all, all->bottom - all->top, g.equation);
    pixels.frame = eqview::qd_rect(g.frame);
    pixels.dpi = scale.dpi;
    return pixels;
  }

  // The frame of those pixels without them all: the search area around the
  // frame drawn in strips (above, below, then beside it), each a small world
  // of the nodes that reach near it, whose ink past the frame it takes in;
  // an empty frame drawn whole. False when there is no room for a strip.
  bool find_frame(const Rect& all) {
    const Rect frame = eqview::qd_rect(g.frame);
    const bool empty = EmptyRect(&frame);
    const Rect strips[] = {
        empty ? all : Rect{all.top, all.left, frame.top, all.right},
        {frame.bottom, all.left, all.bottom, all.right},
        {frame.top, all.left, frame.bottom, frame.left},
        {frame.top, frame.right, frame.bottom, all.right},
    };
    for (const Rect& strip : strips) {
      if (EmptyRect(&strip) || (empty && &strip != strips)) continue;
      GWorldPtr drawn = nullptr;
      if (NewGWorld(&drawn, 0, &strip, nullptr, nullptr, 0) != noErr) return false;
      const std::unique_ptr<OpaqueGrafPort, eqview::WorldDisposer> world(drawn);
      draw_into(drawn, strip, strip.bottom - strip.top, nodes_near(strip));
    }
    return true;
  }

  // The same pixels a band of the frame's rows at a time, once the frame is
  // found, into one world the band's height moved down the frame
  // (SetOrigin), each band drawing the nodes that reach near it: false when
  // there is no room for the world or `take` stopped.
  bool draw_bands(int bandRows, const eqview::TakeBand& take, eqview::PictureBands* bands) {
    const std::optional<Rect> all = search_area();
    if (!all || !find_frame(*all)) return false;
    const Rect frame = eqview::qd_rect(g.frame);
    bands->frame = frame;
    bands->dpi = scale.dpi;
    if (EmptyRect(&frame)) return true;  // nothing drawn
    const SInt16 step = SInt16(std::min(bandRows, frame.bottom - frame.top));
    // Each band's world holds rows above and below it too: a shape cut by
    // the world's edge is drawn apart from how it is drawn whole in the
    // rows along the cut (as far as a stroke hangs past a node, and a few
    // rows more).
    const SInt16 margin =
        SInt16(frame.bottom - frame.top > step ? ink_search_pad(scale) + kBandMargin : 0);
    const Rect first{SInt16(frame.top - margin), frame.left, SInt16(frame.top + step + margin), frame.right};
    GWorldPtr drawn = nullptr;
    if (NewGWorld(&drawn, 0, &first, nullptr, nullptr, 0) != noErr) return false;
    const std::unique_ptr<OpaqueGrafPort, eqview::WorldDisposer> world(drawn);
    for (SInt16 top = frame.top; top < frame.bottom; top = SInt16(top + step)) {
      SetGWorld(drawn, nullptr);
      SetOrigin(frame.left, SInt16(top - margin));
      const Rect held{SInt16(top - margin), frame.left, SInt16(top + step + margin), frame.right};
      const Rect rows{top, frame.left, std::min(SInt16(top + step), frame.bottom), frame.right};
      draw_erased(drawn, held, nodes_near(held));
      if (!take(drawn, rows)) return false;
    }
    return true;
  }

  CEqPortDraw& draw;
  const PictureOptions options;
  const eqview::PictureScale scale;
  const eqview::StPictureSetting setting;
  PictureGeometry g;
  const Rect equation;
  std::optional<UInt32> background;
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

bool CEqPortDraw::eq_draw_picture_bands(unsigned short alertIndex, int bandRows, const eqview::TakeBand& take,
                                        eqview::PictureBands* bands) {
  DZ_WALK_HOP();
  bool drawn = false, stopped = false;
  if (m_eqn != nullptr && m_eqn->m_root != nullptr && bandRows > 0) {
    PictureMaking making(*this, *m_eqn);
    StGrafPortSaver port;
    const eqview::TakeBand taking = [&](GWorldPtr world, const Rect& rows) {
      stopped = !take(world, rows);
      return !stopped;
    };
    drawn = making.draw_bands(bandRows, taking, bands);
    if (drawn) m_eqn->m_rect1 = making.g.equation;
    if (EmptyRect(&bands->frame)) drawn = false;
  }
  if (!drawn && !stopped) NoteAlertToUser(kMessageStrings, alertIndex);
  return drawn;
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
