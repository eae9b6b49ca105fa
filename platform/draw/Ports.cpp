// Graphics ports, off-screen worlds, colours, patterns and the pen state, and
// the one place where shapes become pixels.
#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/base/MappedPages.h"
#include "platform/draw/QDPrivate.h"
#include "platform/memory/MacMemory.h"
#include "platform/resources/Resources.h"

// Pixels are 32 bits deep whatever the device, so the depth is only what GetDeviceDepth reports.
struct GDevice {
  SInt16 depth = 32;
};

namespace {

GDevice gMainDevice;
// A device handle is a pointer to a master pointer. This variable plays the master pointer, so the
// main device needs no heap block and &gMainDeviceMaster is its handle.
GDevice* gMainDeviceMaster = &gMainDevice;
GDHandle gCurrentDevice = &gMainDeviceMaster;
CGrafPtr gCurrentPort = nullptr;
CGrafPtr gDefaultPort = nullptr;

// A set bit takes the fore colour and a clear bit the back colour. Dark gray (0x77, 0xDD) sets 6
// bits of 8 in each row, gray 4 and light gray 2.
const Pattern kBlack{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
const Pattern kWhite{{0, 0, 0, 0, 0, 0, 0, 0}};
const Pattern kGray{{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}};
const Pattern kLightGray{{0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22}};
const Pattern kDarkGray{{0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD}};

void InitPortState(CGrafPtr p) {
  p->pen = PenState{};
  p->pen.pnSize = Point{1, 1};
  p->pen.pnMode = patCopy;
  p->pen.pnPat = kBlack;
  p->pnVis = 0;
  p->fg = RGBColor{0, 0, 0};
  p->bg = RGBColor{0xFFFF, 0xFFFF, 0xFFFF};
  // With the white pattern all bits are clear, so an erase fills with the plain back colour.
  p->bkPat = kWhite;
  p->text = TextState{};
}

// A port's pixels: white, none for an empty size.
struct Pixels {
  UInt8* bytes = nullptr;
  cairo_surface_t* surface = nullptr;
  int width = 0, height = 0, stride = 0;
};

// False when the memory cannot be had.
bool NewPixels(int width, int height, Pixels* out) {
  *out = Pixels{};
  out->width = std::max(0, width);
  out->height = std::max(0, height);
  // An empty size counts as success with null bytes and surface, so code that uses a port's pixels
  // has to test for null first.
  if (out->width == 0 || out->height == 0) return true;
  out->stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, out->width);
  if (out->stride <= 0) return false;
  const Size bytes = Size(out->stride) * out->height;
  out->bytes = reinterpret_cast<UInt8*>(NewPtr(bytes));
  if (!out->bytes) return false;
  AdviseHugePages(out->bytes, size_t(bytes));
  // Setting every byte to 0xFF makes the pixels white, and also sets the unused top byte of each
  // 32-bit pixel. Readers of single pixels mask that byte off.
  std::fill(out->bytes, out->bytes + bytes, UInt8(0xFF));
  out->surface =
      cairo_image_surface_create_for_data(out->bytes, CAIRO_FORMAT_RGB24, out->width, out->height, out->stride);
  return true;
}

// Moves the pixels out of the port so that they can be freed or replaced. Width, height, stride
// and the pixmap's base address keep their old values until GivePixels sets them, so nothing may
// draw in between.
Pixels TakePixels(CGrafPtr p) {
  Pixels old{p->pixels, p->surface, p->width, p->height, p->stride};
  p->pixels = nullptr;
  p->surface = nullptr;
  return old;
}

void GivePixels(CGrafPtr p, const Pixels& px) {
  p->pixels = px.bytes;
  p->surface = px.surface;
  p->width = px.width;
  p->height = px.height;
  p->stride = px.stride;
  p->pixmap.baseAddr = reinterpret_cast<Ptr>(p->pixels);
  p->pixmap.rowBytes = p->stride;
  // All the new pixels count as changed. The box starts at the pixmap's top left, which
  // NoteTouched subtracts again, so the record covers pixels 0,0 to width,height whatever the
  // origin is.
  qd::NoteTouched(p, qd::Box(p->pixmap.bounds.left, p->pixmap.bounds.top, p->pixmap.bounds.left + p->width,
                             p->pixmap.bounds.top + p->height));
}

void FreePixels(const Pixels& px) {
  // The surface draws into memory it does not own, so it is destroyed before that memory is
  // released.
  if (px.surface) cairo_surface_destroy(px.surface);
  if (px.bytes) DisposePtr(reinterpret_cast<Ptr>(px.bytes));
}

// Makes a port over `bounds` with pixels when the size is not empty and
// pixels are wanted.
CGrafPtr MakePort(const Rect& bounds, bool world, QDErr* err, bool withPixels = true) {
  Pixels px;
  if (withPixels && !NewPixels(bounds.right - bounds.left, bounds.bottom - bounds.top, &px)) {
    if (err) *err = cNoMemErr;
    return nullptr;
  }
  auto* p = new OpaqueGrafPort;
  p->isWorld = world;
  p->portRect = bounds;
  GivePixels(p, px);
  p->pixmap.bounds = bounds;
  p->pixmap.owner = p;
  // The address of pixmapMaster serves as the port's PixMapHandle. It points into the port itself,
  // so a port must stay at one address and the handle dies with it.
  p->pixmapMaster = &p->pixmap;
  p->clipRgn = NewRgn();
  // The clip region starts wide open, while the visible region starts as the bounds. Drawing is
  // limited by both and by the pixmap's bounds, so a new port draws exactly inside its own
  // rectangle.
  SetRectRgn(p->clipRgn, -32767, -32767, 32767, 32767);
  p->visRgn = NewRgn();
  RectRgn(p->visRgn, &bounds);
  InitPortState(p);
  if (err) *err = noErr;
  return p;
}

// Makes a port current, and its text settings the font service's.
void MakeCurrent(CGrafPtr p) {
  gCurrentPort = p;
  // The default port counts as no port here. A caller may save it with GetPort and restore it with
  // SetPort, and text must then still go by the font service's own state, as TextOf expects.
  SetPortTextState(p && p != gDefaultPort ? &p->text : nullptr);
}

void FreePort(CGrafPtr p) {
  if (!p) return;
  // Done before anything is freed, so that neither gCurrentPort nor the font service's text state
  // is left pointing into the deleted port.
  if (gCurrentPort == p) MakeCurrent(nullptr);
  FreePixels(TakePixels(p));
  DisposeRgn(p->clipRgn);
  DisposeRgn(p->visRgn);
  if (p->changes) DisposeRgn(p->changes);
  if (p->rgnSave) {
    pixman_region32_fini(&p->rgnSave->shapes);
    delete p->rgnSave;
  }
  if (p->polySave) DisposeHandle(reinterpret_cast<Handle>(p->polySave));
  delete p;
}

// Any value not listed, black included, gives black.
RGBColor ClassicColor(SInt32 c) {
  switch (c) {
    case whiteColor: return {0xFFFF, 0xFFFF, 0xFFFF};
    case redColor: return {0xDD6B, 0x08C2, 0x06A2};
    case greenColor: return {0x0000, 0x8000, 0x11B0};
    case blueColor: return {0x0000, 0x0000, 0xD400};
    case cyanColor: return {0x0241, 0xAB54, 0xEAFF};
    case magentaColor: return {0xF2D7, 0x0856, 0x84EC};
    case yellowColor: return {0xFC00, 0xF37D, 0x052F};
    default: return {0, 0, 0};
  }
}

}  // namespace

