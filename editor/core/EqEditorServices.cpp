/*
 * Keeps the one services table, built on the first call and shared by every caller.
 */
#include "editor/core/EqEditorServices.h"

EqEditorServices& eq_editor_services() {
  static EqEditorServices services;
  return services;
}
