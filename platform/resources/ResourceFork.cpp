/*
 * Turns resources from the binary resource fork into ForkResource records and back, and builds the
 * same records from a text description. The text side is a recursive-descent reader whose helpers
 * all move one cursor, m_pos, and append big-endian bytes to a body. With ReadData::kOnFirstLoad
 * it leaves layouts and lone named files unread and stores a Later, which ReadLaterData later
 * turns into bytes with the same code. A parse that fails can leave the resources read before the
 * error in the output, so the result has to be checked first.
 */
#include "platform/resources/ResourceFork.h"

#include <sys/stat.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <utility>

#include <png.h>

#include "platform/folders/Folders.h"
#include "platform/text/TextEncoding.h"

namespace {

// Four 32-bit numbers: data offset, map offset, data length, map length.
constexpr size_t kHeaderSize = 16;
constexpr size_t kDataStart = 256;  // the header and the reserved area before the data
constexpr size_t kMapFixed = 28;    // header copy, next map, file ref, attributes, two offsets
// A reference keeps its data offset in 3 bytes, which reach 16,777,215.
constexpr size_t kMaxDataArea = size_t(1) << 24;
// Far more resources than a resource file holds: the map's 16-bit offsets let
// the writer put about 5,400 references before the name list.
constexpr size_t kMaxResources = 16384;

// Big-endian, for 1 to 4 bytes: 01 02 gives 258.
UInt32 Get(const UInt8* p, int bytes) {
  UInt32 v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | p[i];
  return v;
}

// Fills from the last byte back, the low byte of `v` going last. The string must already reach `at
// + bytes`.
void Put(std::string* out, size_t at, UInt32 v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i, v >>= 8) (*out)[at + size_t(i)] = char(v & 0xFF);
}

void Append(std::string* out, UInt32 v, int bytes) {
  out->append(size_t(bytes), '\0');
  Put(out, out->size() - size_t(bytes), v, bytes);
}

// True when [offset, offset + length) lies within a region of `size` bytes.
bool Within(UInt64 offset, UInt64 length, UInt64 size) { return offset <= size && length <= size - offset; }

// Empty ranges overlap nothing, and ranges that only touch do not count: 10 bytes at 256 and a
// range starting at 266 are apart.
bool Overlap(UInt64 a, UInt64 aLength, UInt64 b, UInt64 bLength) {
  return aLength != 0 && bLength != 0 && a < b + bLength && b < a + aLength;
}

}  // namespace

