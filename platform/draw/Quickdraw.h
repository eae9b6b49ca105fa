// The drawing library: graphics ports and off-screen worlds, the pen, shapes,
// regions, patterns, colours, text and pixel copies.
//
// Coordinates are 16-bit and local to the current port. A pixel is the square
// to the right of and below its grid point; a shape covers the pixels whose
// centres lie inside it, and the pen hangs below and to the right of its
// position. Drawing goes to the current port (SetPort / SetGWorld) and is
// clipped to the port's clip region, its visible region and its pixels.
#pragma once

#include "platform/base/MacTypes.h"
#include "platform/fonts/QuickDrawText.h"  // the port's text settings and measuring

// ---- Types -----------------------------------------------------------------

struct Pattern {
  UInt8 pat[8] = {};
  friend bool operator==(const Pattern&, const Pattern&) = default;
};
using PatPtr = Pattern*;
using PatHandle = Pattern**;
using ConstPatternParam = const Pattern*;

struct PenState {
  Point pnLoc;
  Point pnSize;
  SInt16 pnMode = 0;
  Pattern pnPat;
};

using Style = UInt8;  // text face bits
enum : Style {
  normal = 0, bold = 1, italic = 2, underline = 4, outline = 8, shadow = 0x10, condense = 0x20, extend = 0x40
};

struct OpaqueGrafPort;
using CGrafPtr = OpaqueGrafPort*;
using GrafPtr = CGrafPtr;
using GWorldPtr = CGrafPtr;

struct ColorTable;
using CTabHandle = ColorTable**;

// A bitmap names the pixels of one port; CopyBits takes two of them.
struct BitMap {
  Ptr baseAddr = nullptr;
  SInt32 rowBytes = 0;
  Rect bounds;                // the pixels' rectangle in the owner's local coordinates
  CGrafPtr owner = nullptr;   // the port these pixels belong to
};
struct PixMap : BitMap {
  SInt16 pixelSize = 32;      // every world holds 32-bit pixels (x, red, green, blue)
  SInt16 cmpCount = 3;
  SInt16 cmpSize = 8;
  CTabHandle pmTable = nullptr;  // the colours of indexed pixels (IndexedPixels.h); none for a world
};
using PixMapPtr = PixMap*;
using PixMapHandle = PixMap**;

struct GDevice;
using GDHandle = GDevice**;
using GWorldFlags = UInt32;
using QDErr = SInt16;

struct OpaqueRgnHandle;
using RgnHandle = OpaqueRgnHandle*;

struct Polygon {
  SInt16 polySize = 0;        // bytes: 10 + 4 per point
  Rect polyBBox;
  Point polyPoints[1];
};
using PolyPtr = Polygon*;
using PolyHandle = Polygon**;

// ---- Constants -------------------------------------------------------------

enum : SInt16 {
  srcCopy = 0, srcOr = 1, srcXor = 2, srcBic = 3, notSrcCopy = 4, notSrcOr = 5, notSrcXor = 6, notSrcBic = 7,
  patCopy = 8, patOr = 9, patXor = 10, patBic = 11, notPatCopy = 12, notPatOr = 13, notPatXor = 14, notPatBic = 15,
  transparent = 36, ditherCopy = 64
};

// Classic colour numbers for ForeColor / BackColor.
enum : SInt32 {
  blackColor = 33, whiteColor = 30, redColor = 205, greenColor = 341, blueColor = 409,
  cyanColor = 273, magentaColor = 137, yellowColor = 69
};

enum : QDErr { cNoMemErr = -152 };

// ---- Ports, devices and off-screen worlds -----------------------------------

void GetPort(GrafPtr* port);
void SetPort(GrafPtr port);
void GetGWorld(CGrafPtr* port, GDHandle* gdh);
void SetGWorld(CGrafPtr port, GDHandle gdh);
GDHandle GetMainDevice();
GDHandle GetGDevice();
void SetGDevice(GDHandle gdh);
SInt16 GetDeviceDepth(GDHandle gdh);  // 32