namespace qd {

CGrafPtr CurrentPort() {
  if (gCurrentPort) return gCurrentPort;
  // Made on first use with an empty rectangle. It has no pixels, so shapes drawn with no port set
  // leave no mark, but its pen, colours and clip can be set and read as usual.
  if (!gDefaultPort) gDefaultPort = MakePort(Rect{}, false, nullptr);
  return gDefaultPort;
}

const TextState& TextOf(CGrafPtr port) {
  // The default port (no port set) uses the font service's own state.
  return port == CurrentPort() ? *GetPortTextState() : port->text;
}

void LogText(CGrafPtr port, const std::string& line) {
  if (port->callLog) port->callLog->push_back(line);
}

void Notify(CGrafPtr port, const QDDrawOp& op) {
  // A copy: an observer may remove itself (a picture being closed).
  std::vector<QDPortObserver*> observers = port->observers;
  for (QDPortObserver* o : observers) o->OnDraw(port, op);
}

// HidePen and ShowPen count, so the pen shows at 0 or above. While a region or polygon is being
// collected, shapes go into it and are not painted.
bool Visible(CGrafPtr port) { return port->pnVis >= 0 && !port->rgnSave && !port->polySave; }

pixman_box32_t DrawingLimit(CGrafPtr port) {
  pixman_box32_t limit = BoxOf(port->pixmap.bounds);
  // Only the bounding boxes of the two regions are used, so this is cheap but can be larger than
  // what may be drawn. DrawingClip gives the exact area.
  limit = Intersect(limit, *pixman_region32_extents(&port->visRgn->r));
  limit = Intersect(limit, *pixman_region32_extents(&port->clipRgn->r));
  return limit;
}

void DrawingClip(CGrafPtr port, pixman_region32_t* out) {
  const Rect& b = port->pixmap.bounds;
  // The old contents are released first, so out must already be an initialised region. The result
  // is in local coordinates, like the port's regions.
  pixman_region32_fini(out);
  pixman_region32_init_rect(out, b.left, b.top, unsigned(std::max(0, b.right - b.left)),
                            unsigned(std::max(0, b.bottom - b.top)));
  pixman_region32_intersect(out, out, &port->visRgn->r);
  pixman_region32_intersect(out, out, &port->clipRgn->r);
}

// The one colour a row of pattern bits sets every pixel to, when it does:
// an erase or a copy whose row is all one bit (white backgrounds and black
// fills, which the drawing pass erases and paints most).
namespace {
std::optional<UInt32> SolidRowColour(Ink ink, int mode, UInt8 patRow, UInt32 fg, UInt32 bg) {
  const bool copies = ink == Ink::kErase || (ink != Ink::kInvert && mode == 0);
  // A row of mixed bits has no single colour, and the or, xor, bic and invert inks depend on the
  // pixels already there, so those go through the loop over single pixels.
  if (!copies || (patRow != 0 && patRow != 0xFF)) return std::nullopt;
  return patRow != 0 ? fg : bg;
}
// The rows of a box filled with one colour each: a row of the colour of
// the one before is copied from it, which is several times faster than
// storing the colour a pixel at a time.
class SolidRows {
 public:
  void Fill(UInt32* row, size_t width, UInt32 colour) {
    // Works only while the rows share one width and the last row stays as it was filled. DrawShape
    // therefore uses a fresh object for each box of the region.
    if (mLast != nullptr && colour == mColour)
      std::memcpy(row, mLast, width * sizeof *row);
    else
      std::fill(row, row + width, colour);
    mLast = row, mColour = colour;
  }

