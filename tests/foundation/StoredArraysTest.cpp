#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/HArray.h"
#include "foundation/HOwningArrays.h"
#include "foundation/zip.h"

namespace fs = std::filesystem;

namespace {

#pragma pack(push, 2)
struct HOTKEY {
  UInt32 modifiers;
  UInt16 key;
};
#pragma pack(pop)
static_assert(sizeof(HOTKEY) == 6);

using Bytes = std::vector<UInt8>;

Bytes Take(Handle h) {
  Bytes b(reinterpret_cast<UInt8*>(*h), reinterpret_cast<UInt8*>(*h) + GetHandleSize(h));
  DisposeHandle(h);
  return b;
}

// Each test works in a fresh resource file, the current one.
class StoredForms : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetResourceChain();
    folder = fs::temp_directory_path() / ("dz-stored-" + std::to_string(getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    CreateResFile(folder / "file");
    ref = OpenResFile(folder / "file", fsRdWrPerm);
    ASSERT_GT(ref, 0);
  }
  void TearDown() override {
    ResetResourceChain();
    fs::remove_all(folder);
  }

  // The decompressed bytes of a stored resource, less unzip's zero tail.
  static Bytes Stored(ResType type, ResID id) {
    Handle h = Get1Resource(type, id);
    if (h == nullptr) return {};
    Handle data = unzip(*h, UInt32(GetHandleSize(h)));
    ReleaseResource(h);
    if (data == nullptr) return {};
    Bytes b = Take(data);
    b.resize(b.size() - 10);
    return b;
  }

  // Stores raw bytes, compressed or not, as resource (type, id).
  static void Put(ResType type, ResID id, const Bytes& bytes, bool compress = true) {
    RemoveStoredResource(type, id);
    Handle h = compress ? zip(bytes.data(), UInt32(bytes.size())) : NewHandle(Size(bytes.size()));
    if (!compress) std::memcpy(*h, bytes.data(), bytes.size());
    ASSERT_TRUE(AddStoredResource(h, type, id, nullptr));
  }

  fs::path folder;
  ResFileRefNum ref = 0;
};

TEST_F(StoredForms, HotKeyArrayVector) {
  HArray<HOTKEY> keys;
  for (UInt32 i = 1; i <= 3; ++i) {
    HOTKEY k{0x0100u * i + 0x00010000u, UInt16(0x0A00 + i)};
    keys.Append(&k, 1);
  }
  ASSERT_EQ(keys.GetCapacity(), 10u);
  const unsigned char name[] = {4, 'k', 'e', 'y', 's'};
  ASSERT_TRUE(keys.Write(FourCC("hkys"), 20000, name));

  Bytes expected = {0, 0, 0, 0x0A, 0, 0, 0, 3, 0, 0, 0, 5, 0, 0};
  for (UInt32 i = 1; i <= 10; ++i) {
    const UInt32 mods = i <= 3 ? 0x0100u * i + 0x00010000u : 0;
    const UInt16 key = i <= 3 ? UInt16(0x0A00 + i) : 0;
    expected.insert(expected.end(), {UInt8(mods >> 24), UInt8(mods >> 16), UInt8(mods >> 8), UInt8(mods)});
    expected.insert(expected.end(), {UInt8(key), UInt8(key >> 8)});  // left in host order
  }
  EXPECT_EQ(Stored(FourCC("hkys"), 20000), expected);

  HArray<HOTKEY> back;
  EXPECT_EQ(back.Read(FourCC("hkys"), 20000), 3u);
  EXPECT_EQ(back.GetCapacity(), 10u);
  EXPECT_EQ(back.GetGrowStep(), 5u);
  EXPECT_FALSE(back.IsSorted());
  EXPECT_EQ(get_handle_size(back.GetHandle()), SInt32(10 * sizeof(HOTKEY)));
  EXPECT_EQ(std::memcmp(*back.GetHandle(), *keys.GetHandle(), 10 * sizeof(HOTKEY)), 0);
}

TEST_F(StoredForms, WriteReadKeepsHeaderAndSlotsAndSurvivesTheFile) {
  HArray<UInt32> a;
  a.Create(500);
  a.SetGrowStep(100);
  for (UInt32 v : {5u, 3u, 9u}) a.Append(&v, 1);
  a.Sort();
  ASSERT_TRUE(a.Write(FourCC("Tarr"), 5, nullptr));  // no flipper: host order
  CloseResFile(ref);
  ASSERT_GT(OpenResFile(folder / "file", fsRdPerm), 0);
  HArray<UInt32> b;
  EXPECT_EQ(b.Read(FourCC("Tarr"), 5), 3u);
  EXPECT_EQ(b.GetCapacity(), 505u);
  EXPECT_EQ(b.GetGrowStep(), 100u);
  EXPECT_TRUE(b.IsSorted());
  UInt32 v = 0;
  EXPECT_TRUE(b.Get(2, &v));
  EXPECT_EQ(v, 9u);
}

TEST_F(StoredForms, ArrayWithoutABlockRemovesTheResource) {
  HArray<UInt32> full, none;
  UInt32 v = 1;
  full.Append(&v, 1);
  ASSERT_TRUE(full.Write(FourCC("Tarr"), 1, nullptr));
  EXPECT_FALSE(none.Write(FourCC("Tarr"), 1, nullptr));
  EXPECT_EQ(Get1Resource(FourCC("Tarr"), 1), nullptr);
  EXPECT_EQ(none.Read(FourCC("Tarr"), 1), 0u);
}

TEST_F(StoredForms, WritingToAReadOnlyFileFailsAndKeepsTheOldResource) {
  HArray<UInt32> a;
  UInt32 v = 7;
  a.Append(&v, 1);
  ASSERT_TRUE(a.Write(FourCC("Tarr"), 128, nullptr));
  CloseResFile(ref);
  ASSERT_GT(OpenResFile(folder / "file", fsRdPerm), 0);
  EXPECT_FALSE(a.Write(FourCC("Tarr"), 128, nullptr));
  Handle kept = Get1Resource(FourCC("Tarr"), 128);  // still the map's, still alive
  ASSERT_NE(kept, nullptr);
  EXPECT_GT(GetHandleSize(kept), 0);
  HArray<UInt32> b;
  EXPECT_EQ(b.Read(FourCC("Tarr"), 128), 1u);
}

TEST_F(StoredForms, DamagedArraysReadAsNothing) {
  auto header = [](UInt32 capacity, UInt32 count, UInt32 step) {
    Bytes b;
    for (UInt32 v : {capacity, count, step}) b.insert(b.end(), {UInt8(v >> 24), UInt8(v >> 16), UInt8(v >> 8), UInt8(v)});
    b.insert(b.end(), {0, 0});
    return b;
  };
  HArray<UInt32> a;
  UInt32 v = 77;
  a.Append(&v, 1);
  struct Case {
    const char* what;
    Bytes data;
    bool compress;
  };
  Bytes tooFew = header(10, 1, 5);
  tooFew.resize(14 + 36);
  Bytes countAbove = header(2, 3, 5);
  countAbove.resize(14 + 8);
  Bytes stepZero = header(2, 1, 0);
  stepZero.resize(14 + 8);
  Bytes huge = header(0x40000000, 1, 5);
  huge.resize(14 + 8);
  Bytes hugeStep = header(1, 1, 0x40000001);  // would wrap the growth arithmetic
  hugeStep.resize(14 + 4);
  const Case cases[] = {
      {"fewer element bytes than the capacity", tooFew, true},
      {"count above the capacity", countAbove, true},
      {"grow step 0", stepZero, true},
      {"a capacity far beyond the data", huge, true},
      {"a grow step beyond any block", hugeStep, true},
      {"shorter than a header", Bytes(10, 0), true},
      {"not compressed", header(1, 1, 5), false},
  };
  for (const Case& c : cases) {
    Put(FourCC("Tarr"), 2, c.data, c.compress);
    EXPECT_EQ(a.Read(FourCC("Tarr"), 2), 0u) << c.what;
    EXPECT_EQ(a.GetCount(), 1u) << c.what;  // unchanged
    EXPECT_TRUE(a.Get(0, &v) && v == 77) << c.what;
  }
  // Just the header: an empty array without a block.
  Put(FourCC("Tarr"), 3, header(5, 0, 5));
  EXPECT_EQ(a.Read(FourCC("Tarr"), 3), 0u);
  EXPECT_EQ(a.GetCapacity(), 0u);
  EXPECT_EQ(a.GetHandle(), nullptr);
}

TEST(SwapByteRecords, ColorUnitKeepsItsNameAndLastField) {
  UInt8 record[kColorUnitSize];
  for (size_t i = 0; i < sizeof record; ++i) record[i] = UInt8(i);
  SwapByte::Swap_BtoN(*reinterpret_cast<COLOR_UNIT*>(record));
  EXPECT_EQ((Bytes{record[0], record[1], record[2], record[3]}), (Bytes{3, 2, 1, 0}));
  for (size_t i = 4; i < 68; ++i) EXPECT_EQ(record[i], i);
  for (size_t off = 68; off <= 84; off += 2) EXPECT_EQ((Bytes{record[off], record[off + 1]}), (Bytes{UInt8(off + 1), UInt8(off)}));
  EXPECT_EQ((Bytes{record[86], record[87], record[88], record[89]}), (Bytes{89, 88, 87, 86}));
  EXPECT_EQ(record[90], 90);
  EXPECT_EQ(record[91], 91);

  Rect r{0x0102, 0x0304, 0x0506, 0x0708};
  SwapByte::Swap_NtoB(r);
  EXPECT_EQ(r, (Rect{0x0201, 0x0403, 0x0605, 0x0807}));
  Measurement m{5, 9, 0};
  std::memcpy(&m.value, "\x01\x02\x03\x04", 4);
  SwapByte::Swap_BtoN(m);
  EXPECT_EQ(m.unit, 5);
  EXPECT_EQ(m.reserved, 9);
  EXPECT_EQ(std::memcmp(&m.value, "\x04\x03\x02\x01", 4), 0);
}

// ---- The flipper table ---------------------------------------------------------

OSStatus Flip(const char (&type)[5], Bytes& data, OSType domain = kCoreEndianResourceManagerDomain,
              SInt16 id = 0, bool native = true) {
  CoreEndianFlipProc proc = nullptr;
  void* refcon = nullptr;
  if (CoreEndianGetFlipper(kCoreEndianResourceManagerDomain, FourCC(type), &proc, &refcon) != noErr) return 1;
  return proc(domain, FourCC(type), id, data.empty() ? nullptr : data.data(), data.size(), native, refcon);
}

Bytes Ramp(size_t n) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = UInt8(i + 1);
  return b;
}