// Makes an off-screen world over bounds (its local coordinates), white.
// Depth 0 means the screen's. paramErr for an empty rectangle or a depth other
// than 0, 1, 2, 4, 8, 16 or 32; cNoMemErr when the pixels cannot be had. Every
// world stores 32-bit pixels whatever the depth asked for.
QDErr NewGWorld(GWorldPtr* offscreen, SInt16 depth, const Rect* bounds, CTabHandle ctab, GDHandle gdh,
                GWorldFlags flags);
void DisposeGWorld(GWorldPtr world);
PixMapHandle GetGWorldPixMap(GWorldPtr world);
PixMapHandle GetPortPixMap(CGrafPtr port);
const BitMap* GetPortBitMapForCopyBits(CGrafPtr port);
Boolean LockPixels(PixMapHandle pm);
void UnlockPixels(PixMapHandle pm);
Ptr GetPixBaseAddr(PixMapHandle pm);
SInt32 GetPixRowBytes(PixMapHandle pm);

// A port of the given size whose top-left is at `globalTopLeft` on the
// desktop; the window service makes its windows with it.
CGrafPtr CreateNewPort(const Rect* localBounds, Point globalTopLeft);
void DisposePort(CGrafPtr port);
// Moves a port to another place on the desktop (a window being moved).
void SetPortGlobalTopLeft(CGrafPtr port, Point globalTopLeft);
// Gives a port pixels of the new size (a window being resized): the old
// pixels stay at the top-left, the rest is white, and the visible region
// becomes the new bounds. cNoMemErr, with the port unchanged, when the pixels
// cannot be had; paramErr for a negative size.
QDErr ResizePort(CGrafPtr port, SInt16 width, SInt16 height);

Rect* GetPortBounds(CGrafPtr port, Rect* r);
RgnHandle GetPortClipRegion(CGrafPtr port, RgnHandle into);
void SetPortClipRegion(CGrafPtr port, RgnHandle rgn);
RgnHandle GetPortVisibleRegion(CGrafPtr port, RgnHandle into);
void SetPortVisibleRegion(CGrafPtr port, RgnHandle rgn);
void GetPortForeColor(CGrafPtr port, RGBColor* c);
void GetPortBackColor(CGrafPtr port, RGBColor* c);
SInt16 GetPortTextFont(CGrafPtr port);
Style GetPortTextFace(CGrafPtr port);
SInt16 GetPortTextSize(CGrafPtr port);
SInt16 GetPortTextMode(CGrafPtr port);
Point* GetPortPenSize(CGrafPtr port, Point* size);
SInt32 GetPortPenMode(CGrafPtr port);
Point* GetPortPenLocation(CGrafPtr port, Point* loc);

// Moves the port's local coordinate system so that its top-left is (h, v).
// The clip region keeps its coordinates; the visible region moves along.
void SetOrigin(SInt16 h, SInt16 v);
void ClipRect(const Rect* r);
void GetClip(RgnHandle rgn);
void SetClip(RgnHandle rgn);
void LocalToGlobal(Point* pt);
void GlobalToLocal(Point* pt);

// ---- Colours and patterns ----------------------------------------------------

void RGBForeColor(const RGBColor* c);
void RGBBackColor(const RGBColor* c);
void GetForeColor(RGBColor* c);
void GetBackColor(RGBColor* c);
void ForeColor(SInt32 classic);
void BackColor(SInt32 classic);

Pattern* GetQDGlobalsBlack(Pattern* p);
Pattern* GetQDGlobalsWhite(Pattern* p);
Pattern* GetQDGlobalsGray(Pattern* p);
Pattern* GetQDGlobalsLightGray(Pattern* p);
Pattern* GetQDGlobalsDarkGray(Pattern* p);
// The system pattern list is list 0; its first pattern is solid black. An
// unknown list or index leaves *p unchanged.
void GetIndPattern(Pattern* p, SInt16 patternListID, SInt16 index);
void BackPat(const Pattern* p);
// The pattern resource ('PAT ') of that id from the resource chain; null when
// there is none or it is shorter than a pattern.
PatHandle GetPattern(SInt16 patID);

// ---- The pen -----------------------------------------------------------------