 private:
  const UInt32* mLast = nullptr;
  UInt32 mColour = 0;
};

}  // namespace

void DrawShape(CGrafPtr port, const pixman_region32_t* shape, Ink ink, const Pattern& pat, SInt16 mode) {
  // Ports without pixels stop here, so no changes are recorded for them either.
  if (!port->pixels) return;
  pixman_region32_t area;
  pixman_region32_init(&area);
  DrawingClip(port, &area);
  pixman_region32_intersect(&area, &area, const_cast<pixman_region32_t*>(shape));
  const UInt32 fg = PixelOf(port->fg), bg = PixelOf(port->bg);
  const Pattern& bits = ink == Ink::kErase ? port->bkPat : pat;
  // The low two bits choose the operation and bit 2 turns the pattern over. patXor is 10, which
  // gives 2; notPatCopy is 12, which gives 4: a copy with the bits turned over.
  int m = mode & 7;              // the source modes act as the pattern modes
  bool inverse = (m & 4) != 0;   // notPat...: the pattern's bits turned over
  m &= 3;
  // Shapes are in local coordinates and memory is not: with bounds.left at 10, local x = 15 is the
  // pixel at column 5. Clipping to the pixmap's bounds keeps these offsets from going negative.
  const int ox = port->pixmap.bounds.left, oy = port->pixmap.bounds.top;
  int n = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(&area, &n);
  for (int i = 0; i < n; ++i) {
    const pixman_box32_t& b = boxes[i];
    SolidRows solid;
    for (int y = b.y1; y < b.y2; ++y) {
      auto* row = reinterpret_cast<UInt32*>(port->pixels + size_t(y - oy) * port->stride);
      // The pattern is anchored to local coordinates, not to the shape, so shapes drawn side by
      // side join without a seam. Masking also works below zero: y = -1 uses row 7.
      UInt8 patRow = bits.pat[y & 7];
      if (inverse) patRow = UInt8(~patRow);
      if (const auto colour = SolidRowColour(ink, m, patRow, fg, bg)) {
        solid.Fill(row + (b.x1 - ox), size_t(b.x2 - b.x1), *colour);
        continue;
      }
      for (int x = b.x1; x < b.x2; ++x) {
        UInt32& px = row[x - ox];
        if (ink == Ink::kInvert) {
          // Inverts the three colour bytes and leaves the top one, so a second invert restores the
          // pixel. Neither the pattern nor the port's colours matter.
          px ^= 0xFFFFFF;
          continue;
        }
        if (ink == Ink::kErase) {  // the background pattern in copy mode
          px = (patRow >> (7 - (x & 7))) & 1 ? fg : bg;
          continue;
        }
        bool on = (patRow >> (7 - (x & 7))) & 1;
        switch (m) {
          case 0: px = on ? fg : bg; break;  // copy
          case 1: if (on) px = fg; break;    // or
          // xor swaps the background and fore colours: on the background it
          // gives the fore colour, and drawing twice restores the pixels.
          case 2: if (on) px ^= (fg ^ bg) & 0xFFFFFF; break;
          case 3: if (on) px = bg; break;    // bic
        }
      }
    }
  }
  // The clipped area is recorded, not the shape asked for, so parts that were cut away don't count
  // as changed.
  NoteTouched(port, &area);
  pixman_region32_fini(&area);
  // The pixels were written behind cairo's back, and it has to be told before it uses the surface
  // again.
  cairo_surface_mark_dirty(port->surface);
}

// The changes are kept in pixel coordinates, which stay when the origin moves.
void NoteTouched(CGrafPtr port, const pixman_region32_t* area) {
  // Nothing is recorded until QDResetPortChanges has made the region, so ports that nobody watches
  // pay only for this test.
  if (port->changes == nullptr) return;
  pixman_region32_t pixels;
  pixman_region32_init(&pixels);
  pixman_region32_copy(&pixels, const_cast<pixman_region32_t*>(area));
  pixman_region32_translate(&pixels, -port->pixmap.bounds.left, -port->pixmap.bounds.top);
  pixman_region32_union(&port->changes->r, &port->changes->r, &pixels);
  pixman_region32_fini(&pixels);
}

void NoteTouched(CGrafPtr port, const pixman_box32_t& box) {
  if (port->changes == nullptr || BoxEmpty(box)) return;
  pixman_region32_union_rect(&port->changes->r, &port->changes->r, box.x1 - port->pixmap.bounds.left,
                             box.y1 - port->pixmap.bounds.top, unsigned(box.x2 - box.x1), unsigned(box.y2 - box.y1));
}

}  // namespace qd

