// The overlays with which the user inspects the layout over one node: nest
// shading, bounds and frame, baselines, centre lines, the maximum line width
// and the line spacing of boxes, each under its display switch. They are for
// the screen only: a picture being recorded never receives them.
#include <cmath>

#include "platform/draw/QDRecording.h"
#include "platform/framework/core/UDrawingState.h"
#include "view/CEqPortDraw.h"
#include "view/ViewGeometry.h"

namespace {

// QuickDraw colour channels run from 0 to 0xFFFF, so 0xE700 is a lighter grey than 0xD200: the box
// holding the caret stands out from the other shaded boxes.
constexpr RGBColor kCurrentBoxFill{0xE700, 0xE700, 0xE700};
constexpr RGBColor kBoxFill{0xD200, 0xD200, 0xD200};
constexpr RGBColor kDarkEdge{0x8500, 0x8500, 0x8500};
constexpr RGBColor kLightEdge{0xFD88, 0xFD88, 0xFD88};
constexpr RGBColor kRed{0xFFFF, 0x0000, 0x0000};
constexpr RGBColor kBlue{0x0000, 0x0000, 0xFFFF};
constexpr RGBColor kGreen{0x08FF, 0xCFFF, 0x08FF};
constexpr SInt16 kShadingPattern = 20000;
constexpr SInt16 kOtherNodePattern = 20001;

// A picture is open on the current port exactly while its picture handle is non-null. With no
// current port the answer is false.
bool recording_picture() {
  GrafPtr port = nullptr;
  GetPort(&port);
  return port != nullptr && QDGetPortPicture(port) != nullptr;
}

// Solid black is the fallback, so a missing resource still yields a usable pattern. The bytes are
// copied out of the handle, and the result doesn't depend on the resource staying in memory.
Pattern pattern_resource(SInt16 id) {
  Pattern p;
  GetQDGlobalsBlack(&p);
  if (PatHandle h = GetPattern(id)) p = **h;
  return p;
}

// Leaves the pen at (h1, v1) and the colour set; callers rely on both when they continue the path
// with bare LineTo calls.
void line(const RGBColor& colour, SInt32 h0, SInt32 v0, SInt32 h1, SInt32 v1) {
  RGBForeColor(&colour);
  MoveTo(eqview::qd_coord(h0), eqview::qd_coord(v0));
  LineTo(eqview::qd_coord(h1), eqview::qd_coord(v1));
}

SInt32 round_to_int(double x) { return SInt32(std::round(x)); }

// The frame rectangle in surface coordinates.
struct SurfaceFrame {
  SInt32 left, top, right, bottom;
};

void nest_shading(CEqPortDraw& view, const CEqn& doc, const Rect& B, const SurfaceFrame& f, SInt32 baseline, CEq* node) {
  const Pattern shading = pattern_resource(kShadingPattern);
  const SInt16 w = doc.m_view_rate >= 800 ? 2 : 1;
  if (node->m_type == EQTYPE_BOX) {
    PenPat(&shading);
    const bool current = view.m_eqn != nullptr && view.m_eqn->m_Caret.box == node;
    RGBForeColor(current ? &kCurrentBoxFill : &kBoxFill);
    const Rect r = eqview::qd_rect(f.left, f.top, f.right, f.bottom);
    FillRect(&r, &shading);
    PenSize(w, w);
    PenMode(patCopy);
    // Runs right to left along the top, one pixel outside the frame, so that the next LineTo can
    // carry the dark edge down the left side.
    line(kDarkEdge, f.right + 1, f.top - 1, f.left - 1, f.top - 1);
    LineTo(eqview::qd_coord(f.left - 1), eqview::qd_coord(f.bottom + 1));
    RGBForeColor(&kLightEdge);
    LineTo(eqview::qd_coord(f.right + 1), eqview::qd_coord(f.bottom + 1));
    // Stops w below the dark top edge so as not to paint over it: with w = 2 the dark line covers
    // rows top - 1 and top, and the light one ends at top + 1.
    LineTo(eqview::qd_coord(f.right + 1), eqview::qd_coord(f.top - 1 + w));
  } else if (node->m_type == EQTYPE_MULTIBOX && node->m_parent == nullptr) {
    PenPat(&shading);
    RGBForeColor(&kBoxFill);
    const SInt32 e = doc.m_view_rate >= 800 ? 1 : 0;
    const Rect r = eqview::qd_rect(B.left, B.top, B.right + 4 + e, B.bottom + 4 + e);
    FillRect(&r, &shading);
    if (doc.m_show_master_baseline != 0 || doc.m_show_base != 0)
      line(kRed, f.left, B.top + baseline, B.right, B.top + baseline);
  }
}

// A box's line spacing above (which 1) or below (2) in view pixels; 0 for none.
SInt32 line_spacing_height(const CEqn& doc, const CEq& box, SInt32 which) {
  HUnit spacing = box.GetLineSpacing(which);
  // Written as a negated comparison so that a NaN is turned away together with zero and negative
  // spacing.
  if (!(spacing.value() > 0)) return 0;
  spacing.convert_unit(HUnit::kPoint, doc.eq_get_size_full());
  return SInt32(std::roundf(doc.eq_get_view_size(spacing.value())));
}

void bounds_outline(const CEqn& doc, const SurfaceFrame& f, CEq* node) {
  line(kBlue, f.left, f.top, f.left, f.bottom);
  LineTo(eqview::qd_coord(f.right), eqview::qd_coord(f.bottom));
  LineTo(eqview::qd_coord(f.right), eqview::qd_coord(f.top));
  LineTo(eqview::qd_coord(f.left), eqview::qd_coord(f.top));
  if (node->m_type != EQTYPE_BOX) return;
  Pattern band;
  // The bands lie outside the frame, above and below it, and take the blue left by the outline. A
  // spacing that rounds to 0 pixels paints nothing.
  if (const SInt32 h = line_spacing_height(doc, *node, 1); h > 0) {
    const Rect r = eqview::qd_rect(f.left, f.top - h, f.right, f.top);
    FillRect(&r, GetQDGlobalsLightGray(&band));
  }
  if (const SInt32 h = line_spacing_height(doc, *node, 2); h > 0) {
    const Rect r = eqview::qd_rect(f.left, f.bottom, f.right, f.bottom + h);
    FillRect(&r, GetQDGlobalsGray(&band));
  }
}

void max_width_line(const CEqn& doc, const Rect& B) {
  const float m = doc.eq_get_view_value(doc.spacing(Sp::kMaxLineWidth), doc.eq_get_size_full());
  if (!(m > 0)) return;
  // A tiny positive width still shows: 0.3 pixels rounds to 0 and is raised to 1, just right of
  // B's left edge.
  const SInt32 x = B.left + SInt32(std::max(std::roundf(m), 1.0f));
  PenSize(2, 2);
  line(kRed, x, B.top, x, B.bottom);
}

}  // namespace

