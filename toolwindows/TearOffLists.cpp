/*
 * Keeps the records of torn-off windows in two lists made on first use, and searches both by
 * window pointer. Release clears a record's pointer, after which Find no longer meets it by that
 * window and RefreshFrames leaves its last frame alone.
 */
#include "toolwindows/TearOffLists.h"

#include <algorithm>

#include "platform/framework/core/LWindow.h"

namespace tearoffs {

std::vector<tearoffwindow>& Templates() {
  static std::vector<tearoffwindow> list;
  return list;
}

std::vector<tearoffwindow>& Symbols() {
  static std::vector<tearoffwindow> list;
  return list;
}

std::vector<tearoffwindow>& OfKind(SInt16 kind) { return kind == kTemplateKind ? Templates() : Symbols(); }

void Forget(LWindow* window) {
  for (auto* list : {&Templates(), &Symbols()})
    std::erase_if(*list, [window](const tearoffwindow& t) { return t.window == window; });
}

// The result points into a vector, so it must not be kept across adding or erasing records.
tearoffwindow* Find(LWindow* window) {
  for (auto* list : {&Templates(), &Symbols()})
    for (tearoffwindow& t : *list)
      if (t.window == window) return &t;
  return nullptr;
}

void Release(LWindow* window) {
  if (tearoffwindow* t = Find(window)) {
    window->GetGlobalBounds(t->frame);
    t->window = nullptr;
  }
}

void RefreshFrames() {
  for (auto* list : {&Templates(), &Symbols()})
    for (tearoffwindow& t : *list)
      if (t.window != nullptr) t.window->GetGlobalBounds(t.frame);
}

}  // namespace tearoffs