UInt32 QDResetPortChanges(CGrafPtr port) {
  if (port == nullptr) return 0;
  // The first call starts the recording; later calls empty the record and go on.
  if (port->changes == nullptr) {
    port->changes = NewRgn();
    if (port->changes == nullptr) return 0;
  } else {
    SetEmptyRgn(port->changes);
  }
  // Each reset gets a new number, and QDGetPortChanges returns it with the area. A caller that
  // sees a number other than its own knows that somebody else has reset the record since.
  if (++port->changesResets == 0) ++port->changesResets;  // 0 means never reset
  return port->changesResets;
}

UInt32 QDGetPortChanges(CGrafPtr port, RgnHandle changes) {
  if (port == nullptr || port->changes == nullptr) {
    SetEmptyRgn(changes);
    return 0;
  }
  CopyRgn(port->changes, changes);
  // The record is in pixels and callers expect local coordinates: with bounds.left at -10, pixel
  // column 0 is reported as -10. Reading does not clear the record.
  OffsetRgn(changes, port->pixmap.bounds.left, port->pixmap.bounds.top);
  return port->changesResets;
}

// ---- Ports, devices and worlds -------------------------------------------------

void GetPort(GrafPtr* port) {
  if (port) *port = qd::CurrentPort();
}

void SetPort(GrafPtr port) { MakeCurrent(port); }

