// The classic resource-file layout, as bytes: a 16-byte header (offsets and
// lengths of the data area and the map), the data area (each resource's data
// after a 32-bit length), and the map (type list, reference lists, names).
// Every value is big-endian. Also the text form of the application's own
// resources (see resources/README.md).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/MacTypes.h"

struct ForkResource {
  ResType type = 0;
  SInt16 id = 0;
  UInt8 attributes = 0;
  bool hasName = false;
  std::string name;  // Mac OS Roman, at most 255 bytes
  std::string data;  // stored (big-endian) bytes
  // Text form, read later: the file that makes the whole data (then empty),
  // read when the resource is first loaded.
  struct NamedFile {
    std::filesystem::path path;
    bool pngIcon = false;  // a PNG image made a colour icon, else the file's bytes
  };
  std::optional<NamedFile> dataFile;
};

struct ResourceFork {
  UInt16 mapAttributes = 0;
  std::vector<ForkResource> resources;
};

// Reads a resource file's bytes; false when anything in it is damaged (an
// offset, length or count that points outside what the file holds, a map and
// data area that overlap, a type or a type and id given twice, more
// resources, names or data than the map, its name list and the data area can
// hold, or more resources than any resource file has).
bool ParseResourceFork(const UInt8* bytes, size_t size, ResourceFork* out);
// The bytes of a resource file; false when the data cannot be laid out in the
// format (more than 16 MB of data, or a map beyond its 16-bit offsets).
bool SerializeResourceFork(const ResourceFork& fork, std::string* out);

// A resource file bigger than this cannot be one we wrote (16 MB of data at
// most); nor can a file a resource text names.
constexpr std::size_t kMaxResourceFileSize = std::size_t(32) << 20;

// Whether a resource that is one named file holds the file's bytes, or names
// the file in dataFile to be read on first use (a program that starts shows
// few of its hundreds of pictures). A file named is checked either way.
enum class NamedFileData { kRead, kReadLater };

// Reads resource definitions in the text form; relative file names are taken
// from folder. False with a message naming the line for a malformed text.
bool ParseResourceText(std::string_view text, const std::filesystem::path& folder, std::vector<ForkResource>* out,
                       std::string* error, NamedFileData named = NamedFileData::kRead);
// The data a file the text form names makes; false when it cannot be read,
// is larger than any resource file or is not the image an icon needs.
bool ReadNamedFile(const ForkResource::NamedFile& file, std::string* out);