// Reads the header, then the map's type list, and from each type entry its references, which lead
// to names and data. Each offset is checked with Within before it is followed, in 64 bits where a
// sum could pass 32.
bool ParseResourceFork(const UInt8* bytes, size_t size, ResourceFork* out) {
  out->resources.clear();
  if (bytes == nullptr || size < kHeaderSize) return false;
  const UInt32 dataOffset = Get(bytes, 4), mapOffset = Get(bytes + 4, 4);
  const UInt32 dataLength = Get(bytes + 8, 4), mapLength = Get(bytes + 12, 4);
  if (!Within(dataOffset, dataLength, size) || !Within(mapOffset, mapLength, size)) return false;
  // Bytes that were both map and data could count once as references and
  // again as what they point at.
  if (Overlap(dataOffset, dataLength, mapOffset, mapLength)) return false;
  // The fixed part and the 2-byte type count must be there before either is read.
  if (mapLength < kMapFixed + 2) return false;
  const UInt8* map = bytes + mapOffset;
  const UInt8* data = bytes + dataOffset;
  out->mapAttributes = UInt16(Get(map + 22, 2));
  // Both offsets count from the start of the map. The name list may start right at the map's end,
  // which leaves it empty.
  const UInt32 typeList = Get(map + 24, 2), nameList = Get(map + 26, 2);
  if (!Within(typeList, 2, mapLength) || nameList > mapLength) return false;
  // The count is stored less one, so 0xFFFF wraps round to no types at all.
  const UInt32 typeCount = (Get(map + typeList, 2) + 1) & 0xFFFF;
  if (!Within(typeList + 2, UInt64(typeCount) * 8, mapLength)) return false;
  // Type entries may point at the same reference list and references at the
  // same name and data, so a small file could expand without end: a sound map
  // holds at most one 12-byte reference per resource, and distinct resources
  // never copy more than the name list and the data area hold.
  const UInt64 maxResources = std::min<UInt64>(mapLength / 12, kMaxResources);
  const UInt64 nameListLength = mapLength - nameList;
  UInt64 copied = 0, namesCopied = 0;
  std::set<ResType> seenTypes;
  std::set<std::pair<ResType, SInt16>> seenIds;
  for (UInt32 t = 0; t < typeCount; ++t) {
    const UInt8* entry = map + typeList + 2 + 8 * t;
    const ResType type = Get(entry, 4);
    const UInt32 count = Get(entry + 4, 2) + 1;
    // The reference list's offset counts from the start of the type list, not of the map.
    const UInt64 refs = UInt64(typeList) + Get(entry + 6, 2);
    if (!Within(refs, UInt64(count) * 12, mapLength)) return false;
    if (!seenTypes.insert(type).second) return false;
    // Checked before the references are read, so a large count is refused without building
    // anything for it.
    if (out->resources.size() + count > maxResources) return false;
    for (UInt32 r = 0; r < count; ++r) {
      // A reference is 12 bytes: id (2), name offset (2), attributes (1), data offset (3), and 4
      // more that are not read here.
      const UInt8* ref = map + refs + 12 * r;
      ForkResource res;
      res.type = type;
      res.id = SInt16(Get(ref, 2));
      if (!seenIds.emplace(type, res.id).second) return false;
      const UInt32 nameOffset = Get(ref + 2, 2);
      res.attributes = ref[4];
      const UInt32 at = Get(ref + 5, 3);
      // 0xFFFF means no name. A name of length 0 is different: it still sets hasName, so writing
      // the fork again keeps it.
      if (nameOffset != 0xFFFF) {
        const UInt64 name = UInt64(nameList) + nameOffset;
        // The first test makes sure the length byte lies in the map before the second one reads
        // it.
        if (!Within(name, 1, mapLength) || !Within(name + 1, map[name], mapLength)) return false;
        namesCopied += UInt64(1) + map[name];
        if (namesCopied > nameListLength) return false;
        res.hasName = true;
        res.name.assign(reinterpret_cast<const char*>(map + name + 1), map[name]);
      }
      if (!Within(at, 4, dataLength)) return false;
      const UInt32 length = Get(data + at, 4);
      if (!Within(UInt64(at) + 4, length, dataLength)) return false;
      // Each resource costs its data and the 4-byte length before it. Two references to the same
      // 100 bytes in a data area of 104 add up to 208 and are refused.
      copied += UInt64(4) + length;
      if (copied > dataLength) return false;
      res.data.assign(reinterpret_cast<const char*>(data + at + 4), length);
      out->resources.push_back(std::move(res));
    }
  }
  return true;
}

// Builds the type list, references, names and data as separate strings, because each holds offsets
// into another, and joins them once their sizes are known. `out` is not touched until every limit
// has been checked, so a false result leaves it as it was.
bool SerializeResourceFork(const ResourceFork& fork, std::string* out) {
  // Types in the order they first appear; resources keep their order within a type.
  std::vector<ResType> types;
  std::map<ResType, std::vector<const ForkResource*>> byType;
  for (const ForkResource& r : fork.resources) {
    if (byType.find(r.type) == byType.end()) types.push_back(r.type);
    byType[r.type].push_back(&r);
  }
  if (types.size() > 0x10000) return false;

  std::string data;
  std::string names;
  std::string refs;
  std::string typeList;
  // With no resources this stores 0xFFFF, which ParseResourceFork reads back as zero types.
  Append(&typeList, UInt32(types.size() - 1) & 0xFFFF, 2);
  // The references follow the whole type list, and their offsets count from its start: with two
  // types the first list is at 2 + 16 = 18.
  const size_t refsStart = 2 + 8 * types.size();
  for (ResType type : types) {
    const auto& list = byType[type];
    // The count less one and the list's offset each have to fit in 16 bits.
    if (list.size() > 0x10000 || refsStart + refs.size() > 0xFFFF) return false;
    Append(&typeList, type, 4);
    Append(&typeList, UInt32(list.size() - 1), 2);
    Append(&typeList, UInt32(refsStart + refs.size()), 2);
    for (const ForkResource* r : list) {
      // This keeps the data offset written below within its 3 bytes and the name's length within
      // its single byte.
      if (data.size() + 4 + r->data.size() > kMaxDataArea || r->name.size() > 255) return false;
      Append(&refs, UInt16(r->id), 2);
      if (r->hasName) {
        // Offset 0xFFFF is taken as the mark for no name, so the last name may start at 0xFFFE.
        if (names.size() > 0xFFFE) return false;
        Append(&refs, UInt32(names.size()), 2);
        names += char(r->name.size());
        names += r->name;
      } else {
        Append(&refs, 0xFFFF, 2);
      }
      Append(&refs, r->attributes, 1);
      // The offset points at the length word, so it is taken before that word is added to the
      // data.
      Append(&refs, UInt32(data.size()), 3);
      Append(&refs, 0, 4);
      Append(&data, UInt32(r->data.size()), 4);
      data += r->data;
    }
  }
  // One type with one resource puts the name list at 28 + 10 + 12 = 50.
  const size_t nameListOffset = kMapFixed + typeList.size() + refs.size();
  if (nameListOffset > 0xFFFF) return false;
  const size_t mapOffset = kDataStart + data.size();
  const size_t mapLength = nameListOffset + names.size();

  std::string header(kHeaderSize, '\0');
  Put(&header, 0, UInt32(kDataStart), 4);
  Put(&header, 4, UInt32(mapOffset), 4);
  Put(&header, 8, UInt32(data.size()), 4);
  Put(&header, 12, UInt32(mapLength), 4);

  out->assign(header);
  out->append(kDataStart - kHeaderSize, '\0');
  out->append(data);
  // The map's fixed part is 16 + 4 + 2 + 2 + 2 + 2 = 28 bytes, so the type list appended after it
  // starts at kMapFixed, the offset stored for it.
  out->append(header);       // the map begins with a copy of the header
  Append(out, 0, 4);         // next map (memory only)
  Append(out, 0, 2);         // file reference (memory only)
  Append(out, fork.mapAttributes, 2);
  Append(out, UInt32(kMapFixed), 2);
  Append(out, UInt32(nameListOffset), 2);
  out->append(typeList);
  out->append(refs);
  out->append(names);
  return true;
}