void GetGWorld(CGrafPtr* port, GDHandle* gdh) {
  if (port) *port = qd::CurrentPort();
  if (gdh) *gdh = gCurrentDevice;
}

void SetGWorld(CGrafPtr port, GDHandle gdh) {
  MakeCurrent(port);
  // A null device keeps the current one, while a null port does take effect and leads back to the
  // default port.
  if (gdh) gCurrentDevice = gdh;
}

GDHandle GetMainDevice() { return &gMainDeviceMaster; }
GDHandle GetGDevice() { return gCurrentDevice; }
void SetGDevice(GDHandle gdh) {
  if (gdh) gCurrentDevice = gdh;
}
SInt16 GetDeviceDepth(GDHandle gdh) { return gdh && *gdh ? (*gdh)->depth : 32; }

QDErr NewGWorld(GWorldPtr* offscreen, SInt16 depth, const Rect* bounds, CTabHandle, GDHandle, GWorldFlags) {
  if (!offscreen) return paramErr;
  *offscreen = nullptr;
  if (!bounds || bounds->right <= bounds->left || bounds->bottom <= bounds->top) return paramErr;
  // The depth is checked but not used further: every world gets 32-bit pixels. An indexed form is
  // made afterwards by NewIndexedPixMap.
  switch (depth) {
    case 0: case 1: case 2: case 4: case 8: case 16: case 32: break;
    default: return paramErr;
  }
  QDErr err = noErr;
  *offscreen = MakePort(*bounds, true, &err);
  return err;
}

void DisposeGWorld(GWorldPtr world) {
  // The default port is left alone because gDefaultPort would go on pointing at it. QDResetState
  // is the place that frees it.
  if (world && world != gDefaultPort) FreePort(world);
}

CGrafPtr CreateNewPort(const Rect* localBounds, Point globalTopLeft) {
  if (!localBounds) return nullptr;
  CGrafPtr p = MakePort(*localBounds, false, nullptr);
  if (p) p->globalTopLeft = globalTopLeft;
  return p;
}

void DisposePort(CGrafPtr port) {
  if (port && port != gDefaultPort) FreePort(port);
}

void SetPortGlobalTopLeft(CGrafPtr port, Point globalTopLeft) {
  if (port) port->globalTopLeft = globalTopLeft;
}

QDErr ResizePort(CGrafPtr port, SInt16 width, SInt16 height) {
  // A width or height of 0 is allowed and leaves the port without pixels.
  if (!port || width < 0 || height < 0) return paramErr;
  Pixels fresh;
  // The new memory is obtained before the old pixels are taken, so on failure the port stays just
  // as it was.
  if (!NewPixels(width, height, &fresh)) return cNoMemErr;
  const Pixels old = TakePixels(port);
  // Keeps the top left part that both sizes share. Going from 100 x 50 to 80 x 60 copies 50 rows
  // of 320 bytes; the 10 new rows stay white.
  const int rows = std::min(old.height, fresh.height);
  const size_t rowBytes = size_t(std::min(old.width, fresh.width)) * 4;
  for (int y = 0; y < rows; ++y)
    std::copy_n(old.bytes + size_t(y) * old.stride, rowBytes, fresh.bytes + size_t(y) * fresh.stride);
  FreePixels(old);
  GivePixels(port, fresh);
  Rect& r = port->portRect;
  // The top left corner stays, so the origin set by SetOrigin survives. The visible region becomes
  // the whole new rectangle, and any narrower one has to be set again; the clip region is not
  // touched.
  r.bottom = SInt16(r.top + height);
  r.right = SInt16(r.left + width);
  port->pixmap.bounds = r;
  RectRgn(port->visRgn, &r);
  return noErr;
}

