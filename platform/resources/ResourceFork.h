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
  // Text form, read when first loaded (ReadData::kOnFirstLoad): what makes
  // the data, which is empty till then.
  struct Later {
    std::filesystem::path file;  // a named file: its bytes, or a PNG image made a colour icon
    bool pngIcon = false;
    std::string definition;  // or, when not empty, a layout's own text, file names taken from file
  };
  std::optional<Later> later;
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

// Whether every resource's data is made at once, or a resource that is one
// named file, and a layout, say in `later` how to make theirs when first
// loaded: a program that starts shows few of its hundreds of pictures and
// windows. A named file is checked either way, a layout's text only framed.
enum class ReadData { kNow, kOnFirstLoad };

// Reads resource definitions in the text form; relative file names are taken
// from folder. False with a message naming the line for a malformed text.
bool ParseResourceText(std::string_view text, const std::filesystem::path& folder, std::vector<ForkResource>* out,
                       std::string* error, ReadData read = ReadData::kNow);
// The data a resource read later makes; false with a message when its file
// cannot be read, is larger than any resource file or is not the image an
// icon needs, or its text is malformed.
bool ReadLaterData(const ForkResource::Later& later, std::string* out, std::string* error);
