// What the picture tools draw into: an off-screen world, erased white, and
// the picture of its pixels as stored resource bytes (one pixel copy).
#pragma once

#include <string>

#include "platform/draw/Quickdraw.h"
#include "platform/framework/core/UDrawingState.h"
#include "platform/memory/MacMemory.h"
#include "platform/picture/Pictures.h"
#include "toolwindows/PaletteArt.h"

struct World {
  explicit World(const Rect& frame) : frame(frame) {
    if (NewGWorld(&world, 32, &frame, nullptr, nullptr, 0) != noErr) world = nullptr;
    if (world == nullptr) return;
    StGrafPortSaver port(world);
    StColorPenState::Normalize();
    EraseRect(&frame);
  }
  ~World() {
    if (world != nullptr) DisposeGWorld(world);
  }
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Rect frame;
  GWorldPtr world = nullptr;
};

// Empty when the world or the picture could not be made.
inline std::string picture_bytes(const World& w) {
  if (w.world == nullptr) return {};
  PicHandle picture = palette_art::PictureOfWorld(w.world, w.frame);
  if (picture == nullptr) return {};
  std::string bytes(reinterpret_cast<const char*>(*picture), size_t(GetHandleSize(reinterpret_cast<Handle>(picture))));
  KillPicture(picture);
  return bytes;
}