// The handle points into the world itself and ends with it, so it must not be passed to
// DisposePixMap.
PixMapHandle GetGWorldPixMap(GWorldPtr world) { return world ? &world->pixmapMaster : nullptr; }
PixMapHandle GetPortPixMap(CGrafPtr port) { return port ? &port->pixmapMaster : nullptr; }
const BitMap* GetPortBitMapForCopyBits(CGrafPtr port) { return port ? &port->pixmap : nullptr; }
// The pixels never move, so locking only has to succeed.
Boolean LockPixels(PixMapHandle pm) { return pm && *pm; }
void UnlockPixels(PixMapHandle) {}
Ptr GetPixBaseAddr(PixMapHandle pm) { return pm && *pm ? (*pm)->baseAddr : nullptr; }
SInt32 GetPixRowBytes(PixMapHandle pm) { return pm && *pm ? (*pm)->rowBytes : 0; }

Rect* GetPortBounds(CGrafPtr port, Rect* r) {
  // Without a port, r comes back as it was, so the caller can't tell from the result that nothing
  // was filled in.
  if (port && r) *r = port->portRect;
  return r;
}

RgnHandle GetPortClipRegion(CGrafPtr port, RgnHandle into) {
  if (port) CopyRgn(port->clipRgn, into);
  return into;
}

void SetPortClipRegion(CGrafPtr port, RgnHandle rgn) {
  if (port) CopyRgn(rgn, port->clipRgn);
}

RgnHandle GetPortVisibleRegion(CGrafPtr port, RgnHandle into) {
  if (port) CopyRgn(port->visRgn, into);
  return into;
}

void SetPortVisibleRegion(CGrafPtr port, RgnHandle rgn) {
  if (port) CopyRgn(rgn, port->visRgn);
}

void GetPortForeColor(CGrafPtr port, RGBColor* c) {
  if (port && c) *c = port->fg;
}
void GetPortBackColor(CGrafPtr port, RGBColor* c) {
  if (port && c) *c = port->bg;
}
SInt16 GetPortTextFont(CGrafPtr port) { return port ? qd::TextOf(port).txFont : 0; }
Style GetPortTextFace(CGrafPtr port) { return port ? Style(qd::TextOf(port).txFace) : Style(0); }
SInt16 GetPortTextSize(CGrafPtr port) { return port ? qd::TextOf(port).txSize : 0; }
SInt16 GetPortTextMode(CGrafPtr port) { return port ? qd::TextOf(port).txMode : 0; }
Point* GetPortPenSize(CGrafPtr port, Point* size) {
  if (port && size) *size = port->pen.pnSize;
  return size;
}
SInt32 GetPortPenMode(CGrafPtr port) { return port ? port->pen.pnMode : 0; }
Point* GetPortPenLocation(CGrafPtr port, Point* loc) {
  if (port && loc) *loc = port->pen.pnLoc;
  return loc;
}

void SetOrigin(SInt16 h, SInt16 v) {
  qd::Log("SetOrigin", h, v);
  CGrafPtr p = qd::CurrentPort();
  int dh = h - p->portRect.left, dv = v - p->portRect.top;
  OffsetRect(&p->portRect, SInt16(dh), SInt16(dv));
  // Only the coordinates move, not the pixels: after SetOrigin(10, 20) the top left pixel is local
  // point 10,20. The clip region and the pen location are not shifted, so they now lie over other
  // pixels.
  OffsetRect(&p->pixmap.bounds, SInt16(dh), SInt16(dv));
  OffsetRgn(p->visRgn, SInt16(dh), SInt16(dv));
}

void ClipRect(const Rect* r) {
  qd::Log("ClipRect", r);
  if (r) RectRgn(qd::CurrentPort()->clipRgn, r);
}

void GetClip(RgnHandle rgn) { CopyRgn(qd::CurrentPort()->clipRgn, rgn); }

void SetClip(RgnHandle rgn) {
  Rect b;
  qd::Log("SetClip", GetRegionBounds(rgn, &b));
  // The region is copied, so the caller keeps its own and may change or dispose of it.
  CopyRgn(rgn, qd::CurrentPort()->clipRgn);
}

