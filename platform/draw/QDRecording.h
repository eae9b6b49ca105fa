// Watching what is drawn into a port: the picture recorder listens to every
// drawing operation, and tests read the list of calls a piece of code made.
#pragma once

#include <string>
#include <vector>

#include "platform/draw/Quickdraw.h"

// One drawing operation as it reaches a port, in the port's local coordinates
// at the time it was drawn. State (pen, colours, text, clip) is read from the
// port itself.
struct QDDrawOp {
  enum Kind : UInt8 { kLine, kRect, kRRect, kOval, kArc, kPoly, kRgn, kText, kBits, kComment };
  enum Verb : UInt8 { kFrame, kPaint, kErase, kInvert, kFill };
  Kind kind = kLine;
  Verb verb = kFrame;
  Point from, to;                 // a line; the pen position of text
  Rect rect;                      // a shape; the destination of pixels
  SInt16 a = 0, b = 0;            // oval width and height of a rounded rectangle; start and arc angles
  PolyHandle poly = nullptr;
  RgnHandle rgn = nullptr;
  Pattern pat;                    // the pattern of a fill
  const char* text = nullptr;     // text bytes, count of them, and the scale
  SInt16 count = 0;
  Point numer{1, 1}, denom{1, 1};
  const BitMap* src = nullptr;    // pixels: source, its rectangle, mode, mask
  Rect srcRect;
  SInt16 mode = 0;
  RgnHandle mask = nullptr;
  SInt16 commentKind = 0;         // a picture comment
  SInt16 commentSize = 0;
  const void* commentData = nullptr;
};

class QDPortObserver {
 public:
  virtual ~QDPortObserver() = default;
  virtual void OnDraw(CGrafPtr port, const QDDrawOp& op) = 0;
};

void QDAddPortObserver(CGrafPtr port, QDPortObserver* observer);
// A port without pixels over bounds (its local coordinates): every drawing
// operation reaches its observers with the port's state as usual, and
// nothing is rasterised. Disposed with DisposePort.
CGrafPtr QDNewRecordingPort(const Rect* bounds);
// The background pattern of a port (what erasing paints).
void QDGetPortBackPattern(CGrafPtr port, Pattern* pattern);
void QDRemovePortObserver(CGrafPtr port, QDPortObserver* observer);

// The picture open on a port (owned by the picture service), or null.
void* QDGetPortPicture(CGrafPtr port);
void QDSetPortPicture(CGrafPtr port, void* picture);

// A picture comment: goes to the picture open on the current port, if any.
void PicComment(SInt16 kind, SInt16 dataSize, Handle dataHandle);

// The call log: while set, every drawing-library call made on the port is
// appended as text, e.g. "PenSize(2,2)", "LineTo(7,0)", "FrameOval(0,0,10,10)"
// (rectangles as left,top,right,bottom; colours as red,green,blue; patterns as
// eight hex bytes). A null log stops it.
void QDSetCallLog(CGrafPtr port, std::vector<std::string>* log);