// ---- The text form ----------------------------------------------------------

namespace {

// The 'cicn' layout of a PNG image: width, height, 32 bits per pixel, row
// bytes, no colour table, then the pixels as alpha, red, green, blue.
bool ColourIconFromPng(const std::string& png, std::string* out) {
  // libpng's simplified reader wants the version set before the first call. That call reads only
  // the header, so the size limits are tested before any pixels are allocated; the largest image
  // takes 4 MiB.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return false;
  if (image.width == 0 || image.height == 0 || image.width > 1024 || image.height > 1024) {
    // Leaving between the two read calls means freeing the reader's state here;
    // png_image_finish_read frees it itself.
    png_image_free(&image);
    return false;
  }
  // Set before PNG_IMAGE_SIZE, which works out the buffer from the format: 4 bytes a pixel.
  image.format = PNG_FORMAT_ARGB;
  std::string pixels(PNG_IMAGE_SIZE(image), '\0');
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return false;
  const UInt32 rowBytes = 4 * image.width;
  // Four 16-bit numbers; a 32 by 32 icon gives 32, 32, 32 and 128. The widest row, 4096 bytes,
  // still fits.
  for (UInt32 v : {UInt32(image.width), UInt32(image.height), UInt32(32), rowBytes}) {
    *out += char(v >> 8);
    *out += char(v & 0xFF);
  }
  out->append(4, '\0');
  *out += pixels;
  return true;
}

// Adds the file's bytes, or the icon made from them, to the end of `out`, and leaves `out` alone
// on failure.
bool ReadNamedFile(const ForkResource::Later& named, std::string* out) {
  std::string bytes;
  if (ReadWholeFile(named.file, kMaxResourceFileSize, &bytes, FileKinds::kRegularOnly) != noErr) return false;
  if (named.pngIcon) return ColourIconFromPng(bytes, out);
  out->append(bytes);
  return true;
}

// Reads resource descriptions in one pass. The text is held as a view, so the caller's characters
// must outlive the reader; only what goes into a Later is copied.
class TextReader {
 public:
  TextReader(std::string_view text, std::filesystem::path folder, ReadData read)
      : m_text(text), m_folder(std::move(folder)), m_read(read) {}

