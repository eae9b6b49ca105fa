/*
 * Keeps a chain of open resource files above the application's own resources, finds resources by
 * type and id or name, and writes changed ones back. A lookup goes through Found to Load, which
 * copies the stored bytes into a handle, turns them to host order and enters the handle in a
 * table. Later calls trace a handle back to its resource through that table. Changes run the other
 * way: a mark on the resource, Snapshot into stored order, then Flush to disk. The state sits in
 * one shared Chain, whose error field ResError reads, so read it before the next call replaces it.
 */
#include "platform/resources/Resources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <list>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/base/ProgramFiles.h"
#include "platform/endian/CoreEndian.h"
#include "platform/folders/Folders.h"
#include "platform/resources/ResourceFork.h"

namespace {

namespace fs = std::filesystem;

struct Map;

// A resource stays listed whether or not it is loaded; handle is null until Load or AddResource
// sets it.
struct Res {
  ResType type = 0;
  ResID id = 0;
  UInt8 attributes = 0;
  bool hasName = false;
  std::string name;
  std::string stored;       // the bytes in stored order, as in the file
  Handle handle = nullptr;  // the memory copy, in host order, when loaded
  Map* map = nullptr;
  // How an application resource's data is made when first loaded (stored empty till then).
  std::optional<ForkResource::Later> later;
};

struct Map {
  ResFileRefNum refNum = 0;
  fs::path path;
  bool writable = false;
  FileWriteLock lock;  // held while the file is open for writing
  bool dirty = false;
  UInt16 mapAttributes = 0;
  // A list, since the handle table and callers hold Res pointers that must stay good while other
  // resources are added or removed.
  std::list<Res> resources;
};

struct Chain {
  std::vector<std::unique_ptr<Map>> maps;  // bottom (the application's) first
  // Where searches start and AddResource adds; kept as a number, so it must always name an open
  // map.
  ResFileRefNum current = kApplicationResFile;
  ResFileRefNum nextRefNum = kApplicationResFile + 1;
  // Holds just the handles that are some resource's memory copy. A detached or removed one is no
  // longer here, which is how the calls below tell it from a resource.
  std::unordered_map<Handle, Res*> handles;
  fs::path appFolder;
  bool appLoaded = false;
  OSErr error = noErr;

