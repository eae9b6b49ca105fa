/*
 * Holds the one shared StyleSetServices, made at the first call with both entries null.
 */
#include "toolwindows/StyleSetServices.h"

StyleSetServices& style_set_services() {
  static StyleSetServices services;
  return services;
}