void PenSize(SInt16 width, SInt16 height);
void PenMode(SInt16 mode);
void PenPat(const Pattern* p);
void PenNormal();
void HidePen();
void ShowPen();
void GetPen(Point* pt);
void GetPenState(PenState* ps);
void SetPenState(const PenState* ps);
void MoveTo(SInt16 h, SInt16 v);
void Move(SInt16 dh, SInt16 dv);
void LineTo(SInt16 h, SInt16 v);
void Line(SInt16 dh, SInt16 dv);

// ---- Shapes ------------------------------------------------------------------
// Frame draws the outline with the pen (size, mode, pattern); paint fills with
// the pen pattern and mode; erase fills with the background; invert inverts;
// fill fills with the given pattern in copy mode.
//
// Smooth shapes: a port draws slanted lines, ovals, rounded rectangles, arcs
// and polygons anti-aliased, as it draws text, when they are framed, painted
// or filled in a solid pattern in copy or or mode: the shape's ideal outline
// covers each pixel by a part, blended in the fore colour. That ink stays
// inside the box of the pixels the exact rules cover, so whatever is erased
// or copied by a shape's bounds holds all of it. Everything else (xor,
// invert, erase, patterns, rectangles, regions) covers whole pixels by the
// exact rules, as does every shape in a port switched to exact pixels, and
// every shape while the program's anti-aliasing is off
// (SetAntiAliasedTextEnabled). New ports draw smooth.
void QDSetPortSmoothShapes(CGrafPtr port, Boolean on);

// Where a port's pixels changed: from the first reset on, the port collects
// every pixel its drawing calls may change (a little more, never less; the
// new pixels of a resized port count too); read in the port's coordinates
// of the time of reading. For a drawer
// that passes on only what it redrew. Each reset restarts the collecting and
// returns its number, which the reading gives back: a number other than the
// reader's own reset says that someone else reset the port in between.
UInt32 QDResetPortChanges(CGrafPtr port);
UInt32 QDGetPortChanges(CGrafPtr port, RgnHandle changes);
Boolean QDGetPortSmoothShapes(CGrafPtr port);

void FrameRect(const Rect* r);
void PaintRect(const Rect* r);
void EraseRect(const Rect* r);
void InvertRect(const Rect* r);
void FillRect(const Rect* r, const Pattern* pat);

void FrameOval(const Rect* r);
void PaintOval(const Rect* r);
void EraseOval(const Rect* r);
void InvertOval(const Rect* r);
void FillOval(const Rect* r, const Pattern* pat);

void FrameRoundRect(const Rect* r, SInt16 ovalWidth, SInt16 ovalHeight);
void PaintRoundRect(const Rect* r, SInt16 ovalWidth, SInt16 ovalHeight);
void EraseRoundRect(const Rect* r, SInt16 ovalWidth, SInt16 ovalHeight);
void InvertRoundRect(const Rect* r, SInt16 ovalWidth, SInt16 ovalHeight);
void FillRoundRect(const Rect* r, SInt16 ovalWidth, SInt16 ovalHeight, const Pattern* pat);

// Angles in degrees, clockwise from 12 o'clock; 45 degrees points at the
// rectangle's top-right corner whatever its proportions.
void FrameArc(const Rect* r, SInt16 startAngle, SInt16 arcAngle);
void PaintArc(const Rect* r, SInt16 startAngle, SInt16 arcAngle);
void EraseArc(const Rect* r, SInt16 startAngle, SInt16 arcAngle);
void InvertArc(const Rect* r, SInt16 startAngle, SInt16 arcAngle);
void FillArc(const Rect* r, SInt16 startAngle, SInt16 arcAngle, const Pattern* pat);

// A polygon is recorded from the pen's moves between OpenPoly and ClosePoly;
// nothing is drawn meanwhile.
PolyHandle OpenPoly();
void ClosePoly();
void KillPoly(PolyHandle poly);
void OffsetPoly(PolyHandle poly, SInt16 dh, SInt16 dv);
void FramePoly(PolyHandle poly);
void PaintPoly(PolyHandle poly);
void ErasePoly(PolyHandle poly);
void InvertPoly(PolyHandle poly);
void FillPoly(PolyHandle poly, const Pattern* pat);

