// The items of a drag and what a drop knows about them: each item a list of
// typed flavours (four-character codes and their bytes) in the order its
// source added them. The desktop backend turns desktop drags into these and
// back; inside the program they pass as they are.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/base/MacTypes.h"

struct DragItem {
  struct Flavor {
    ScrapFlavorType type;
    std::string bytes;
  };
  std::vector<Flavor> flavors;

  void Add(ScrapFlavorType type, std::string bytes) { flavors.push_back({type, std::move(bytes)}); }
  // The flavour's bytes; null when the item lacks it.
  const std::string* Find(ScrapFlavorType type) const {
    for (const Flavor& f : flavors)
      if (f.type == type) return &f.bytes;
    return nullptr;
  }
};

// What a drop knows besides its items.
struct DropInfo {
  bool sameWindow = false;      // dropped in the window the drag began in
  UInt16 startModifiers = 0;    // the modifier keys when the drag began
  UInt16 dropModifiers = 0;     // ... and when it was dropped
};
