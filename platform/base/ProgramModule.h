// The program's own modules: parts that need a large library of their own
// (the desktop's toolkit, the XML library) live in modules the program loads
// only when it first needs them, so a run that never does (a command-line
// export of a KVF file) maps none of those libraries. A module takes from the
// program what it calls (the program exports it, cmake/ModuleImports.cmake).
#pragma once

#include <string>

// The XML reading module (xerces-c): the engine's MathML reader and the
// preference store's property-list reader.
inline constexpr const char* kXmlReadingModule = "dezodavov-xml.so";
// The network module (libcurl with its TLS, Kerberos and LDAP libraries):
// the HTTPS transfers of the update check.
inline constexpr const char* kNetworkModule = "dezodavov-net.so";

// The entry named `entry` of the module file `module`, looked for beside the
// program (the build folder) or in lib/dezodavov beside its bin folder
// (installed). The module is loaded once and never closed. Null, with `error`
// saying why (the loader's words), when the module cannot be found or loaded
// or has no such entry.
void* ProgramModuleEntry(const char* module, const char* entry, std::string& error);

// The entry of a module's part: the program's own copy when it links the
// part itself (`linked`, the entry declared weak: tests, benches and fuzzers
// do), else the module's; null when the module cannot be loaded.
template <typename Function>
Function ProgramPartEntry(Function linked, const char* module, const char* entry) {
  if (linked != nullptr) return linked;
  std::string error;
  return reinterpret_cast<Function>(ProgramModuleEntry(module, entry, error));
}