TEST(Flippers, EachTypeAcceptsExactlyItsLengths) {
  struct Case {
    const char* type;
    std::vector<size_t> accepted;
  };
  const Case cases[] = {
      {"arrL", {56, 60}}, {"arrR", {56, 60}}, {"atst", {2}},  {"clwl", {16}}, {"mcpl", {16}}, {"mtbl", {16}},
      {"nudg", {16}},     {"szlc", {16}},     {"uiml", {16}}, {"ewLC", {8}},  {"prLC", {8}},  {"ffam", {2}},
      {"ImEx", {78}},     {"intx", {6}},      {"symx", {6}},  {"Sbsv", {6}},  {"size", {70}}, {"spac", {880}},
      {"styl", {2884}},
  };
  for (const Case& c : cases) {
    const char(&type)[5] = *reinterpret_cast<const char(*)[5]>(c.type);
    std::vector<size_t> lengths;
    for (size_t n = 1; n <= 100; ++n) lengths.push_back(n);
    for (size_t n : c.accepted) lengths.insert(lengths.end(), {n - 1, n, n + 1});
    for (size_t n : lengths) {
      Bytes data = Ramp(n);
      const bool ok = std::find(c.accepted.begin(), c.accepted.end(), n) != c.accepted.end();
      const OSStatus err = Flip(type, data);
      ASSERT_EQ(err, ok ? 0 : -4942) << c.type << " " << n;
      if (!ok) {
        ASSERT_EQ(data, Ramp(n)) << c.type << " " << n;  // nothing converted
      }
    }
    Bytes none;
    EXPECT_EQ(Flip(type, none), -4940) << c.type;
  }
  for (const char* type : {"fnt ", "gapr"}) {
    const char(&t)[5] = *reinterpret_cast<const char(*)[5]>(type);
    for (size_t n = 1; n <= 8; ++n) {
      Bytes data = Ramp(n);
      EXPECT_EQ(Flip(t, data), n >= 5 ? 0 : -4942) << type << n;
    }
  }
  // The registry holds the 25 types and no others of these.
  CoreEndianFlipProc proc;
  EXPECT_NE(CoreEndianGetFlipper(kCoreEndianResourceManagerDomain, FourCC("atSt"), &proc, nullptr), noErr);
  EXPECT_NE(CoreEndianGetFlipper(kCoreEndianResourceManagerDomain, FourCC("ffaM"), &proc, nullptr), noErr);
}

