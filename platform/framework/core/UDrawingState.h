// Savers of drawing state: each keeps a part of a port's state from its
// construction and puts it back when it goes out of scope, also when an
// exception passes. The state goes back to the port that was current when
// it was saved, whatever port is current then.
#pragma once

#include "platform/draw/Quickdraw.h"

// The current port (and device).
class StGrafPortSaver {
 public:
  StGrafPortSaver();
  // Saves the current port and makes `port` current.
  explicit StGrafPortSaver(GrafPtr port);
  ~StGrafPortSaver();
  StGrafPortSaver(const StGrafPortSaver&) = delete;
  StGrafPortSaver& operator=(const StGrafPortSaver&) = delete;

 private:
  CGrafPtr mPort;
  GDHandle mDevice;
};

// The fore and back colours.
class StColorState {
 public:
  StColorState();
  ~StColorState();
  StColorState(const StColorState&) = delete;
  StColorState& operator=(const StColorState&) = delete;

  // Black on white, as pixel copies want them.
  static void Normalize();

 private:
  CGrafPtr mPort;
  RGBColor mFore, mBack;
};

// The pen (place, size, mode, pattern) with the fore and back colours.
class StColorPenState {
 public:
  StColorPenState();
  ~StColorPenState();
  StColorPenState(const StColorPenState&) = delete;
  StColorPenState& operator=(const StColorPenState&) = delete;

  // The normal pen, black on white.
  static void Normalize();

 private:
  StColorState mColours;
  CGrafPtr mPort;
  PenState mPen;
};

// The clip region.
class StClipRgnState {
 public:
  StClipRgnState();
  // Saves the clip and clips to `clip` (local coordinates).
  explicit StClipRgnState(const Rect& clip);
  ~StClipRgnState();
  StClipRgnState(const StClipRgnState&) = delete;
  StClipRgnState& operator=(const StClipRgnState&) = delete;

 private:
  CGrafPtr mPort;
  RgnHandle mClip;
};