  // Each turn reads one resource: type, id, optional name, then the items in braces, whose bytes
  // gather in `body`. Finished resources are added to `out` at once.
  bool Run(std::vector<ForkResource>* out, std::string* error) {
    std::set<std::pair<ResType, SInt16>> seen;
    // Space is skipped before the test, so a text that is empty or holds only comments succeeds
    // with no resources.
    while (SkipSpace(), m_pos < m_text.size()) {
      const size_t start = m_pos;
      ForkResource res;
      bool isList = false;
      int strings = 0;
      std::string word;
      if (!Word(&word) || word != "resource") return Fail("expected 'resource'", error);
      std::string type, name;
      long id = 0;
      // The length is that of the converted Mac OS Roman text, so an accented letter counts as one
      // character though it takes two bytes in UTF-8.
      if (!Quoted('\'', &type) || type.size() != 4) return Fail("a type is four characters in single quotes", error);
      if (!Number(&id) || id < -32768 || id > 32767) return Fail("a resource id is a 16-bit number", error);
      SkipSpace();
      if (Peek() == '"') {
        if (!Quoted('"', &name) || name.size() > 255) return Fail("a name is at most 255 characters", error);
        res.hasName = true;
        res.name = name;
      }
      SkipSpace();
      if (Peek() != '{') return Fail("expected '{'", error);
      ++m_pos;
      // The casts to UInt8 keep characters above 0x7F from spreading sign bits over the others.
      // 'MENU' becomes 0x4D454E55.
      res.type = ResType(UInt8(type[0])) << 24 | ResType(UInt8(type[1])) << 16 | ResType(UInt8(type[2])) << 8 | UInt8(type[3]);
      isList = type == "STR#";
      const bool isLayout = type == "PPob";
      if (!seen.insert({res.type, SInt16(id)}).second) return Fail("the same type and id twice", error);
      res.id = SInt16(id);
      if (isLayout && m_read == ReadData::kOnFirstLoad) {
        if (!SkipBody(error)) return false;
        // The definition runs from the word 'resource' to the closing brace, so it can be parsed
        // alone later, with the folder kept as its file. Mistakes in the body only show then, with
        // lines counted from the start of this definition.
        res.later = ForkResource::Later{m_folder, false, std::string(m_text.substr(start, m_pos - start))};
        out->push_back(std::move(res));
        continue;
      }
      std::string body;
      std::vector<ForkResource> companions;  // the command and modifier lists of a menu
      int depth = 0;
      if (isLayout) AppendBE(&body, kLayoutVersion, 2);
      for (;;) {
        SkipSpace();
        if (m_pos >= m_text.size()) return Fail("missing '}'", error);
        if (Peek() == '}') {
          ++m_pos;
          if (depth != 0) return Fail("'begin' without 'end'", error);
          break;
        }
        std::string s;
        if (Peek() == '"') {
          if (!Quoted('"', &s) || s.size() > 255) return Fail("a string item is at most 255 bytes", error);
          body += char(s.size());
          body += s;
          // Only quoted items are counted for the string list; bytes added by other items are not.
          ++strings;
          continue;
        }
        if (!Word(&word)) return Fail("expected an item", error);
        if (word == "text") {
          if (!Quoted('"', &s)) return Fail("text takes a quoted string", error);
          body += s;
        } else if (word == "hex") {
          if (!Quoted('"', &s, false) || !Hex(s, &body)) return Fail("hex takes pairs of hex digits in quotes", error);
        } else if (word == "file" || word == "png") {
          const bool png = word == "png";
          const char* what = png ? "png names a readable file beside this one" : "file names a readable file beside this one";
          if (png && type != "cicn") return Fail("png makes colour icons ('cicn') only", error);
          ForkResource::Later named{{}, png, {}};
          if (!Quoted('"', &s, false) || !FilePath(s, &named.file)) return Fail(what, error);
          // A file can wait only when it is the whole body: nothing before it, the closing brace
          // next. A string list cannot wait, as its count goes in front of its data.
          if (m_read == ReadData::kOnFirstLoad && body.empty() && !isList && NextIs('}')) {
            res.later = std::move(named);
          } else if (!ReadNamedFile(named, &body)) {
            return Fail(png ? "not a PNG image of at most 1024 x 1024 pixels" : what, error);
          }
        } else if (isLayout && word == "object") {
          if (!LayoutObject(&body, error)) return false;
        } else if (isLayout && (word == "begin" || word == "end")) {
          // `depth` follows begin and end, which are separate from braces; it must be back at 0
          // when the resource closes.
          depth += word == "begin" ? 1 : -1;
          if (depth < 0) return Fail("'end' without 'begin'", error);
          body += word == "begin" ? "begs" : "ends";
        } else if (IsFieldWord(word)) {
          // Steps back over the word so that Field can read it again and choose by it. This works
          // because Word stops right after the last letter.
          m_pos -= word.size();
          if (!Field(&body, error)) return false;
        } else if (type == "MENU" && word == "menu") {
          if (!body.empty()) return Fail("a menu is the whole resource", error);
          if (!Menu(res.id, &body, &companions, error)) return false;
        } else {
          return Fail("unknown item '" + word + "'", error);
        }
      }
      if (isLayout) body += "end.";
      // The lists a menu makes share the set of types and ids, so one also written out by hand
      // under the same id is an error.
      for (ForkResource& companion : companions)
        if (!seen.insert({companion.type, companion.id}).second) return Fail("the same type and id twice", error);
      if (isList) {
        // The string count goes first, in two bytes: 258 strings give 01 02. The limit keeps it
        // positive as a signed 16-bit number.
        if (strings > 0x7FFF) return Fail("too many strings", error);
        res.data = std::string{char(strings >> 8), char(strings & 0xFF)} + body;
      } else {
        res.data = std::move(body);
      }
      out->push_back(std::move(res));
      for (ForkResource& companion : companions) out->push_back(std::move(companion));
    }
    return true;
  }

