#include "foundation/HOffScreen.h"

#include "platform/base/LException.h"
#include "platform/windows/MacWindows.h"

HOffScreen::~HOffScreen() {
  if (m_world) DisposeGWorld(m_world);
}

void HOffScreen::SetBound(Rect& r) { SetBound(r.left, r.top, r.right, r.bottom); }

void HOffScreen::SetBound(short left, short top, short right, short bottom) {
  SetRect(&m_bounds, left, top, right, bottom);
}

void HOffScreen::CreateOffScreen() {
  CGrafPtr savedPort;
  GDHandle savedDevice;
  ::GetGWorld(&savedPort, &savedDevice);
  m_device = savedDevice;
  if (m_world) {
    DisposeGWorld(m_world);
    m_world = nullptr;
  }
  if (NewGWorld(&m_world, 0, &m_bounds, nullptr, nullptr, 0) == noErr && m_world) {
    SetGWorld(m_world, nullptr);
    EraseRect(&m_bounds);
  } else {
    m_world = nullptr;
  }
  SetGWorld(savedPort, savedDevice);
}

void HOffScreen::SetPort() {
  if (m_world) SetGWorld(m_world, nullptr);
}

namespace {

// Steps shared by capturing and restoring: the front regular window made
// current with its clip set to its visible region, and the port and device
// to return to.
struct FocusedWindow {
  WindowRef window = nullptr;
  CGrafPtr port = nullptr;
  CGrafPtr savedPort = nullptr;
  GDHandle savedDevice = nullptr;

  FocusedWindow() {
    window = ThrowIfNil(FrontNonFloatingWindow());
    GetGWorld(&savedPort, &savedDevice);
    port = GetWindowPort(window);
    SetPort(port);
    RgnHandle vis = NewRgn();
    SetPortClipRegion(port, GetPortVisibleRegion(port, vis));
    DisposeRgn(vis);
  }
  ~FocusedWindow() { SetGWorld(savedPort, savedDevice); }
};

// Copies in source-copy mode with black and white as the port's colours, as
// pixel copies must be made for the pixels to come through unchanged.
void CopyPlain(CGrafPtr from, CGrafPtr to, const Rect& src, const Rect& dst) {
  RGBColor fg, bg;
  GetForeColor(&fg);
  GetBackColor(&bg);
  const RGBColor black{0, 0, 0}, white{0xFFFF, 0xFFFF, 0xFFFF};
  RGBForeColor(&black);
  RGBBackColor(&white);
  LockPixels(GetPortPixMap(from));
  LockPixels(GetPortPixMap(to));
  CopyBits(GetPortBitMapForCopyBits(from), GetPortBitMapForCopyBits(to), &src, &dst, srcCopy, nullptr);
  UnlockPixels(GetPortPixMap(to));
  UnlockPixels(GetPortPixMap(from));
  RGBForeColor(&fg);
  RGBBackColor(&bg);
}

}  // namespace

HCOffScreen::~HCOffScreen() {
  if (m_world) DisposeGWorld(m_world);
}

bool HCOffScreen::GetImage(Rect r) {
  FocusedWindow focus;
  m_saved = r;
  if (m_world) {
    DisposeGWorld(m_world);
    m_world = nullptr;
  }
  Rect bounds = r;
  OffsetRect(&bounds, SInt16(-r.left), SInt16(-r.top));
  if (NewGWorld(&m_world, 0, &bounds, nullptr, nullptr, 0) != noErr || !m_world) {
    m_world = nullptr;
    return false;
  }
  CopyPlain(focus.port, m_world, r, bounds);
  return true;
}

bool HCOffScreen::PutImage(short h, short v) {
  FocusedWindow focus;
  Rect dst = m_saved;
  OffsetRect(&dst, SInt16(h - m_saved.left), SInt16(v - m_saved.top));
  if (m_world) {
    Rect bounds;
    GetPortBounds(m_world, &bounds);
    CopyPlain(m_world, focus.port, bounds, dst);
  } else {
    InvalWindowRect(focus.window, &dst);
  }
  return true;
}