// F and baseline are relative to B's top left corner; B is in surface coordinates. With B.left =
// 100 and F.left = 5, the frame starts at 105.
void CEqPortDraw::__draw_bound__(CEqn* eqn, Rect B, Rect F, SInt32 baseline, CEq* node) {
  if (eqn == nullptr || node == nullptr) return;
  if (F.right - F.left < 4 || F.bottom - F.top < 4) return;
  if (recording_picture()) return;
  const CEqn& doc = *eqn;
  const bool top = node->m_parent == nullptr || (node == doc.m_root && node->m_type != EQTYPE_ACCENT);
  const SurfaceFrame f{B.left + F.left, B.top + F.top, B.left + F.right, B.top + F.bottom};
  StColorPenState penAndColours;

  // Shading fills whole areas, so it must come before the lines, which it would otherwise cover.
  // It also changes the pen, hence the full pen setup that follows.
  if (doc.m_show_nest_level != 0) nest_shading(*this, doc, B, f, baseline, node);

  const Pattern pen = pattern_resource(top ? kShadingPattern : kOtherNodePattern);
  PenPat(&pen);
  PenSize(1, 1);
  PenMode(patCopy);
  if (doc.m_show_bounds != 0) bounds_outline(doc, f, node);
  if (doc.m_show_frames != 0) {
    RGBForeColor(&kRed);
    FrameRect(&B);
  }
  const SInt32 y = B.top + baseline;
  if (doc.m_show_baseline != 0) line(kRed, f.left - 1, y, B.right + 1, y);
  if (top && (doc.m_show_master_baseline != 0 || doc.m_show_base != 0)) line(kRed, f.left, y, B.right, y);
  // Halves round away from zero: F.top = 3 and F.bottom = 10 give 6.5, so the line lies 7 below
  // B.top.
  const SInt32 centre = B.top + round_to_int((F.top + F.bottom) * 0.5);
  if (doc.m_show_center_line != 0) line(kGreen, f.left - 1, centre, f.right + 1, centre);
  if (top && doc.m_show_master_center_line != 0) line(kGreen, f.left, centre, f.right, centre);
  // Stays last because it widens the pen to 2 pixels, which would thicken any overlay drawn after
  // it.
  if (top && doc.m_show_max_width_line != 0) max_width_line(doc, B);
}