 private:
  static constexpr UInt32 kLayoutVersion = 2;

  // Keeps the low `bytes` bytes, so a negative number cast to UInt32 comes out in two's
  // complement: -2 in two bytes is FF FE.
  static void AppendBE(std::string* out, UInt32 v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) *out += char((v >> (8 * i)) & 0xFF);
  }

  // ---- Layouts: object 'TYPE' { fields }, the fields in the order its class reads them.

  bool LayoutObject(std::string* body, std::string* error) {
    std::string classID;
    if (!Quoted('\'', &classID) || classID.size() != 4) return Fail("an object's class is four characters in single quotes", error);
    SkipSpace();
    if (Peek() != '{') return Fail("expected '{' after the class", error);
    ++m_pos;
    // The fields gather apart from the body because their length is written before them. The
    // class's own 4 bytes count in it: an object with a single int16 has length 6.
    std::string fields = classID;
    for (;;) {
      SkipSpace();
      if (m_pos >= m_text.size()) return Fail("missing '}' of an object", error);
      if (Peek() == '}') {
        ++m_pos;
        break;
      }
      if (!Field(&fields, error)) return false;
    }
    *body += "objd";
    AppendBE(body, UInt32(fields.size()), 4);
    *body += fields;
    return true;
  }

  // The words Run passes on to Field outside an object. `text` and `hex` are left out because Run
  // handles them itself; a new field word has to be added both here and in Field.
  static bool IsFieldWord(const std::string& word) {
    return word == "int8" || word == "int16" || word == "int32" || word == "bool" || word == "type" || word == "rect" ||
           word == "point";
  }

  // Appends one field with no padding, so an int8 before an int16 takes 3 bytes together.
  bool Field(std::string* out, std::string* error) {
    std::string s, word;
    if (Peek() == '"') {
      if (!Quoted('"', &s) || s.size() > 255) return Fail("a string field is at most 255 bytes", error);
      *out += char(s.size());
      *out += s;
      return true;
    }
    if (!Word(&word)) return Fail("expected a field", error);
    static const std::map<std::string, int> kIntegerBytes = {{"int8", 1}, {"int16", 2}, {"int32", 4}};
    if (const auto sized = kIntegerBytes.find(word); sized != kIntegerBytes.end()) return Integer(sized->second, out, error);
    if (word == "bool") {
      if (!Word(&s) || (s != "true" && s != "false")) return Fail("bool is true or false", error);
      *out += char(s == "true" ? 1 : 0);
    } else if (word == "type") {
      if (!Quoted('\'', &s) || s.size() != 4) return Fail("type takes four characters in single quotes", error);
      *out += s;
    } else if (word == "rect" || word == "point") {
      // Four 16-bit numbers for a rect, two for a point, stored in the order they are written.
      for (int i = word == "rect" ? 4 : 2; i > 0; --i)
        if (!Integer(2, out, error)) return false;
    } else if (word == "text") {
      if (!Quoted('"', &s)) return Fail("text takes a quoted string", error);
      *out += s;
    } else if (word == "hex") {
      if (!Quoted('"', &s, false) || !Hex(s, out)) return Fail("hex takes pairs of hex digits in quotes", error);
    } else {
      return Fail("unknown field '" + word + "'", error);
    }
    return true;
  }

  // A decimal or 0x-hexadecimal number that fits `bytes` bytes, signed or not.
  bool Integer(int bytes, std::string* out, std::string* error) {
    SkipSpace();
    const bool negative = Peek() == '-';
    if (negative) ++m_pos;
    long long value = 0;
    size_t digits = 0;
    // The sign comes before the prefix, so -0x10 is -16.
    const bool hex = m_text.substr(m_pos, 2) == "0x";
    if (hex) m_pos += 2;
    // Stopping at 12 digits keeps `value` far from overflowing; a number that reaches 12 is
    // refused below, leading zeros included.
    for (; m_pos < m_text.size() && digits < 12; ++m_pos, ++digits) {
      const char c = m_text[m_pos];
      int d = -1;
      if (c >= '0' && c <= '9') d = c - '0';
      if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
      if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
      if (d < 0) break;
      value = value * (hex ? 16 : 10) + d;
    }
    if (negative) value = -value;
    // The range covers signed and unsigned readings together: one byte takes -128 to 255, and both
    // -1 and 0xFF store FF.
    const long long low = -(1LL << (8 * bytes - 1)), high = (1LL << (8 * bytes)) - 1;
    if (digits == 0 || digits >= 12 || value < low || value > high)
      return Fail("a number of " + std::to_string(8 * bytes) + " bits", error);
    AppendBE(out, UInt32(value), bytes);
    return true;
  }

