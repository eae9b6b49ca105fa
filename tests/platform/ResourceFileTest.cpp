/*
 * Exercises resource files from both ends: through the calls that create, open, change and close
 * them, and through the parser fed with damaged or hand-built bytes. The fixture gives a test its
 * own temporary folder and resets the chain of open resource files before and after, since that
 * chain is state shared between tests. Round trips follow one path: a block is added to the open
 * file, closing or updating writes it, and a later open or a raw read of the file shows what was
 * stored. ResError tells of the latest call, so it has to be read before the next resource call.
 * Two builders write files byte by byte in big-endian order, to get shapes the normal calls would
 * not produce.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/endian/CoreEndian.h"
#include "platform/resources/ResourceFork.h"
#include "platform/resources/Resources.h"
#include "tests/support/RunCost.h"

namespace fs = std::filesystem;

namespace {

// The length comes from the handle, so zero bytes inside the data are kept. The handle must not be
// null.
std::string Bytes(Handle h) { return std::string(*h, size_t(GetHandleSize(h))); }

// The caller owns the new handle until AddResource accepts it. When AddResource refuses, the
// caller still has to dispose of it, as the tests below do. An empty string gives a handle of size
// 0.
Handle Block(const std::string& bytes) {
  Handle h = NewHandle(Size(bytes.size()));
  std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

std::string FileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and the file
// can be opened again at once.
void WriteFile(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// Converts the first 16-bit value: a stand-in for the program's flippers.
OSStatus FlipFirstShort(OSType, OSType, SInt16, void* data, ByteCount size, Boolean, void*) {
  // The two refusals have different codes, and neither touches the data.
  if (data == nullptr) return -4940;
  if (size < 2) return -4942;
  // Swapping is its own inverse, so the same function serves reading and writing and need not look
  // at the direction it is given. Bytes after the second stay as they are.
  std::swap(static_cast<UInt8*>(data)[0], static_cast<UInt8*>(data)[1]);
  return noErr;
}

class ResourceFile : public ::testing::Test {
 protected:
  // The process id and the test's name keep runs that go on at the same time apart. Removing the
  // folder first clears what an earlier run with the same id may have left.
  void SetUp() override {
    ResetResourceChain();
    folder = fs::temp_directory_path() / ("dz-res-" + std::to_string(getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    path = folder / "Test File";
  }
  // The chain is reset before the folder goes, so no file in it is still held open by a test that
  // stopped half way. Deleting a file needs write permission on its folder, not on the file, so
  // one left read-only is removed too.
  void TearDown() override {
    ResetResourceChain();
    fs::permissions(folder, fs::perms::owner_all);
    fs::remove_all(folder);
  }
  // Uses EXPECT and not ASSERT because a fatal check cannot be used in a function that returns a
  // value. On failure the caller therefore still goes on with whatever OpenResFile returned.
  ResFileRefNum CreateAndOpen() {
    CreateResFile(path);
    EXPECT_EQ(ResError(), noErr);
    const ResFileRefNum ref = OpenResFile(path, fsRdWrPerm);
    EXPECT_GT(ref, 0);
    return ref;
  }
  fs::path folder, path;
};

// One resource to store and find again. A null name adds the resource without a name, and it reads
// back as an empty one.
struct Item {
  const char* type;
  ResID id;
  const char* name;
  std::string data;
};

// The items sit at the edges of the format: a negative id, id 0, the largest id 32767, empty data,
// a name with a byte outside ASCII, and 70000 bytes, more than a 16-bit length could hold. The
// first item gives its length, 6, because its data starts with a zero byte.
TEST_F(ResourceFile, EveryTypeIdAndNameSurvivesClosingAndReopening) {
  const Item items[] = {{"STR#", 201, "Messages", std::string("\0\1\3abc", 6)},
                        {"STR#", -5, "", "x"},
                        {"fnt ", 128, "A name with spaces \xA5", std::string(300, '\xAB')},
                        {"ZERO", 0, "empty", ""},
                        {"big ", 32767, nullptr, std::string(70000, 'q')}};
  ResFileRefNum ref = CreateAndOpen();
  EXPECT_EQ(CurResFile(), ref);
  for (const Item& it : items) {
    // Resource names are Pascal strings: the length is in byte 0 and the characters follow without
    // a terminator. "Messages" becomes 8 and then its eight letters.
    Str255 name = {0};
    if (it.name) {
      name[0] = UInt8(std::strlen(it.name));
      std::memcpy(name + 1, it.name, name[0]);
    }
    // FourCC takes an array of five chars, four and the terminator, so the pointer is cast back to
    // the array type the literal had. This holds only for types of exactly four characters.
    AddResource(Block(it.data), FourCC(*reinterpret_cast<const char(*)[5]>(it.type)), it.id, it.name ? name : nullptr);
    ASSERT_EQ(ResError(), noErr);
  }
  CloseResFile(ref);
  ASSERT_EQ(ResError(), noErr);
  // Closing the current file makes the one below it in the chain current again, here the
  // application's own.
  EXPECT_EQ(CurResFile(), kApplicationResFile);
  EXPECT_TRUE(std::none_of(fs::directory_iterator(folder), fs::directory_iterator(),
                           [&](const fs::directory_entry& e) { return e.path() != path; }))
      << "no temporary file is left behind";

  ref = OpenResFile(path, fsRdPerm);
  ASSERT_GT(ref, 0);
  // Five items but four types, as the two 'STR#' resources share one.
  EXPECT_EQ(Count1Types(), 4);
  EXPECT_EQ(Count1Resources(FourCC("STR#")), 2);
  for (const Item& it : items) {
    const ResType type = FourCC(*reinterpret_cast<const char(*)[5]>(it.type));
    Handle h = Get1Resource(type, it.id);
    ASSERT_NE(h, nullptr) << it.type << it.id;
    EXPECT_EQ(Bytes(h), it.data);
    ResID id;
    ResType gotType;
    Str255 name;
    GetResInfo(h, &id, &gotType, name);
    EXPECT_EQ(id, it.id);
    EXPECT_EQ(gotType, type);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), it.name ? it.name : "");
    EXPECT_EQ(HomeResFile(h), ref);
    EXPECT_EQ(Get1Resource(type, it.id), h);  // loaded once
  }
  const unsigned char wanted[] = {5, 'e', 'm', 'p', 't', 'y'};
  EXPECT_NE(Get1NamedResource(FourCC("ZERO"), wanted), nullptr);
  CloseResFile(ref);
}

// Writes the file once, then opens it read-only and expects the four calls that would change it to
// fail with wrPermErr.
TEST_F(ResourceFile, ReadOnlyFilesRefuseWrites) {
  ResFileRefNum ref = CreateAndOpen();
  AddResource(Block("abc"), FourCC("TEXT"), 1, nullptr);
  CloseResFile(ref);

  ref = OpenResFile(path, fsRdPerm);
  ASSERT_GT(ref, 0);
  Handle h = Get1Resource(FourCC("TEXT"), 1);
  ASSERT_NE(h, nullptr);
  // AddResource refuses this block, so it stays ours and is disposed of below.
  Handle extra = Block("x");
  AddResource(extra, FourCC("TEXT"), 2, nullptr);
  EXPECT_EQ(ResError(), wrPermErr);
  DisposeHandle(extra);
  ChangedResource(h);
  EXPECT_EQ(ResError(), wrPermErr);
  RemoveResource(h);
  EXPECT_EQ(ResError(), wrPermErr);
  UpdateResFile(ref);
  EXPECT_EQ(ResError(), wrPermErr);
  CloseResFile(ref);
  // The letter x occurs only in the refused block, so finding none shows that neither the update
  // nor the close wrote it.
  EXPECT_EQ(FileBytes(path).find('x'), std::string::npos);

  // A file that cannot be written cannot be opened for writing (the
  // preferences then fall back to a read-only open); root may write anything.
  if (geteuid() != 0) {
    fs::permissions(path, fs::perms::owner_read);
    EXPECT_EQ(OpenResFile(path, fsRdWrPerm), -1);
    EXPECT_EQ(ResError(), permErr);
    EXPECT_GT(OpenResFile(path, fsRdPerm), 0);
  }
}

TEST_F(ResourceFile, OpeningErrors) {
  EXPECT_EQ(OpenResFile(folder / "missing", fsRdWrPerm), -1);
  EXPECT_EQ(ResError(), fnfErr);
  const ResFileRefNum ref = CreateAndOpen();
  // The file already exists from CreateAndOpen, so creating it again is an error and leaves it
  // usable.
  CreateResFile(path);
  EXPECT_EQ(ResError(), dupFNErr);
  // A second open for writing is refused while the first is still open.
  EXPECT_EQ(OpenResFile(path, fsRdWrPerm), -1);
  EXPECT_EQ(ResError(), opWrErr);
  CloseResFile(ref);
  // The second close is deliberate: the number no longer names an open file.
  CloseResFile(ref);
  EXPECT_EQ(ResError(), resFNotFound);
  // The first four letters, read as the data offset, give 0x6E6F7420, far beyond the 26 bytes of
  // the file.
  WriteFile(folder / "junk", "not a resource file at all");
  EXPECT_EQ(OpenResFile(folder / "junk", fsRdPerm), -1);
  EXPECT_EQ(ResError(), mapReadErr);
}

// Starts from a good file with one resource, then cuts it at each shorter length and damages it
// one byte at a time.
TEST_F(ResourceFile, TruncatedAndCorruptedFilesAreRefused) {
  ResFileRefNum ref = CreateAndOpen();
  AddResource(Block("payload"), FourCC("TEXT"), 7, reinterpret_cast<const unsigned char*>("\4name"));
  CloseResFile(ref);
  const std::string good = FileBytes(path);
  ResourceFork fork;
  ASSERT_TRUE(ParseResourceFork(reinterpret_cast<const UInt8*>(good.data()), good.size(), &fork));
  // The map is the last part of the file, so any cut, down to no bytes at all, loses something the
  // header promises.
  for (size_t cut = 0; cut < good.size(); ++cut)
    EXPECT_FALSE(ParseResourceFork(reinterpret_cast<const UInt8*>(good.data()), cut, &fork)) << cut;
  // The start of the map, counted back from the end: a 28-byte header, the 2-byte type count, one
  // 8-byte type entry, one 12-byte reference, and the name with its length byte, 5. That is 55
  // bytes, and the offsets below depend on there being just one type, one resource and a
  // four-letter name.
  const size_t map = good.size() - (28 + 2 + 8 + 12 + 5);
  // Each row spoils one byte of a big-endian field so that it points or reaches too far. Setting
  // byte 15, the low byte of the map length, turns 55 into 127, which is 72 bytes past the end.
  // Setting byte 0 turns the data offset 256 into 0x7F000100.
  const struct {
    const char* what;
    size_t at;
    char value;
  } damage[] = {{"data offset", 0, '\x7F'},        {"map length", 15, '\x7F'},
                {"type list offset", map + 24, '\x7F'}, {"type count", map + 28, '\x7F'},
                {"reference list offset", map + 36, '\x7F'}, {"name offset", map + 41, '\x7F'},
                {"data offset of the resource", map + 44, '\x7F'}, {"name length", map + 50, '\x7F'},
                {"data length", 256, '\x7F'}};
  for (const auto& d : damage) {
    // A fresh copy for each row, so that only one field is wrong at a time.
    std::string bad = good;
    bad[d.at] = d.value;
    EXPECT_FALSE(ParseResourceFork(reinterpret_cast<const UInt8*>(bad.data()), bad.size(), &fork)) << d.what;
  }
}

// A hand-made resource file whose type entries and references may share
// reference lists and data, as a damaged or hostile file can.
struct SharedMap {
  // A type entry names its list by index, so two entries can be made to share one.
  struct Type {
    UInt32 type;
    size_t list;  // index into lists
  };
  std::vector<Type> types;
  std::vector<std::vector<std::pair<SInt16, size_t>>> lists;  // (id, index into data)
  std::vector<std::string> data;
  std::string name;  // when set, the one name every reference gives

  // Lays the file out as a 256-byte header, the data area, then the map with its type list,
  // references and optional name. Offsets are noted while the parts are built, so the data must
  // come before the references and the references before the type entries. There must be at least
  // one type and one reference in each list, as counts are stored less one.
  std::string Bytes() const {
    auto put = [](std::string* s, UInt32 v, int n) {
      for (int i = n - 1; i >= 0; --i) s->push_back(char(v >> (8 * i) & 0xFF));
    };
    std::string area;
    std::vector<size_t> dataAt;
    for (const std::string& d : data) {
      dataAt.push_back(area.size());
      put(&area, UInt32(d.size()), 4);
      area += d;
    }
    std::string typeList, refs;
    put(&typeList, UInt32(types.size() - 1), 2);
    std::vector<size_t> listAt;
    for (const auto& list : lists) {
      // List offsets count from the start of the type list: past the 2-byte count, the 8-byte
      // entries and the references so far. With two types and one reference in the first list, the
      // lists are at 18 and 30.
      listAt.push_back(2 + 8 * types.size() + refs.size());
      for (const auto& [id, d] : list) {
        put(&refs, UInt16(id), 2);
        // 0xFFFF means no name; 0 is the start of the name list, which holds the one shared name.
        put(&refs, name.empty() ? 0xFFFF : 0, 2);
        put(&refs, 0, 1);
        put(&refs, UInt32(dataAt[d]), 3);
        put(&refs, 0, 4);
      }
    }
    for (const Type& t : types) {
      put(&typeList, t.type, 4);
      put(&typeList, UInt32(lists[t.list].size() - 1), 2);
      put(&typeList, UInt32(listAt[t.list]), 2);
    }
    // The 24 bytes left zero and the two offsets that follow make the 28-byte map header, so the
    // type list starts at 28 and the names right after the references.
    std::string map(24, '\0');
    put(&map, 28, 2);
    put(&map, UInt32(28 + typeList.size() + refs.size()), 2);
    map += typeList + refs;
    if (!name.empty()) map += char(name.size()) + name;
    std::string file;
    put(&file, 256, 4);
    put(&file, UInt32(256 + area.size()), 4);
    put(&file, UInt32(area.size()), 4);
    put(&file, UInt32(map.size()), 4);
    file.resize(256, '\0');
    return file + area + map;
  }
};

TEST_F(ResourceFile, SharedListsAndDataAndRepeatsAreRefused) {
  const UInt32 kA = FourCC("AAAA"), kB = FourCC("BBBB");
  // 700 types sharing one list of 700 references to one 1000-byte block
  // would otherwise expand a 15 KB file to about 500 MB.
  SharedMap bomb;
  bomb.data = {std::string(1000, '\xAB')};
  bomb.lists.emplace_back();
  for (SInt16 r = 0; r < 700; ++r) bomb.lists[0].emplace_back(r, 0);
  // The type codes differ, so the repeated type rule is not what refuses this file.
  for (UInt32 t = 0; t < 700; ++t) bomb.types.push_back({0x41000000 + t, 0});

  SharedMap sharedList;  // four types, one list of four references
  sharedList.data = {"a", "b", "c", "d"};
  // Taken at its word this would give 16 resources from four references.
  sharedList.lists = {{{1, 0}, {2, 1}, {3, 2}, {4, 3}}};
  for (UInt32 t = 0; t < 4; ++t) sharedList.types.push_back({kA + t, 0});

  SharedMap sharedData;  // one type, references all at the same data
  sharedData.data = {"payload"};
  sharedData.lists = {{{1, 0}, {2, 0}, {3, 0}}};
  sharedData.types = {{kA, 0}};

  SharedMap repeatedType;  // the same type twice, each with its own list
  repeatedType.data = {"a", "b"};
  // The ids and data differ between the two lists, so only the type is repeated.
  repeatedType.lists = {{{1, 0}}, {{2, 1}}};
  repeatedType.types = {{kA, 0}, {kA, 1}};

  SharedMap repeatedId;  // one type holding the same id twice
  repeatedId.data = {"a", "b"};
  repeatedId.lists = {{{5, 0}, {5, 1}}};
  repeatedId.types = {{kA, 0}};

  // Id 5 occurs under both types, which is allowed: an id has to be unique only within its type.
  SharedMap sound;  // the same shape with nothing shared: read as it stands
  sound.data = {"a", "b", "c"};
  sound.lists = {{{5, 0}, {6, 1}}, {{5, 2}}};
  sound.types = {{kA, 0}, {kB, 1}};

  const struct {
    const char* what;
    const SharedMap* map;
    bool ok;
  } cases[] = {{"expanding file", &bomb, false},      {"shared reference list", &sharedList, false},
               {"shared data", &sharedData, false},   {"repeated type", &repeatedType, false},
               {"repeated id", &repeatedId, false},   {"nothing shared", &sound, true}};
  // Each file goes to the parser directly and then through OpenResFile, which has to turn the
  // parser's refusal into -1 and mapReadErr.
  for (const auto& c : cases) {
    const std::string bytes = c.map->Bytes();
    ResourceFork fork;
    EXPECT_EQ(ParseResourceFork(reinterpret_cast<const UInt8*>(bytes.data()), bytes.size(), &fork), c.ok) << c.what;
    if (c.ok) {
      EXPECT_EQ(fork.resources.size(), 3u);
    }
    WriteFile(path, bytes);
    const ResFileRefNum ref = OpenResFile(path, fsRdPerm);
    if (c.ok) {
      EXPECT_GT(ref, 0) << c.what;
      CloseResFile(ref);
    } else {
      EXPECT_EQ(ref, -1) << c.what;
      EXPECT_EQ(ResError(), mapReadErr) << c.what;
    }
  }
}

// A 32 MB file whose data area is its map, every type sharing one list of
// references that all give the same name and the same empty data: it once
// became 2.75 million resources (2.3 GB).
std::string ExpandingFile() {
  // 42 types times 65536 references is 2752512 resources, while the references take only 786432
  // bytes. 65536 is the most a list can hold, as its count less one fills 16 bits.
  constexpr UInt32 kSize = 32 << 20, kTypes = 42, kRefs = 65536;
  auto put = [](std::string* s, UInt32 v, int n) {
    for (int i = n - 1; i >= 0; --i) s->push_back(char(v >> (8 * i) & 0xFF));
  };
  std::string map(16, '\0');  // the header copy
  put(&map, 0, 4);            // next map: these four zero bytes are the shared data
  put(&map, 0, 4);            // file reference, attributes
  // The name list comes first here: 28 bytes of header, then 256 for the length byte and 255
  // letters, so the type list is at 284.
  put(&map, 28 + 256, 2);     // the type list, after
  put(&map, 28, 2);           // the name list, holding one name
  map += char(255) + std::string(255, 'n');
  put(&map, kTypes - 1, 2);
  for (UInt32 t = 0; t < kTypes; ++t) {
    put(&map, 0x41000000 + t, 4);
    put(&map, kRefs - 1, 2);
    put(&map, 2 + 8 * kTypes, 2);
  }
  for (UInt32 r = 0; r < kRefs; ++r) {
    put(&map, r, 2);   // id
    put(&map, 0, 2);   // the name
    put(&map, 0, 1);   // attributes
    // The data area starts where the map does, so offset 16 lands on the four zero bytes written
    // above and reads as a block of length 0.
    put(&map, 16, 3);  // the data
    put(&map, 0, 4);
  }
  std::string file;
  // Data offset, map offset, data length and map length: both areas start at 256 and run to the
  // end of the file.
  for (UInt32 v : {256u, 256u, kSize - 256, kSize - 256}) put(&file, v, 4);
  file.resize(256, '\0');
  file += map;
  file.resize(kSize, '\0');
  return file;
}

TEST_F(ResourceFile, AFileCannotExpandBeyondItsSize) {
  const std::string expanding = ExpandingFile();
  const RunCost cost = CostInChild(
      [&] {
        ResourceFork fork;
        // True when the file is refused, which is the outcome wanted.
        return !ParseResourceFork(reinterpret_cast<const UInt8*>(expanding.data()), expanding.size(), &fork);
      },
      1500);
  EXPECT_TRUE(cost.succeeded);
  // The limit is the size of the file itself, so a parser that expanded the references before
  // refusing them would fail here.
  EXPECT_LT(cost.peakGrowthMB, 32);

  SharedMap sharedName;  // three references naming one name
  sharedName.data = {"a", "b", "c"};
  sharedName.lists = {{{1, 0}, {2, 1}, {3, 2}}};
  sharedName.types = {{FourCC("AAAA"), 0}};
  sharedName.name = "one name";
  std::string intoTheMap = SharedMap{{{FourCC("AAAA"), 0}}, {{{1, 0}}}, {"a"}, ""}.Bytes();
  // Byte 11 is the low byte of the data length. The area holds 5 bytes, 4 of length and the
  // letter, and now claims 13. The map offset is unchanged, so the two overlap.
  intoTheMap[11] = char(intoTheMap[11] + 8);  // the data area's length runs 8 bytes into the map
  SharedMap many;  // more resources than a resource file has, nothing shared
  many.lists.emplace_back();
  // The bound is inclusive, which makes 16385 resources. Ids run from -20000 to -3616 without a
  // repeat, and each has its own empty block.
  for (int r = 0; r <= 16384; ++r) {
    many.lists[0].emplace_back(SInt16(r - 20000), size_t(r));
    many.data.emplace_back();
  }
  many.types = {{FourCC("AAAA"), 0}};
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {{"shared name", sharedName.Bytes()}, {"data area into the map", intoTheMap}, {"many", many.Bytes()}};
  for (const auto& c : cases) {
    ResourceFork fork;
    EXPECT_FALSE(ParseResourceFork(reinterpret_cast<const UInt8*>(c.bytes.data()), c.bytes.size(), &fork)) << c.what;
  }
}

TEST_F(ResourceFile, FlippersRunOnEveryPlainReadAndWrite) {
  // No other test here uses this type, so the flipper does not alter their data.
  CoreEndianInstallFlipper(kCoreEndianResourceManagerDomain, FourCC("TFl1"), FlipFirstShort);
  ResFileRefNum ref = CreateAndOpen();
  const UInt16 host = 0x1234;  // in memory: 34 12
  Handle h = NewHandle(2);
  std::memcpy(*h, &host, 2);
  AddResource(h, FourCC("TFl1"), 1, nullptr);
  // The flipper changes the bytes on their way to the file, not the block the program goes on
  // using, which the next check confirms.
  WriteResource(h);
  EXPECT_EQ(Bytes(h), "\x34\x12");  // the memory copy stays in host order
  CloseResFile(ref);
  EXPECT_NE(FileBytes(path).find("\x12\x34"), std::string::npos);  // stored big-endian
  ref = OpenResFile(path, fsRdWrPerm);
  h = Get1Resource(FourCC("TFl1"), 1);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(Bytes(h), "\x34\x12");
  CloseResFile(ref);
}

// Follows handles through adding, detaching, releasing and removing, and counts live blocks to
// show who has to free what.
TEST_F(ResourceFile, TheChainAndTheHandlesLifecycle) {
  ResFileRefNum ref = CreateAndOpen();
  EXPECT_NE(GetResource(FourCC("STR#"), 201), nullptr);  // from the application below
  // Get1Resource looks only in the current file, while GetResource goes on down the chain.
  EXPECT_EQ(Get1Resource(FourCC("STR#"), 201), nullptr);
  EXPECT_EQ(ResError(), resNotFound);
  UseResFile(kApplicationResFile);
  EXPECT_NE(Get1Resource(FourCC("STR#"), 201), nullptr);
  UseResFile(ref);

  // Counted after the application's resource above was loaded, since that block stays in memory
  // and would otherwise look like a leak.
  const long live = MemLiveBlockCount();
  Handle a = Block("aaa");
  AddResource(a, FourCC("TEXT"), 1, nullptr);
  Handle dup = Block("dup");
  AddResource(dup, FourCC("TEXT"), 1, nullptr);
  EXPECT_EQ(ResError(), addResFailed);  // the caller keeps a block that was not added
  DisposeHandle(dup);
  AddResource(a, FourCC("TEXT"), 2, nullptr);
  EXPECT_EQ(ResError(), addResFailed);  // already a resource
  // The block has to be written before it is detached: afterwards the file no longer knows the
  // handle, and the later read of "aaa" comes from what was stored here.
  WriteResource(a);
  DetachResource(a);
  EXPECT_EQ(HomeResFile(a), -1);
  // A detached handle belongs to the caller, so disposing of it is right here, whereas a handle
  // that is still a resource is given back with ReleaseResource.
  DisposeHandle(a);
  Handle again = Get1Resource(FourCC("TEXT"), 1);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Bytes(again), "aaa");
  ReleaseResource(again);
  Handle changed = Get1Resource(FourCC("TEXT"), 1);
  // The same three bytes in size, so the handle need not be resized. ChangedResource marks the
  // block, and the update then writes it.
  std::memcpy(*changed, "bbb", 3);
  ChangedResource(changed);
  UpdateResFile(ref);
  EXPECT_EQ(ResError(), noErr);
  // Removing takes the resource out of the file's map but leaves the block to the caller. The file
  // loses the data at the next update.
  RemoveResource(changed);
  DisposeHandle(changed);
  EXPECT_EQ(Get1Resource(FourCC("TEXT"), 1), nullptr);
  UpdateResFile(ref);
  EXPECT_EQ(FileBytes(path).find("bbb"), std::string::npos);
  EXPECT_EQ(MemLiveBlockCount(), live);
  CloseResFile(ref);
}

}  // namespace