TEST(Flippers, ConvertedFields) {
  Bytes size = Ramp(70);
  ASSERT_EQ(Flip("size", size), 0);
  EXPECT_EQ((Bytes(size.begin(), size.begin() + 4)), (Bytes{4, 3, 2, 1}));
  for (size_t m = 0; m < 11; ++m) {
    const size_t at = 4 + 6 * m;
    EXPECT_EQ(size[at], at + 1);  // unit code and the byte after it stay
    EXPECT_EQ(size[at + 1], at + 2);
    EXPECT_EQ((Bytes(size.begin() + long(at) + 2, size.begin() + long(at) + 6)),
              (Bytes{UInt8(at + 6), UInt8(at + 5), UInt8(at + 4), UInt8(at + 3)}));
  }

  Bytes kdta = Ramp(20);
  ASSERT_EQ(Flip("kdta", kdta, kCreatorCode), 0);
  EXPECT_EQ(kdta, (Bytes{4, 3, 2, 1, 8, 7, 6, 5, 12, 11, 10, 9, 16, 15, 14, 13, 17, 18, 19, 20}));
  kdta = Ramp(20);
  ASSERT_EQ(Flip("kdta", kdta), 0);
  EXPECT_EQ(kdta, Ramp(20));  // under 'rsrc': nothing

  Bytes hkys = Ramp(14);
  ASSERT_EQ(Flip("hkys", hkys, kCreatorCode), 0);
  EXPECT_EQ(hkys, (Bytes{4, 3, 2, 1, 5, 6, 10, 9, 8, 7, 11, 12, 13, 14}));

  // 'htky': the count at 0 decides the length, read in the order the data is in.
  Bytes htky = {0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0, 3, 4};
  EXPECT_EQ(Flip("htky", htky, kCoreEndianResourceManagerDomain, 0, false), 0);
  EXPECT_EQ(htky, (Bytes{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 0, 0, 0, 0, 0, 0, 4, 3}));
  EXPECT_EQ(Flip("htky", htky, kCoreEndianResourceManagerDomain, 0, true), 0);  // and back
  EXPECT_EQ(htky[3], 2);
  Bytes shortHtky(12, 0);
  shortHtky[3] = 2;
  EXPECT_EQ(Flip("htky", shortHtky, kCoreEndianResourceManagerDomain, 0, false), -4942);

  struct Uenv {
    size_t n;
    SInt16 id;
    OSStatus result;
  };
  for (Uenv u : {Uenv{4, 1128, 0}, Uenv{4, 1129, 0}, Uenv{8, 1130, 0}, Uenv{4, 1130, -4942}, Uenv{8, 1128, -4942},
                 Uenv{6, 1129, -4942}}) {
    Bytes data = Ramp(u.n);
    EXPECT_EQ(Flip("uenv", data, kCoreEndianResourceManagerDomain, u.id), u.result) << u.n << " " << u.id;
    if (u.n == 8) {
      EXPECT_EQ(data, Ramp(8));
    }
  }
}