  // ---- Menus: menu "Title" { item "Text" [key 'K'] [modifiers ...] [mark N]
  // [disabled] [submenu ID] [command N] ... } makes the 'MENU' bytes and the
  // 'Mcmd' command list of the same id, and an 'Mmod' list when an item has
  // modifiers.

  struct MenuItemText {
    std::string text;
    // A submenu is stored in the same two bytes as a key and a mark: key 0x1B, and the submenu's
    // id as the mark.
    UInt8 key = 0, mark = 0, modifiers = 0;
    bool disabled = false;
    SInt32 command = 0;
  };

  // Reads the item's text, then its attributes in whatever order they come, until something that
  // is not an attribute. That is left unread for Menu, which expects 'item' or '}'.
  bool MenuItem(MenuItemText* item, std::string* error) {
    if (!Quoted('"', &item->text) || item->text.size() > 255) return Fail("an item's text is at most 255 bytes", error);
    static const std::map<std::string, UInt8> kModifiers = {{"shift", 1}, {"option", 2}, {"control", 4}, {"nocommand", 8}};
    std::string word, s;
    for (;;) {
      const size_t before = m_pos;
      // No word here means a brace, a stray character or the end of the text; Menu decides which
      // of them is an error.
      if (!Word(&word)) return true;
      long number = 0;
      if (word == "key") {
        if (!Quoted('\'', &s) || s.size() != 1 || item->key == 0x1B) return Fail("key takes one character in single quotes, not with submenu", error);
        item->key = UInt8(s[0]);
      } else if (word == "modifiers") {
        // The loop has to read one word too many to learn that the modifiers are over. With `shift
        // option mark 18`, `next` stays behind `option` and the cursor goes back there.
        size_t next = m_pos;
        while (Word(&s) && kModifiers.count(s)) {
          item->modifiers |= kModifiers.at(s);
          next = m_pos;
        }
        m_pos = next;  // the word after the modifiers is the next attribute
        if (item->modifiers == 0) return Fail("modifiers takes shift, option, control or nocommand", error);
      } else if (word == "mark") {
        if (!Number(&number) || number < 0 || number > 255) return Fail("mark takes a character code", error);
        item->mark = UInt8(number);
      } else if (word == "disabled") {
        item->disabled = true;
      } else if (word == "submenu") {
        // The id goes into the one-byte mark, hence the limit of 255.
        if (!Number(&number) || number < 1 || number > 255 || item->key != 0) return Fail("submenu takes a menu id from 1 to 255, not with key", error);
        item->key = 0x1B;
        item->mark = UInt8(number);
      } else if (word == "command") {
        if (!Number(&number)) return Fail("command takes a number", error);
        item->command = SInt32(number);
      } else {
        m_pos = before;  // the next item
        return true;
      }
    }
  }

  // Reads all the items before writing any bytes, because the enable flags and both item counts
  // come ahead of the items. The menu goes to `body`, its lists to `companions`, under the same
  // id.
  bool Menu(SInt16 id, std::string* body, std::vector<ForkResource>* companions, std::string* error) {
    std::string title, word;
    if (!Quoted('"', &title) || title.size() > 255) return Fail("a menu's title is at most 255 bytes", error);
    SkipSpace();
    if (Peek() != '{') return Fail("expected '{' after the menu's title", error);
    ++m_pos;
    std::vector<MenuItemText> items;
    for (;;) {
      SkipSpace();
      if (Peek() == '}') {
        ++m_pos;
        break;
      }
      if (!Word(&word) || word != "item") return Fail("expected 'item' or '}'", error);
      MenuItemText item;
      if (!MenuItem(&item, error)) return false;
      // The size counts the items before this one, so the 32nd is the first refused: it has no bit
      // in the 32 enable flags.
      if (item.disabled && items.size() >= 31) return Fail("only the first 31 items can start disabled", error);
      items.push_back(item);
    }
    UInt32 enableFlags = 1;  // bit 0: the menu itself
    // Item i + 1 has bit i + 1. Three items with the second disabled give 1 + 2 + 8 = 11. Items
    // past the 31st have no bit.
    for (size_t i = 0; i < items.size(); ++i)
      if (!items[i].disabled && i < 31) enableFlags |= UInt32(1) << (i + 1);
    for (int i = 0; i < 4; ++i) AppendBE(body, i == 0 ? UInt16(id) : 0, 2);  // id, width, height, definition
    // Two more zero bytes after the four numbers above, which puts the enable flags at byte 10.
    AppendBE(body, 0, 2);
    AppendBE(body, enableFlags, 4);
    *body += char(title.size()) + title;
    std::string commands, modifiers;
    AppendBE(&commands, UInt32(items.size()), 2);
    AppendBE(&modifiers, UInt32(items.size()), 2);
    bool anyModifiers = false;
    // Each item adds an entry to both lists, 0 when it has no command or modifiers, so an entry's
    // place gives its item: the command of item n starts at byte 2 + 4 * (n - 1).
    for (const MenuItemText& item : items) {
      *body += char(item.text.size()) + item.text;
      *body += std::string{'\0', char(item.key), char(item.mark), '\0'};  // icon, key, mark, style
      AppendBE(&commands, UInt32(item.command), 4);
      modifiers += char(item.modifiers);
      anyModifiers |= item.modifiers != 0;
    }
    *body += '\0';
    // The command list is made even when no item has a command; the modifier list only when some
    // item has modifiers.
    companions->push_back(ForkResource{FourCC("Mcmd"), id, 0, false, {}, commands, {}});
    if (anyModifiers) companions->push_back(ForkResource{FourCC("Mmod"), id, 0, false, {}, modifiers, {}});
    return true;
  }

