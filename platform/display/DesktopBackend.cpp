#include "platform/display/DesktopBackend.h"

#include "platform/base/ProgramModule.h"

namespace {

using Entry = const DesktopBackend* (*)();

const DesktopBackend* Load(std::string& error) {
  const auto entry = reinterpret_cast<Entry>(ProgramModuleEntry(kDesktopBackendModule, kDesktopBackendEntry, error));
  if (entry == nullptr) {
    error = "cannot load the desktop backend: " + error;
    return nullptr;
  }
  return entry();
}

}  // namespace

const DesktopBackend* LoadDesktopBackend(std::string& error) {
  static std::string loadError;
  static const DesktopBackend* const backend = Load(loadError);
  error = loadError;
  return backend;
}