// ---- Owning lists --------------------------------------------------------------------

Handle Block(const std::string& s) {
  Handle h = new_handle(SInt32(s.size()));
  std::memcpy(*h, s.data(), s.size());
  return h;
}

std::vector<std::string> Texts(HHandleMgr& list) {
  std::vector<std::string> out;
  for (UInt32 i = 0; i < list.GetCount(); ++i) {
    Handle h = *list.Element(i);
    out.emplace_back(*h, size_t(get_handle_size(h)));
  }
  return out;
}

TEST_F(StoredForms, HandleListsRoundTripAndOwnTheirBlocks) {
  const long live = MemLiveBlockCount();
  {
    HHandleMgr list;
    for (const char* s : {"first", "", "third block"}) {
      Handle h = Block(s);
      list.Append(&h, 1);
    }
    ASSERT_TRUE(list.Write(FourCC("Tlst"), 1, nullptr));
    ASSERT_TRUE(list.Write2(FourCC("Tls2"), 1, nullptr));
    const Bytes raw = Stored(FourCC("Tlst"), 1);
    EXPECT_EQ((Bytes(raw.begin(), raw.begin() + 9)), (Bytes{0, 0, 0, 3, 0, 0, 0, 5, 'f'}));

    HHandleMgr back, back2;
    EXPECT_EQ(back.Read(FourCC("Tlst"), 1), 3u);
    EXPECT_EQ(Texts(back), (std::vector<std::string>{"first", "", "third block"}));
    EXPECT_EQ(back2.Read2(FourCC("Tls2"), 1), 3u);
    EXPECT_EQ(Texts(back2), Texts(back));
    EXPECT_EQ(back.Read(FourCC("Tlst"), 1), 3u);  // replacing releases the old blocks

    const long before = MemLiveBlockCount();
    EXPECT_TRUE(list.Delete(0, 1));
    EXPECT_EQ(MemLiveBlockCount(), before - 1);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"", "third block"}));

    HHandleMgr empty;
    EXPECT_FALSE(empty.Write(FourCC("Tlst"), 1, nullptr));
    EXPECT_EQ(Get1Resource(FourCC("Tlst"), 1), nullptr);
  }
  EXPECT_EQ(MemLiveBlockCount(), live);
}

