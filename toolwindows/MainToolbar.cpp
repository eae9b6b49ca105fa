/*
 * Holds the registered toolbar, which it never deletes, and the services in function-local
 * statics, ready however early they are asked for.
 */
#include "toolwindows/MainToolbar.h"

namespace {

MainToolbarFace*& MainToolbarSlot() {
  static MainToolbarFace* toolbar = nullptr;
  return toolbar;
}

}  // namespace

MainToolbarFace* MainToolbar() { return MainToolbarSlot(); }
void SetMainToolbar(MainToolbarFace* toolbar) { MainToolbarSlot() = toolbar; }

MainToolbarServices& main_toolbar_services() {
  static MainToolbarServices services;
  return services;
}