  // The memory copies still held by the files go with them.
  ~Chain() {
    // Writes nothing: changes reach an open file only through UpdateResFile or CloseResFile.
    for (auto& m : maps)
      for (Res& r : m->resources) DisposeHandle(r.handle);
  }
};

Chain& TheChain();

OSErr SetErr(OSErr e) { return TheChain().error = e; }

fs::path DefaultFolder() { return ProgramResourceFolder(); }

// Builds the read-only bottom map from the .rsrc texts under appFolder. A text that fails is
// reported and skipped whole; the others still load.
void LoadApplicationResources(Chain& c) {
  auto app = std::make_unique<Map>();
  app->refNum = kApplicationResFile;
  app->path = c.appFolder;
  std::vector<fs::path> files;
  std::error_code ec;
  // With the error code form, a folder that cannot be opened ends the loop at once and leaves an
  // empty map.
  for (fs::recursive_directory_iterator it(c.appFolder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".rsrc") files.push_back(it->path());
  // Directory order is not fixed; sorting makes the same file win a duplicate definition on every
  // run.
  std::sort(files.begin(), files.end());
  std::set<std::pair<ResType, ResID>> defined;
  for (const fs::path& file : files) {
    std::string text;
    std::vector<ForkResource> defs;
    // Stands for a failed read, when ParseResourceText is not reached to give its own message.
    std::string error = "cannot be read";
    if (ReadWholeFile(file, kMaxResourceFileSize, &text, FileKinds::kRegularOnly) != noErr ||
        !ParseResourceText(text, file.parent_path(), &defs, &error, ReadData::kOnFirstLoad)) {
      std::fprintf(stderr, "dezodavov: %s: %s\n", file.c_str(), error.c_str());
      continue;
    }
    for (ForkResource& d : defs) {
      if (!defined.insert({d.type, d.id}).second) {
        std::fprintf(stderr, "dezodavov: %s: resource %d defined twice\n", file.c_str(), d.id);
        continue;
      }
      Res r;
      r.type = d.type;
      r.id = d.id;
      r.hasName = d.hasName;
      r.name = std::move(d.name);
      r.stored = std::move(d.data);
      r.later = std::move(d.later);
      // The raw pointer survives the move into the chain below, as moving a unique_ptr does not
      // move the Map.
      r.map = app.get();
      app->resources.push_back(std::move(r));
    }
  }
  c.maps.insert(c.maps.begin(), std::move(app));
}

Chain& TheChain() {
  static Chain chain;
  if (!chain.appLoaded) {
    // Set before loading, so a call back into TheChain during the load gets the chain instead of
    // starting a second load.
    chain.appLoaded = true;
    if (chain.appFolder.empty()) chain.appFolder = DefaultFolder();
    LoadApplicationResources(chain);
  }
  return chain;
}

Map* FindMap(ResFileRefNum refNum) {
  for (auto& m : TheChain().maps)
    if (m->refNum == refNum) return m.get();
  return nullptr;
}

Res* FindHandle(Handle h) {
  auto& handles = TheChain().handles;
  auto it = h == nullptr ? handles.end() : handles.find(h);
  return it == handles.end() ? nullptr : it->second;
}

// The data of an application resource made the first time it is loaded: a
// picture's file read, a layout's text parsed. One that cannot be made is
// left out, as a mistake in the text is at start-up.
bool MakeLaterData(Res& r) {
  if (!r.later) return true;
  std::string bytes, error;
  if (!ReadLaterData(*r.later, &bytes, &error)) {
    std::fprintf(stderr, "dezodavov: resource %d: %s\n", int(r.id), error.c_str());
    SetErr(resNotFound);
    return false;
  }
  r.stored = std::move(bytes);
  // Cleared only on success: data is made once, while a failed resource is tried again at its next
  // lookup.
  r.later.reset();
  return true;
}

// Gives the existing handle if there is one, so repeated lookups share one memory copy. After a
// release, the copy is made afresh from stored.
Handle Load(Res& r) {
  if (r.handle != nullptr) return r.handle;
  if (!MakeLaterData(r)) return nullptr;
  Handle h = NewHandle(Size(r.stored.size()));
  if (h == nullptr) {
    SetErr(memFullErr);
    return nullptr;
  }
  if (!r.stored.empty()) {
    std::memcpy(*h, r.stored.data(), r.stored.size());
    // Only the memory copy is turned to host order; stored keeps the file's order, ready to be
    // written.
    CoreEndianFlipData(kCoreEndianResourceManagerDomain, r.type, r.id, *h, r.stored.size(), false);
  }
  r.handle = h;
  TheChain().handles[h] = &r;
  return h;
}

// Takes the memory copy as the resource's stored bytes.
void Snapshot(Res& r) {
  if (r.handle == nullptr) return;
  // Works on a copy of the handle's bytes, because the caller may go on using the handle in host
  // order.
  std::string bytes(*r.handle, size_t(GetHandleSize(r.handle)));
  if (!bytes.empty())
    CoreEndianFlipData(kCoreEndianResourceManagerDomain, r.type, r.id, bytes.data(), bytes.size(), true);
  r.stored = std::move(bytes);
  r.attributes &= UInt8(~resChanged);
  r.map->dirty = true;
}

Handle Found(Res* r) {
  if (r == nullptr) {
    SetErr(resNotFound);
    return nullptr;
  }
  Handle h = Load(*r);
  // On failure the error Load set, such as memFullErr, is left in place.
  if (h != nullptr) SetErr(noErr);
  return h;
}

// Takes a null map as an empty one, so FindMap's result can be passed straight in.
Res* Find(Map* m, ResType type, ResID id) {
  if (m == nullptr) return nullptr;
  for (Res& r : m->resources)
    if (r.type == type && r.id == id) return &r;
  return nullptr;
}

// The first byte is the length: 3, 'a', 'b', 'c' gives "abc". Null gives an empty string.
std::string FromPascal(ConstStr255Param p) {
  return p == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

// Callers check that the map is writable first. Unloaded and unchanged resources are written from
// their stored bytes.
OSErr Flush(Map& m) {
  for (Res& r : m.resources)
    if (r.attributes & resChanged) Snapshot(r);
  // Must follow the snapshots, since each of them marks the map dirty.
  if (!m.dirty) return noErr;
  ResourceFork fork;
  fork.mapAttributes = m.mapAttributes;
  // resChanged is a mark for the memory copy, so it is masked out of what the file holds.
  for (const Res& r : m.resources)
    fork.resources.push_back(
        ForkResource{r.type, r.id, UInt8(r.attributes & ~resChanged), r.hasName, r.name, r.stored, {}});
  std::string bytes;
  if (!SerializeResourceFork(fork, &bytes)) return ioErr;
  const OSErr err = WriteFileAtomically(m.path, bytes, &m.lock);
  // After a failed write the map stays dirty, and another UpdateResFile tries again.
  if (err == noErr) m.dirty = false;
  return err;
}

// Cuts the link without freeing the memory, so a caller that means to dispose of the handle must
// save it first.
void Unregister(Res& r) {
  if (r.handle != nullptr) TheChain().handles.erase(r.handle);
  r.handle = nullptr;
}

// The resource of a handle in a file that may be changed; sets the error.
Res* Changeable(Handle h) {
  Res* r = FindHandle(h);
  if (r == nullptr) {
    SetErr(resNotFound);
    return nullptr;
  }
  // The application's map is never writable, so its resources are refused here too.
  if (!r->map->writable) {
    SetErr(wrPermErr);
    return nullptr;
  }
  SetErr(noErr);
  return r;
}

}  // namespace

OSErr ResError() { return TheChain().error; }

// Writes a valid file with no resources, which OpenResFile can then parse; it does not open it.
void CreateResFile(const fs::path& path) {
  std::error_code ec;
  if (fs::exists(path, ec)) {
    SetErr(dupFNErr);
    return;
  }
  std::string bytes;
  SerializeResourceFork(ResourceFork{}, &bytes);
  SetErr(WriteFileAtomically(path, bytes));
}

// Puts the file on top of the chain and makes it current. Every failure returns -1 before the
// chain is touched.
ResFileRefNum OpenResFile(const fs::path& path, SInt8 permission) {
  Chain& c = TheChain();
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (ec || !fs::is_regular_file(path, ec)) {
    SetErr(fnfErr);
    return -1;
  }
  // Both the file and its folder must allow writing. A bare file name has no parent path, so "."
  // is tested.
  const bool canWrite = access(path.c_str(), W_OK) == 0 &&
                        access((path.has_parent_path() ? path.parent_path() : fs::path(".")).c_str(), W_OK) == 0;
  const bool wantWrite = permission == fsWrPerm || permission == fsRdWrPerm;
  if (wantWrite && !canWrite) {
    SetErr(permErr);
    return -1;
  }
  // fsCurPerm settles for reading when writing is not possible; an explicit write permission has
  // already failed above with permErr.
  const bool writable = wantWrite || (permission == fsCurPerm && canWrite);
  // Brings different spellings of one path to the same form, for the comparison below and for the
  // lock.
  const fs::path canonical = fs::weakly_canonical(path, ec);
  // Open for writing here already, or in another process (which holds the lock).
  FileWriteLock lock;
  // Taken before the contents are read, so that what is parsed is read under the lock.
  if (writable) {
    const bool openHere = std::any_of(c.maps.begin(), c.maps.end(),
                                      [&](const auto& m) { return m->writable && m->path == canonical; });
    const OSErr locked = openHere ? OSErr(opWrErr) : lock.Acquire(canonical);
    if (locked != noErr) {
      SetErr(locked);
      return -1;
    }
  }
  // Checked before reading, so an oversized file is never brought into memory.
  if (size > kMaxResourceFileSize) {
    SetErr(mapReadErr);
    return -1;
  }
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ResourceFork fork;
  if (!in.good() && !in.eof()) {
    SetErr(ioErr);
    return -1;
  }
  if (!ParseResourceFork(reinterpret_cast<const UInt8*>(bytes.data()), bytes.size(), &fork)) {
    SetErr(mapReadErr);
    return -1;
  }
  auto m = std::make_unique<Map>();
  m->refNum = c.nextRefNum++;
  // If the counter wraps, it restarts just above the application's number, which stays reserved
  // for the bottom map.
  if (c.nextRefNum <= kApplicationResFile) c.nextRefNum = kApplicationResFile + 1;
  m->path = canonical;
  m->writable = writable;
  m->lock = std::move(lock);
  m->mapAttributes = fork.mapAttributes;
  for (ForkResource& f : fork.resources)
    m->resources.push_back(Res{f.type, f.id, f.attributes, f.hasName, std::move(f.name), std::move(f.data), nullptr,
                               m.get(), {}});
  const ResFileRefNum refNum = m->refNum;
  c.maps.push_back(std::move(m));
  c.current = refNum;
  SetErr(noErr);
  return refNum;
}

void UpdateResFile(ResFileRefNum refNum) {
  Map* m = FindMap(refNum);
  if (m == nullptr) {
    SetErr(resFNotFound);
    return;
  }
  if (!m->writable) {
    // Updating the application's map counts as success, with nothing to write; another read-only
    // file gives wrPermErr.
    SetErr(m->refNum == kApplicationResFile ? OSErr(noErr) : OSErr(wrPermErr));
    return;
  }
  SetErr(Flush(*m));
}

// Writes pending changes, then disposes of the file's handles; a caller who wants to keep one must
// detach it beforehand. The file closes even if the write fails, and ResError tells.
void CloseResFile(ResFileRefNum refNum) {
  Chain& c = TheChain();
  if (refNum == kApplicationResFile) {
    SetErr(noErr);
    return;
  }
  auto it = std::find_if(c.maps.begin(), c.maps.end(), [&](auto& m) { return m->refNum == refNum; });
  if (it == c.maps.end()) {
    SetErr(resFNotFound);
    return;
  }
  Map& m = **it;
  const OSErr err = m.writable ? Flush(m) : OSErr(noErr);
  for (Res& r : m.resources) {
    Handle h = r.handle;
    Unregister(r);
    DisposeHandle(h);
  }
  // There is always a map before this one, as the application's is first and returned early above.
  // Must precede the erase, which invalidates the iterator.
  if (c.current == refNum) c.current = (*(it - 1))->refNum;  // the file opened before it
  c.maps.erase(it);
  SetErr(err);
}

ResFileRefNum CurResFile() { return TheChain().current; }

// Moves only the starting point of searches; the order of the chain stays as it was.
void UseResFile(ResFileRefNum refNum) {
  if (FindMap(refNum) == nullptr) {
    SetErr(resFNotFound);
    return;
  }
  TheChain().current = refNum;
  SetErr(noErr);
}

ResFileRefNum HomeResFile(Handle resource) {
  Res* r = FindHandle(resource);
  SetErr(r ? OSErr(noErr) : OSErr(resNotFound));
  return r ? r->map->refNum : -1;
}

Handle Get1Resource(ResType type, ResID id) { return Found(Find(FindMap(TheChain().current), type, id)); }

// Searches from the current file down to the application's. With the application, A and B open and
// A current, it looks in A, then the application, never B. The first match ends the search, even
// if its data cannot be loaded.
Handle GetResource(ResType type, ResID id) {
  Chain& c = TheChain();
  auto it = std::find_if(c.maps.rbegin(), c.maps.rend(), [&](auto& m) { return m->refNum == c.current; });
  for (; it != c.maps.rend(); ++it)
    if (Res* r = Find(it->get(), type, id)) return Found(r);
  return Found(nullptr);
}

Handle Get1NamedResource(ResType type, ConstStr255Param name) {
  const std::string wanted = FromPascal(name);
  if (Map* m = FindMap(TheChain().current))
    for (Res& r : m->resources)
      if (r.type == type && r.hasName && r.name == wanted) return Found(&r);
  return Found(nullptr);
}

SInt16 Count1Types() {
  std::vector<ResType> types;
  if (Map* m = FindMap(TheChain().current))
    for (Res& r : m->resources)
      if (std::find(types.begin(), types.end(), r.type) == types.end()) types.push_back(r.type);
  SetErr(noErr);
  return SInt16(types.size());
}

// Types are numbered from 1 in order of first appearance. For resources of types X, Y, X, index 2
// gives Y, while index 3 gives 0 and resNotFound.
void Get1IndType(ResType* type, SInt16 index) {
  std::vector<ResType> types;
  if (Map* m = FindMap(TheChain().current))
    for (Res& r : m->resources)
      if (std::find(types.begin(), types.end(), r.type) == types.end()) types.push_back(r.type);
  const bool ok = index >= 1 && size_t(index) <= types.size();
  if (type != nullptr) *type = ok ? types[size_t(index - 1)] : 0;
  SetErr(ok ? OSErr(noErr) : OSErr(resNotFound));
}

SInt16 Count1Resources(ResType type) {
  SInt16 n = 0;
  if (Map* m = FindMap(TheChain().current))
    for (Res& r : m->resources) n += r.type == type;
  SetErr(noErr);
  return n;
}

// Counts index down on matching resources only, so 1 is the first and 0 finds nothing. Removing a
// resource shifts later ones down by one, so a loop that removes should run from the highest
// index.
Handle Get1IndResource(ResType type, SInt16 index) {
  if (Map* m = FindMap(TheChain().current)) {
    for (Res& r : m->resources)
      if (r.type == type && --index == 0) return Found(&r);
  }
  return Found(nullptr);
}

void GetResInfo(Handle resource, ResID* id, ResType* type, Str255 name) {
  Res* r = FindHandle(resource);
  if (r == nullptr) {
    SetErr(resNotFound);
    return;
  }
  if (id != nullptr) *id = r->id;
  if (type != nullptr) *type = r->type;
  if (name != nullptr) {
    // Length byte first, then the characters; names of at most 255 bytes fit a Str255.
    name[0] = UInt8(r->name.size());
    std::memcpy(name + 1, r->name.data(), r->name.size());
  }
  SetErr(noErr);
}

ResAttributes GetResAttrs(Handle resource) {
  Res* r = FindHandle(resource);
  SetErr(r ? OSErr(noErr) : OSErr(resNotFound));
  // 0 is also a valid set of attributes; ResError tells an unknown handle apart.
  return r ? r->attributes : 0;
}

void SetResAttrs(Handle resource, ResAttributes attrs) {
  if (Res* r = Changeable(resource)) {
    // Replaces the whole byte, resChanged included, so to alter one bit start from GetResAttrs.
    r->attributes = UInt8(attrs);
    r->map->dirty = true;
  }
}

// Lookups load the data before giving out a handle, so only the handle's membership is left to
// check.
void LoadResource(Handle resource) { SetErr(FindHandle(resource) ? OSErr(noErr) : OSErr(resNotFound)); }

// On success the caller's handle itself becomes the memory copy and is disposed of with the file;
// on failure it stays the caller's.
void AddResource(Handle data, ResType type, ResID id, ConstStr255Param name) {
  Chain& c = TheChain();
  Map* m = FindMap(c.current);
  // The table maps a handle to one resource, so one already in use is refused; DetachResource
  // frees it to be added elsewhere.
  if (data == nullptr || FindHandle(data) != nullptr || m == nullptr) {
    SetErr(addResFailed);
    return;
  }
  if (!m->writable) {
    SetErr(wrPermErr);
    return;
  }
  if (Find(m, type, id) != nullptr) {
    SetErr(addResFailed);
    return;
  }
  Res r;
  r.type = type;
  r.id = id;
  // Makes Flush take the handle's bytes; until then stored is empty.
  r.attributes = resChanged;
  r.hasName = name != nullptr && name[0] > 0;
  r.name = FromPascal(name);
  r.handle = data;
  r.map = m;
  m->resources.push_back(std::move(r));
  // Points at the element in the list, not at the local r, which is about to go.
  c.handles[data] = &m->resources.back();
  m->dirty = true;
  SetErr(noErr);
}

// Only sets the mark. The bytes are taken at the snapshot, so edits made until then are included.
void ChangedResource(Handle resource) {
  if (Res* r = Changeable(resource)) {
    r->attributes |= resChanged;
    r->map->dirty = true;
  }
}

// Updates the stored bytes, not the file, which UpdateResFile or CloseResFile writes. With the
// mark cleared, ReleaseResource will accept the handle.
void WriteResource(Handle resource) {
  if (Res* r = Changeable(resource))
    if (r->attributes & resChanged) Snapshot(*r);
}

// Drops the resource from its file but leaves the handle allocated, now the caller's to dispose
// of.
void RemoveResource(Handle resource) {
  Res* r = Changeable(resource);
  if (r == nullptr) {
    if (ResError() == resNotFound) SetErr(rmvResFailed);
    return;
  }
  Map* m = r->map;
  // Before the removal, or the table would keep a pointer to a destroyed Res.
  Unregister(*r);
  m->resources.remove_if([&](const Res& x) { return &x == r; });
  m->dirty = true;
}

// The handle becomes the caller's own, while the resource stays in the file; the next lookup makes
// a new copy from stored.
void DetachResource(Handle resource) {
  Res* r = FindHandle(resource);
  if (r == nullptr) {
    SetErr(resNotFound);
    return;
  }
  if (r->attributes & resChanged) Snapshot(*r);  // keep what the file is to hold
  Unregister(*r);
  SetErr(noErr);
}

// Frees the memory copy only. The old handle is then dead, and a new lookup gives another.
void ReleaseResource(Handle resource) {
  Res* r = FindHandle(resource);
  if (r == nullptr) {
    SetErr(resNotFound);
    return;
  }
  if (r->attributes & resChanged) {
    SetErr(resAttrErr);  // a change not yet written is kept
    return;
  }
  Handle h = r->handle;
  Unregister(*r);
  DisposeHandle(h);
  SetErr(noErr);
}

// Leaves text empty when the list or index is missing. An index out of range does not set an
// error, as ResError still shows GetResource's result.
void GetIndString(Str255 text, SInt16 strListID, SInt16 index) {
  if (text == nullptr) return;
  text[0] = 0;
  Handle list = GetResource(FourCC("STR#"), strListID);
  if (list == nullptr || index < 1) return;
  const auto* p = reinterpret_cast<const UInt8*>(*list);
  const size_t size = size_t(GetHandleSize(list));
  if (size < 2 || index > (p[0] << 8 | p[1])) return;
  size_t at = 2;
  for (SInt16 i = 1; i < index; ++i) {
    if (at >= size) return;
    // Skips a length byte and its characters. After the count, a first string "hi" at 2 puts the
    // second at 2 + 1 + 2 = 5.
    at += 1 + size_t(p[at]);
  }
  // The whole string must lie within the data, or nothing is copied.
  if (at >= size || at + 1 + p[at] > size) return;
  std::memcpy(text, p + at, size_t(p[at]) + 1);
}

std::string IndString(SInt16 strListID, SInt16 index) {
  Str255 text;
  GetIndString(text, strListID, index);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

void SetApplicationResourceFolder(const fs::path& folder) {
  Chain& c = TheChain();
  c.appFolder = folder;
  // Reloads from the new folder and closes every open file, so call it before opening any.
  ResetResourceChain();
}

fs::path ApplicationResourceFolder() { return TheChain().appFolder; }

// Unlike CloseResFile, it drops open files without writing their changes. All handles and
// reference numbers from before are void, and numbering restarts, so an old number may come to
// name another file.
void ResetResourceChain() {
  Chain& c = TheChain();
  for (auto& m : c.maps) {
    for (Res& r : m->resources) {
      Handle h = r.handle;
      Unregister(r);
      DisposeHandle(h);
    }
  }
  c.maps.clear();
  c.handles.clear();
  c.current = kApplicationResFile;
  c.nextRefNum = kApplicationResFile + 1;
  LoadApplicationResources(c);
  c.error = noErr;
}