TEST_F(StoredForms, HandleListBlocksGoThroughTheFlipperUnderTheCreatorDomain) {
  HHandleMgr list;
  Handle h = Block(std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8));
  list.Append(&h, 1);
  ASSERT_TRUE(list.Write(FourCC("kdta"), 20002, nullptr));
  const Bytes raw = Stored(FourCC("kdta"), 20002);
  EXPECT_EQ((Bytes(raw.begin() + 8, raw.end())), (Bytes{4, 3, 2, 1, 8, 7, 6, 5}));
  HHandleMgr back;
  ASSERT_EQ(back.Read(FourCC("kdta"), 20002), 1u);
  EXPECT_EQ(Texts(back)[0], std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8));
}

TEST_F(StoredForms, Read3KeepsThePlaceOfAMissingResource) {
  for (ResID id : {3000, 3002}) {
    AddResource(Block("r" + std::to_string(id)), FourCC("PICT"), id, nullptr);
  }
  HHandleMgr list;
  EXPECT_EQ(list.Read3(FourCC("PICT"), 3000, 4), 4u);
  ASSERT_EQ(list.GetCount(), 4u);  // entry i is resource 3000 + i
  EXPECT_EQ(*list.Element(1), nullptr);
  EXPECT_EQ(*list.Element(3), nullptr);
  list.Delete(1, 1);
  list.Delete(2, 1);
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"r3000", "r3002"}));
  EXPECT_EQ(list.Read3(FourCC("PICT"), 3000, 0), 0u);
  EXPECT_EQ(list.GetCount(), 0u);
}