void LocalToGlobal(Point* pt) {
  if (!pt) return;
  CGrafPtr p = qd::CurrentPort();
  // Goes through the pixel position: with bounds.left at 10 and the port at global 100, local 15
  // is pixel 5 and so global 105. GlobalToLocal takes the same steps backwards.
  pt->h = SInt16(pt->h - p->pixmap.bounds.left + p->globalTopLeft.h);
  pt->v = SInt16(pt->v - p->pixmap.bounds.top + p->globalTopLeft.v);
}

void GlobalToLocal(Point* pt) {
  if (!pt) return;
  CGrafPtr p = qd::CurrentPort();
  pt->h = SInt16(pt->h + p->pixmap.bounds.left - p->globalTopLeft.h);
  pt->v = SInt16(pt->v + p->pixmap.bounds.top - p->globalTopLeft.v);
}

// ---- Colours and patterns ---------------------------------------------------------

void RGBForeColor(const RGBColor* c) {
  qd::Log("RGBForeColor", c);
  if (c) qd::CurrentPort()->fg = *c;
}
void RGBBackColor(const RGBColor* c) {
  qd::Log("RGBBackColor", c);
  if (c) qd::CurrentPort()->bg = *c;
}
void GetForeColor(RGBColor* c) {
  if (c) *c = qd::CurrentPort()->fg;
}
void GetBackColor(RGBColor* c) {
  if (c) *c = qd::CurrentPort()->bg;
}
void ForeColor(SInt32 classic) {
  RGBColor c = ClassicColor(classic);
  // Goes through the RGB call, so that the call log shows the colour in the same form for both.
  RGBForeColor(&c);
}
void BackColor(SInt32 classic) {
  RGBColor c = ClassicColor(classic);
  RGBBackColor(&c);
}

Pattern* GetQDGlobalsBlack(Pattern* p) { return p ? (*p = kBlack, p) : p; }
Pattern* GetQDGlobalsWhite(Pattern* p) { return p ? (*p = kWhite, p) : p; }
Pattern* GetQDGlobalsGray(Pattern* p) { return p ? (*p = kGray, p) : p; }
Pattern* GetQDGlobalsLightGray(Pattern* p) { return p ? (*p = kLightGray, p) : p; }
Pattern* GetQDGlobalsDarkGray(Pattern* p) { return p ? (*p = kDarkGray, p) : p; }

void GetIndPattern(Pattern* p, SInt16 patternListID, SInt16 index) {
  // The system list, from dark to light.
  static const Pattern* const kSystemList[] = {&kBlack, &kDarkGray, &kGray, &kLightGray, &kWhite};
  // Only list 0 exists here, with indices 1 to 5. For anything else p keeps its contents.
  if (!p || patternListID != 0 || index < 1 || index > SInt16(std::size(kSystemList))) return;
  *p = *kSystemList[index - 1];
}

PatHandle GetPattern(SInt16 patID) {
  Handle h = GetResource(FourCC("PAT "), patID);
  // A resource shorter than a pattern is refused, since callers read all 8 bytes through the
  // handle.
  if (!h || !*h || GetHandleSize(h) < Size(sizeof(Pattern))) return nullptr;
  return reinterpret_cast<PatHandle>(h);
}

void BackPat(const Pattern* p) {
  qd::Log("BackPat", p);
  if (p) qd::CurrentPort()->bkPat = *p;
}

// ---- Pen state ------------------------------------------------------------------------

void PenSize(SInt16 width, SInt16 height) {
  qd::Log("PenSize", width, height);
  // A Point holds the vertical part first, so the height comes before the width.
  qd::CurrentPort()->pen.pnSize = Point{height, width};
}
void PenMode(SInt16 mode) {
  qd::Log("PenMode", mode);
  qd::CurrentPort()->pen.pnMode = mode;
}
void PenPat(const Pattern* p) {
  qd::Log("PenPat", p);
  if (p) qd::CurrentPort()->pen.pnPat = *p;
}
void PenNormal() {
  qd::Log("PenNormal");
  PenState& pen = qd::CurrentPort()->pen;
  // The pen's location and its hidden count are left as they are.
  pen.pnSize = Point{1, 1};
  pen.pnMode = patCopy;
  pen.pnPat = kBlack;
}
// Calls nest: after two HidePen calls it takes two ShowPen calls before drawing shows again.
void HidePen() { --qd::CurrentPort()->pnVis; }
void ShowPen() { ++qd::CurrentPort()->pnVis; }
void GetPen(Point* pt) {
  if (pt) *pt = qd::CurrentPort()->pen.pnLoc;
}
void GetPenState(PenState* ps) {
  if (ps) *ps = qd::CurrentPort()->pen;
}
void SetPenState(const PenState* ps) {
  if (!ps) return;
  qd::Log("SetPenState", ps->pnLoc.h, ps->pnLoc.v, ps->pnSize.h, ps->pnSize.v, ps->pnMode, &ps->pnPat);
  // Replaces the location too, so restoring a saved state also moves the pen back.
  qd::CurrentPort()->pen = *ps;
}

