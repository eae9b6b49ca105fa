// The user's own files as the tests and fuzz targets make them: whole files
// read and written, blocks of bytes, macro clip files as the program or its
// forebears wrote them, and the shortcut file's lists put in by hand.
#pragma once

#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "editor/clipboard/EqPictureComments.h"
#include "foundation/ByteOrder.h"
#include "foundation/HArray.h"
#include "foundation/memory.h"
#include "foundation/zip.h"
#include "model/EqTables.h"
#include "platform/resources/Resources.h"

namespace dztest {

inline std::string FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Writes the file, its folder made when missing.
inline void PutFileBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

inline Handle BlockOf(const std::string& bytes) {
  Handle h = new_handle(SInt32(bytes.size()));
  if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

// The 3.5 comment of a KVF text: the tag, the packed text, ten '#'.
inline std::string Clip35Comment(const std::string& kvf) {
  const std::vector<UInt8> comment = eqpict::equation_comment(kvf.data(), kvf.size());
  return std::string(comment.begin(), comment.end());
}

// A clip file: its header (the place, the name, Command-Option with key
// 0x28 'K'), then picture bytes holding `comment`.
inline std::string ClipFileBytes(UInt16 place, const std::string& name, const std::string& comment) {
  std::string bytes(512, '\0');
  bytes[256] = char(place & 0xFF);
  bytes[257] = char(place >> 8);
  bytes.replace(258, name.size(), name);
  bytes[290] = 0x00, bytes[291] = 0x09;  // Command-Option, little-endian
  bytes[294] = 0x28, bytes[295] = 'K';
  return bytes + std::string("\x00\x2A\x00\x00\x00\x00", 6) + comment + std::string(4, '\0');
}

inline std::string Zipped(const std::string& bytes) {
  Handle packed = zip(bytes.data(), UInt32(bytes.size()));
  std::string out(*packed, size_t(GetHandleSize(packed)));
  DisposeHandle(packed);
  return out;
}

// A stored array of shortcuts whose header (capacity, count, grow step,
// sorted flag) says nine in room for two.
inline std::string ShortcutsOverCapacity() {
  const char header[14] = {0, 0, 0, 2, 0, 0, 0, 9, 0, 0, 0, 5, 0, 0};
  return Zipped(std::string(header, sizeof header) + std::string(12, '\0'));
}

// Puts bytes as resource (type, id) of a resource file in place of any
// there; false when the file does not open.
inline bool PutRawResource(const std::filesystem::path& file, ResType type, ResID id, const std::string& bytes) {
  const ResFileRefNum ref = OpenResFile(file, fsRdWrPerm);
  if (ref == -1) return false;
  const bool put = RemoveStoredResource(type, id) &&
                   AddStoredResource(BlockOf(bytes), type, id, reinterpret_cast<const unsigned char*>(""));
  CloseResFile(ref);
  return put;
}

// The user colours file's records of colours, big-endian.
inline std::string ColorRecords(std::initializer_list<COLOR_UNIT> colors) {
  std::string out;
  for (COLOR_UNIT c : colors) {
    SwapByte::Swap_NtoB(c);
    out.append(reinterpret_cast<const char*>(&c), sizeof c);
  }
  return out;
}

inline COLOR_UNIT UserColor(UInt32 id, const char* name, UInt16 red) {
  COLOR_UNIT c{};
  c.id = id;
  c.name[0] = UInt8(std::strlen(name));
  std::memcpy(c.name + 1, name, c.name[0]);
  c.rgb = {red, 0, 0};
  c.model = kColorModelRGB;
  c.kind = kColorKindProcess;
  c.components[0] = red;
  c.weight = 1;
  c.overprint = kOverprintAuto;
  return c;
}

}  // namespace dztest