TEST_F(StoredForms, DamagedListsReadOnlyWhatTheDataHolds) {
  HHandleMgr list;
  // A count far beyond the data is refused before anything is allocated.
  Put(FourCC("Tlst"), 9, {0x7F, 0xFF, 0xFF, 0xFF, 0, 0, 0, 1, 'x'});
  EXPECT_EQ(list.Read(FourCC("Tlst"), 9), 0u);
  // An entry whose length runs past the end ends the reading.
  Put(FourCC("Tlst"), 9, {0, 0, 0, 2, 0, 0, 0, 1, 'x', 0, 0, 0, 9, 'y'});
  EXPECT_EQ(list.Read(FourCC("Tlst"), 9), 1u);

  HStrMgr strings;
  Put(FourCC("Tstr"), 9, {2, 0, 0, 0, 2, 0, 0, 0, 'a', 0, 200, 0, 0, 0, 'b', 0});
  EXPECT_EQ(strings.Read(FourCC("Tstr"), 9), 1u);
  Put(FourCC("Tstr"), 9, {0xFF, 0xFF, 0xFF, 0x0F});
  EXPECT_EQ(strings.Read(FourCC("Tstr"), 9), 0u);
  Put(FourCC("Tstr"), 9, {1, 0, 0, 0, 0, 0, 0, 0});  // a length of 0 has not even its NUL
  EXPECT_EQ(strings.Read(FourCC("Tstr"), 9), 0u);

  HCIconMgr icons;
  Bytes wrongRecord = {1, 0, 0, 0, 3, 0, 0, 0, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0};
  wrongRecord.resize(4 + 12 + sizeof(CIcon), 0);
  Put(FourCC("Ticn"), 9, wrongRecord);
  EXPECT_EQ(icons.Read(FourCC("Ticn"), 9), 1u);  // the stored count, but no icon taken
  EXPECT_EQ(icons.GetCount(), 0u);
}

CIconHandle MakeIcon(SInt16 w, SInt16 h, UInt8 fill) {
  Handle record = NewHandleClear(sizeof(CIcon));
  auto icon = reinterpret_cast<CIconHandle>(record);
  (**icon).bounds = Rect{0, 0, h, w};
  (**icon).pixelSize = 32;
  (**icon).rowBytes = SInt16(4 * w);
  (**icon).iconData = NewHandle(4 * w * h);
  std::memset(*(**icon).iconData, fill, size_t(4 * w * h));
  (**icon).colorTable = NewHandle(0);
  return icon;
}

TEST_F(StoredForms, IconListsRoundTripAndReleaseEveryPart) {
  const long live = MemLiveBlockCount();
  {
    HCIconMgr icons;
    for (UInt8 fill : {0x11, 0x22, 0x33}) {
      Handle h = reinterpret_cast<Handle>(MakeIcon(16, 8, fill));
      icons.Append(&h, 1);
    }
    const long before = MemLiveBlockCount();
    EXPECT_TRUE(icons.Delete(0, 1));
    EXPECT_EQ(MemLiveBlockCount(), before - 3);  // record, pixels and colour table
    ASSERT_TRUE(icons.Write(FourCC("Ticn"), 1, nullptr));
    HCIconMgr back;
    EXPECT_EQ(back.Read(FourCC("Ticn"), 1), 2u);
    ASSERT_EQ(back.GetCount(), 2u);
    EXPECT_EQ((**back.Icon(1)).bounds, (Rect{0, 0, 8, 16}));
    EXPECT_EQ(UInt8((*(**back.Icon(1)).iconData)[5]), 0x33);
    EXPECT_EQ(get_handle_size((**back.Icon(0)).iconData), 16 * 8 * 4);
    EXPECT_EQ(get_handle_size((**back.Icon(0)).colorTable), 0);
  }
  EXPECT_EQ(MemLiveBlockCount(), live);
}

