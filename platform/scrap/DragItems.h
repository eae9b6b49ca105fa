// The items of a drag and what a drop knows about them: each item a list of
// typed flavours (four-character codes and their bytes) in the order its
// source added them. A flavour may be promised: its bytes are made when a
// receiver first asks for them, then kept. The desktop backend turns desktop
// drags into these and back; inside the program they pass as they are.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/base/MacTypes.h"
#include "platform/scrap/Scrap.h"

struct DragItem {
  struct Flavor {
    ScrapFlavorType type;
    mutable std::string bytes;
    mutable ScrapFlavorMaker maker;  // set while the bytes are only promised
    mutable bool failed = false;     // its maker could not make it
  };
  std::vector<Flavor> flavors;

  void Add(ScrapFlavorType type, std::string bytes) { flavors.push_back({type, std::move(bytes), nullptr}); }
  void AddPromise(ScrapFlavorType type, ScrapFlavorMaker maker) {
    flavors.push_back({type, {}, std::move(maker)});
  }
  // Whether the item offers the flavour (a promise is not made).
  bool Has(ScrapFlavorType type) const {
    const Flavor* f = Lookup(type);
    return f != nullptr && !f->failed;
  }
  // The flavour's bytes, a promise made first; null when the item lacks it
  // or its maker failed.
  const std::string* Find(ScrapFlavorType type) const {
    const Flavor* f = Lookup(type);
    if (f == nullptr || f->failed) return nullptr;
    if (f->maker) {
      const ScrapFlavorMaker maker = std::exchange(f->maker, nullptr);
      f->failed = !maker(&f->bytes);
      if (f->failed) return nullptr;
    }
    return &f->bytes;
  }

 private:
  const Flavor* Lookup(ScrapFlavorType type) const {
    for (const Flavor& f : flavors)
      if (f.type == type) return &f;
    return nullptr;
  }
};

// What a drop knows besides its items.
struct DropInfo {
  bool sameWindow = false;      // dropped in the window the drag began in
  UInt16 startModifiers = 0;    // the modifier keys when the drag began
  UInt16 dropModifiers = 0;     // ... and when it was dropped
};