  // Gives '\0' at the end of the text, so callers can compare with a token without testing the
  // bounds first.
  char Peek() const { return m_pos < m_text.size() ? m_text[m_pos] : '\0'; }

  // A '#' starts a comment up to the end of the line. The one in 'STR#' is not affected, as Quoted
  // reads that text itself.
  void SkipSpace() {
    while (m_pos < m_text.size()) {
      const char c = m_text[m_pos];
      if (c == '#') {
        while (m_pos < m_text.size() && m_text[m_pos] != '\n') ++m_pos;
      } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        ++m_pos;
      } else {
        break;
      }
    }
  }

  // Lower-case letters and underscores, with digits after the first character, so `int16` is one
  // word. On false the space is already skipped but nothing else is taken.
  bool Word(std::string* w) {
    SkipSpace();
    w->clear();
    auto wordChar = [w](char c) { return (c >= 'a' && c <= 'z') || c == '_' || (!w->empty() && c >= '0' && c <= '9'); };
    while (m_pos < m_text.size() && wordChar(m_text[m_pos])) *w += m_text[m_pos++];
    return !w->empty();
  }

  bool Number(long* v) {
    SkipSpace();
    // At most 8 characters are taken, the sign included, so std::stol cannot overflow.
    size_t start = m_pos;
    if (Peek() == '-') ++m_pos;
    while (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9' && m_pos - start < 8) ++m_pos;
    if (m_pos == start || (m_pos == start + 1 && m_text[start] == '-')) return false;
    *v = std::stol(std::string(m_text.substr(start, m_pos - start)));
    return true;
  }

  // A quoted UTF-8 text with the escapes \" \' \\ \n \r \t and \xHH (a Mac OS
  // Roman byte), given back in Mac OS Roman.
  bool Quoted(char quote, std::string* out, bool toMacRoman = true) {
    SkipSpace();
    if (Peek() != quote) return false;
    ++m_pos;
    // Plain characters wait in `utf8` until a flush checks and converts them. `out` is set only on
    // success, and then replaced, not added to.
    std::string utf8, raw;  // raw collects the Mac OS Roman result piece by piece
    auto flush = [&]() {
      std::string converted;
      // The conversion has to succeed even when its result is not wanted, as for file names and
      // hex.
      if (!Utf8ToMacRoman(utf8, &converted)) return false;
      raw += toMacRoman ? converted : utf8;
      utf8.clear();
      return true;
    };
    // Comparing single bytes is enough: in UTF-8 the bytes of a longer character are all 0x80 or
    // above, so none looks like a quote or a backslash.
    while (m_pos < m_text.size() && m_text[m_pos] != quote) {
      char c = m_text[m_pos++];
      if (c == '\n') return false;
      if (c != '\\') {
        utf8 += c;
        continue;
      }
      if (m_pos >= m_text.size()) return false;
      c = m_text[m_pos++];
      switch (c) {
        case 'n': utf8 += '\n'; break;
        case 'r': utf8 += '\r'; break;
        case 't': utf8 += '\t'; break;
        case '\\': case '"': case '\'': utf8 += c; break;
        case 'x': {
          std::string byte;
          if (m_pos + 2 > m_text.size() || !Hex(m_text.substr(m_pos, 2), &byte)) return false;
          m_pos += 2;
          // The byte is already Mac OS Roman and must not be converted, so the text before it is
          // flushed first. That also keeps the order: in a\xC9b the C9 stays between the two
          // letters.
          if (!flush()) return false;
          raw += byte;
          break;
        }
        default: return false;
      }
    }
    if (m_pos >= m_text.size() || !flush()) return false;
    ++m_pos;
    *out = raw;
    return true;
  }

  // Appends a byte for each pair of digits, so `out` may hold some bytes even when a later
  // character fails.
  static bool Hex(std::string_view s, std::string* out) {
    auto digit = [](char c) {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    int high = -1;
    for (char c : s) {
      // Spaces may stand anywhere, even inside a pair: "0 1" is the byte 01.
      if (c == ' ' || c == '\t') continue;
      const int d = digit(c);
      if (d < 0) return false;
      if (high < 0) {
        high = d;
      } else {
        *out += char(high << 4 | d);
        high = -1;
      }
    }
    // A digit still waiting for its partner means an odd number of them.
    return high < 0;
  }

  // A file beside the text, by a name that cannot leave its folder: a
  // regular file no larger than a resource file can be.
  bool FilePath(const std::string& name, std::filesystem::path* out) const {
    const std::filesystem::path p(name);
    // Two dots are refused wherever they stand, so a name like a..b is turned down as well.
    if (name.empty() || p.is_absolute() || name.find("..") != std::string::npos) return false;
    struct stat info {};
    *out = m_folder / p;
    // Checked while the text is read, so a missing or too large file is reported with its line
    // even when its reading is put off.
    return stat(out->c_str(), &info) == 0 && S_ISREG(info.st_mode) && size_t(info.st_size) <= kMaxResourceFileSize;
  }

  // Looks without taking the character, so the main loop still finds the closing brace.
  bool NextIs(char c) {
    SkipSpace();
    return Peek() == c;
  }

  // Past the '}' that closes the body just opened, its items unread: only
  // quotes (which may hold braces) and comments are followed.
  bool SkipBody(std::string* error) {
    // Depth starts at 1 for the brace Run has already passed. Each object's braces raise and lower
    // it, and the cursor stops just after the brace that brings it to 0.
    for (int depth = 1; m_pos < m_text.size();) {
      const char c = m_text[m_pos];
      if (c == '"' || c == '\'') {
        if (!SkipQuoted(c)) return Fail("a quoted item does not end on its line", error);
      } else if (c == '#') {
        // At a '#' this passes the whole comment, where a lone quote or brace would otherwise be
        // counted.
        SkipSpace();
      } else {
        ++m_pos;
        depth += c == '{' ? 1 : c == '}' ? -1 : 0;
        if (depth == 0) return true;
      }
    }
    return Fail("missing '}'", error);
  }

  // Past the quote that closes the one at m_pos, on the same line. Its text
  // is neither converted nor checked (Quoted does both when the body is
  // read): an escape only keeps the character after it from closing.
  bool SkipQuoted(char quote) {
    for (++m_pos; m_pos < m_text.size();) {
      const char c = m_text[m_pos++];
      if (c == quote) return true;
      if (c == '\n' || (c == '\\' && (m_pos >= m_text.size() || m_text[m_pos++] == '\n'))) return false;
    }
    return false;
  }

  // Returns false so that callers can report and leave in one statement.
  bool Fail(const std::string& what, std::string* error) const {
    const size_t line = 1 + size_t(std::count(m_text.begin(), m_text.begin() + long(std::min(m_pos, m_text.size())), '\n'));
    *error = "line " + std::to_string(line) + ": " + what;
    return false;
  }

  std::string_view m_text;
  std::filesystem::path m_folder;
  ReadData m_read;
  size_t m_pos = 0;
};

}  // namespace

bool ParseResourceText(std::string_view text, const std::filesystem::path& folder, std::vector<ForkResource>* out,
                       std::string* error, ReadData read) {
  // Adds to `out` without clearing it; ids are checked for duplicates only within this text.
  return TextReader(text, folder, read).Run(out, error);
}

bool ReadLaterData(const ForkResource::Later& later, std::string* out, std::string* error) {
  // An empty definition marks a named file or PNG; otherwise `file` holds the folder of a layout.
  // The file's bytes are added to the end of `out`, while a layout's data replaces what was there.
  if (later.definition.empty()) {
    if (ReadNamedFile(later, out)) return true;
    *error = later.file.string() + ": " + (later.pngIcon ? "not a readable PNG image" : "cannot be read");
    return false;
  }
  std::vector<ForkResource> made;
  // The layout has to be read in full here: with kOnFirstLoad it would be put off again and leave
  // no data. The definition starts with 'resource', so success means there is a first entry to
  // take.
  if (!ParseResourceText(later.definition, later.file, &made, error)) return false;
  *out = std::move(made.front().data);
  return true;
}