TEST_F(StoredForms, IconsLoadFromColourIconResources) {
  Bytes cicn = {0, 2, 0, 1, 0, 32, 0, 8, 0, 0, 0, 2, 0xC0, 0xC1, 1, 2, 3, 4, 5, 6, 7, 8};
  Handle h = NewHandle(Size(cicn.size()));
  std::memcpy(*h, cicn.data(), cicn.size());
  AddResource(h, FourCC("cicn"), 4000, nullptr);
  Handle bad = NewHandle(Size(cicn.size() - 1));
  std::memcpy(*bad, cicn.data(), cicn.size() - 1);
  AddResource(bad, FourCC("cicn"), 4001, nullptr);
  HCIconMgr icons;
  EXPECT_EQ(icons.Read_n(FourCC("cicn"), 4000, 3), 3u);
  ASSERT_EQ(icons.GetCount(), 3u);  // entry i is icon 4000 + i (ids the application has none of)
  EXPECT_EQ(icons.Icon(1), nullptr);  // damaged
  EXPECT_EQ(icons.Icon(2), nullptr);  // missing
  EXPECT_EQ((**icons.Icon(0)).bounds, (Rect{0, 0, 1, 2}));
  EXPECT_EQ(get_handle_size((**icons.Icon(0)).colorTable), 2);
  EXPECT_EQ(get_handle_size((**icons.Icon(0)).iconData), 8);
}

TEST_F(StoredForms, StringListsSortByTextAndKeepTextLiterally) {
  HString first;  // the first string of the process makes the shared formatting buffer
  const long live = MemLiveBlockCount();
  {
    HStrMgr list;
    for (const char* s : {"b", "a", "c", "100% \xE9t\xE9"}) {
      auto* str = new HString(s);
      list.Append(&str, 1);
    }
    list.Sort();
    std::vector<std::string> sorted;
    for (UInt32 i = 0; i < list.GetCount(); ++i) sorted.emplace_back((*list.Element(i))->view());
    EXPECT_EQ(sorted, (std::vector<std::string>{"100% \xE9t\xE9", "a", "b", "c"}));
    ASSERT_TRUE(list.Write(FourCC("Tstr"), 1, nullptr));
    HStrMgr back;
    EXPECT_EQ(back.Read(FourCC("Tstr"), 1), 4u);
    EXPECT_EQ(std::string((*back.Element(0))->view()), "100% \xE9t\xE9");
    EXPECT_TRUE(back.Delete(1, 2));
    EXPECT_EQ(back.GetCount(), 2u);
    HStrMgr empty;
    EXPECT_FALSE(empty.Write(FourCC("Tstr"), 1, nullptr));
  }
  EXPECT_EQ(MemLiveBlockCount(), live);
}

TEST(StoredFormHolders, ReleaseTheirBlockWhenAnExceptionLeavesTheScope) {
  const long live = MemLiveBlockCount();
  try {
    HStPtr p(new_ptr_clear(64));
    HStHandle h(new_handle(8));
    throw MemoryFullError();
  } catch (const MemoryFullError&) {
  }
  EXPECT_EQ(MemLiveBlockCount(), live);
  HStPtr p;
  p.Set(new_ptr(4));
  p.Dispose();
  EXPECT_EQ(p.Get(), nullptr);
  EXPECT_EQ(MemLiveBlockCount(), live);
}

}  // namespace
