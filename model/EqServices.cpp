#include "model/EqServices.h"

EqModelServices& eq_model_services() {
  static EqModelServices services;
  return services;
}

EqModelSettings eq_settings() {
  EqModelSettings settings;
  if (const auto read = eq_model_services().read_settings) read(settings);
  return settings;
}