// ---- Regions -------------------------------------------------------------------

RgnHandle NewRgn();
void DisposeRgn(RgnHandle rgn);
void CopyRgn(RgnHandle src, RgnHandle dst);
void SetEmptyRgn(RgnHandle rgn);
void SetRectRgn(RgnHandle rgn, SInt16 left, SInt16 top, SInt16 right, SInt16 bottom);
void RectRgn(RgnHandle rgn, const Rect* r);
void OffsetRgn(RgnHandle rgn, SInt16 dh, SInt16 dv);
// Shrinks (positive) or grows (negative) the region by dh pixels on the left
// and right of every part and dv above and below.
void InsetRgn(RgnHandle rgn, SInt16 dh, SInt16 dv);
void SectRgn(RgnHandle a, RgnHandle b, RgnHandle dst);
void UnionRgn(RgnHandle a, RgnHandle b, RgnHandle dst);
void DiffRgn(RgnHandle a, RgnHandle b, RgnHandle dst);
void XorRgn(RgnHandle a, RgnHandle b, RgnHandle dst);
Boolean PtInRgn(Point pt, RgnHandle rgn);
Boolean RectInRgn(const Rect* r, RgnHandle rgn);
Boolean EqualRgn(RgnHandle a, RgnHandle b);
Boolean EmptyRgn(RgnHandle rgn);
Rect* GetRegionBounds(RgnHandle rgn, Rect* bounds);
Boolean IsRegionRectangular(RgnHandle rgn);
// The region's parts as rectangles, in bands from top to bottom.
long GetRegionRectCount(RgnHandle rgn);
Boolean GetRegionRect(RgnHandle rgn, long index, Rect* r);

// Between OpenRgn and CloseRgn the pen's lines and framed shapes draw nothing
// and make the outline of the region: CloseRgn gives the pixels enclosed an
// odd number of times.
void OpenRgn();
void CloseRgn(RgnHandle dst);

void FrameRgn(RgnHandle rgn);
void PaintRgn(RgnHandle rgn);
void EraseRgn(RgnHandle rgn);
void InvertRgn(RgnHandle rgn);
void FillRgn(RgnHandle rgn, const Pattern* pat);

// ---- Text ------------------------------------------------------------------------
// Text is drawn anti-aliased in the fore colour with the pen's position on the
// baseline, in the font the font service gives for the port's family, face
// and size (TextFont, TextFace, TextSize, TextMode and the measuring calls are
// the font service's); the pen moves right by the text's width.

void DrawChar(char ch);
void DrawText(const void* text, SInt16 first, SInt16 count);
void DrawString(ConstStr255Param s);
// Draws count bytes scaled horizontally by numer.h / denom.h and vertically by
// numer.v / denom.v.
void StdText(SInt16 count, const void* text, Point numer, Point denom);
// Whether text and smooth shapes are anti-aliased, for the whole program: on
// by default; when on, glyphs drawn smaller than minFontSize pixels per em are
// drawn in whole pixels all the same. Off, every glyph and shape covers whole
// pixels (a port's smooth-shapes setting, which vector recorders read, stays).
void SetAntiAliasedTextEnabled(Boolean enable, SInt16 minFontSize);
Boolean IsAntiAliasedTextEnabled(SInt16* minFontSize);

// ---- Pixel copies ------------------------------------------------------------------

// Copies srcRect of src onto dstRect of dst, scaled when the sizes differ.
// srcCopy replaces; srcOr copies every pixel that is not white; srcXor and
// srcBic likewise combine. The copy is clipped to the mask region when given,
// and, when dst is the current port's pixels, to its clip and visible regions.
void CopyBits(const BitMap* src, const BitMap* dst, const Rect* srcRect, const Rect* dstRect, SInt16 mode,
              RgnHandle maskRgn);

// ---- Pictures' and tests' hooks -----------------------------------------------------

// The 32-bit pixel at local (h, v) of a port as 0x00RRGGBB; 0 outside.
UInt32 QDGetPixel(CGrafPtr port, SInt16 h, SInt16 v);

// Resets the process-wide drawing state (current port and device, the
// default port) for tests.
void QDResetState();
