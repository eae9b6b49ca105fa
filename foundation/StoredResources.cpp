// The resource steps shared by every stored form (arrays, handle lists, icon
// and string lists).
#include "foundation/HArray.h"

bool HasStoredResource(ResType type, ResID id) { return Get1Resource(type, id) != nullptr; }

bool RemoveStoredResource(ResType type, ResID id) {
  Handle old = Get1Resource(type, id);
  if (old == nullptr) return true;
  RemoveResource(old);
  // A refused removal (a read-only file) leaves the block in the map's hands.
  if (ResError() != noErr) return false;
  DisposeHandle(old);
  return true;
}

bool AddStoredResource(Handle data, ResType type, ResID id, ConstStr255Param name) {
  AddResource(data, type, id, name);
  if (ResError() != noErr) {
    DisposeHandle(data);
    return false;
  }
  WriteResource(data);
  DetachResource(data);
  DisposeHandle(data);
  return true;
}

Handle LoadStoredResource(ResType type, ResID id) {
  Handle res = Get1Resource(type, id);
  if (res == nullptr) return nullptr;
  DetachResource(res);
  HLock(res);
  Handle data = unzip(*res, UInt32(GetHandleSize(res)));
  DisposeHandle(res);
  return data;
}