// ---- Observers, call log, pixels ---------------------------------------------------------

void QDAddPortObserver(CGrafPtr port, QDPortObserver* observer) {
  if (port && observer) port->observers.push_back(observer);
}

CGrafPtr QDNewRecordingPort(const Rect* bounds) {
  // Without pixels DrawShape returns at once, but observers can still be told of each operation,
  // which is all that recording needs.
  return bounds ? MakePort(*bounds, false, nullptr, false) : nullptr;
}

void QDGetPortBackPattern(CGrafPtr port, Pattern* pattern) {
  if (port && pattern) *pattern = port->bkPat;
}

void QDRemovePortObserver(CGrafPtr port, QDPortObserver* observer) {
  if (!port) return;
  auto& v = port->observers;
  // An observer that was added more than once is removed completely.
  v.erase(std::remove(v.begin(), v.end(), observer), v.end());
}

void* QDGetPortPicture(CGrafPtr port) { return port ? port->picSave : nullptr; }
void QDSetPortPicture(CGrafPtr port, void* picture) {
  if (port) port->picSave = picture;
}

void QDSetCallLog(CGrafPtr port, std::vector<std::string>* log) {
  if (port) port->callLog = log;
}

void PicComment(SInt16 kind, SInt16 dataSize, Handle dataHandle) {
  qd::Log("PicComment", kind, dataSize);
  QDDrawOp op;
  op.kind = QDDrawOp::kComment;
  op.commentKind = kind;
  // Data is passed on only when the handle really holds dataSize bytes; otherwise observers see
  // the comment's kind with size 0 and no data.
  bool hasData = dataHandle && *dataHandle && dataSize > 0 && GetHandleSize(dataHandle) >= dataSize;
  op.commentSize = hasData ? dataSize : 0;
  // The pointer leads into the caller's handle, so an observer that wants the bytes later has to
  // copy them during the call.
  op.commentData = hasData ? *dataHandle : nullptr;
  qd::Notify(qd::CurrentPort(), op);
}

UInt32 QDGetPixel(CGrafPtr port, SInt16 h, SInt16 v) {
  if (!port || !port->pixels) return 0;
  int x = h - port->pixmap.bounds.left, y = v - port->pixmap.bounds.top;
  // Points outside the pixels read as 0, which is also the value of a black pixel.
  if (x < 0 || y < 0 || x >= port->width || y >= port->height) return 0;
  return reinterpret_cast<const UInt32*>(port->pixels + size_t(y) * port->stride)[x] & 0xFFFFFF;
}

void QDResetState() {
  // Has to come first: with no port set, GetPortTextState gives the font service's own state, and
  // that is the one to reset. Otherwise the current port's settings would be wiped instead.
  MakeCurrent(nullptr);
  *GetPortTextState() = TextState{};
  gCurrentDevice = &gMainDeviceMaster;
  if (gDefaultPort) {
    FreePort(gDefaultPort);
    // Cleared so that the next CurrentPort call makes a fresh default port. Other ports are not
    // touched and still belong to their callers.
    gDefaultPort = nullptr;
  }
}

#include "platform/draw/QDCairo.h"

// The port keeps ownership of the surface. It is null for a port without pixels, and ResizePort
// replaces it, so it should be asked for again after a resize.
cairo_surface_t* QDGetPortSurface(CGrafPtr port) { return port ? port->surface : nullptr; }
