// The Resource Manager: typed, numbered, named resources in resource files
// (the classic big-endian layout on disk), searched through a chain of open
// files above the application's own resources.
//
// The application's resources come from the text files under resources/ (see
// resources/README.md) and form the bottom of the chain; they are read-only.
// Opening a file puts it on top of the chain and makes it current. Get1Resource
// looks in the current file only, GetResource from the current file down.
//
// A loaded resource is a handle the file owns until DetachResource. Plain
// resources are converted by the ('rsrc', type) flipper of the byte-order
// service on every read from and write to a file. Changes reach the disk at
// UpdateResFile and CloseResFile, by writing a new file beside the old one and
// renaming it over it: a failed write leaves the old file whole.
#pragma once

#include <filesystem>
#include <string>

#include "platform/base/MacTypes.h"
#include "platform/memory/MacMemory.h"

using ResID = SInt16;
using ResAttributes = SInt16;
using ResFileRefNum = SInt16;

enum : OSErr {
  resNotFound = -192,
  resFNotFound = -193,   // no such resource file open
  addResFailed = -194,
  rmvResFailed = -196,
  resAttrErr = -198,
  mapReadErr = -199,     // the file's map is damaged
};

enum : ResAttributes {
  resSysHeap = 64,
  resPurgeable = 32,
  resLocked = 16,
  resProtected = 8,
  resPreload = 4,
  resChanged = 2,
};

// The reference number of the application's own resources.
inline constexpr ResFileRefNum kApplicationResFile = 1;

OSErr ResError();

// Creates an empty resource file; dupFNErr when the file exists.
void CreateResFile(const std::filesystem::path& path);
// Opens a resource file and makes it current; -1 on failure (ResError: fnfErr,
// permErr for a file that cannot be written when writing is asked, opWrErr when
// it is already open for writing, here or in another process, mapReadErr for a
// damaged file). A file open for writing holds an advisory lock (FileWriteLock).
ResFileRefNum OpenResFile(const std::filesystem::path& path, SInt8 permission);
void CloseResFile(ResFileRefNum refNum);
void UpdateResFile(ResFileRefNum refNum);
ResFileRefNum CurResFile();
void UseResFile(ResFileRefNum refNum);
ResFileRefNum HomeResFile(Handle resource);

Handle Get1Resource(ResType type, ResID id);
Handle GetResource(ResType type, ResID id);
Handle Get1NamedResource(ResType type, ConstStr255Param name);
SInt16 Count1Types();
void Get1IndType(ResType* type, SInt16 index);
SInt16 Count1Resources(ResType type);
Handle Get1IndResource(ResType type, SInt16 index);
void GetResInfo(Handle resource, ResID* id, ResType* type, Str255 name);
ResAttributes GetResAttrs(Handle resource);
void SetResAttrs(Handle resource, ResAttributes attrs);
void LoadResource(Handle resource);

// Adds a block as a resource of the current file; the file now owns it.
void AddResource(Handle data, ResType type, ResID id, ConstStr255Param name);
void ChangedResource(Handle resource);
void WriteResource(Handle resource);
// Takes the resource out of its file; the handle stays the caller's to dispose.
void RemoveResource(Handle resource);
// The handle becomes the caller's; the resource stays in its file.
void DetachResource(Handle resource);
// Disposes the memory copy; the resource stays in its file.
void ReleaseResource(Handle resource);

// The string `index` (from 1) of string list 'STR#' id, or an empty string.
void GetIndString(Str255 text, SInt16 strListID, SInt16 index);
// The same item as a string of its stored bytes (Mac Roman).
std::string IndString(SInt16 strListID, SInt16 index);

// Where the application's resources are read from (default: the program's
// resource folder, platform/base/ProgramFiles.h),
// and a reload of them, for tests with fixture resources. Errors in the text
// files are written to stderr and the resource in question is left out.
void SetApplicationResourceFolder(const std::filesystem::path& folder);
std::filesystem::path ApplicationResourceFolder();
// Closes every open resource file (without writing) and reloads the
// application's resources: a clean state for tests.
void ResetResourceChain();
