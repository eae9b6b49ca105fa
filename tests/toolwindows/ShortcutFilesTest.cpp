// The user's shortcut lists on the disk: the shortcut file read back by a
// reader that is not ours, the clip files in the order of their stored
// places, their equation text and pictures, and the failures that must
// never lose a macro or reach outside the clip folder.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "editor/clipboard/EqPictureComments.h"
#include "foundation/memory.h"
#include "platform/draw/Quickdraw.h"
#include "platform/events/Events.h"
#include "platform/folders/Folders.h"
#include "platform/picture/Pictures.h"
#include "platform/resources/Resources.h"
#include "tests/support/UserFileBytes.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/TestOutput.h"
#include "toolwindows/MacroClips.h"
#include "toolwindows/ShortcutFile.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<UInt8>;

using dztest::BlockOf;
using dztest::FileBytes;
using dztest::PutFileBytes;

std::string NameOf(const MacroHotKey& macros, UInt32 i) {
  const unsigned char* name = macros.m_names.Element(i)->text;
  return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

struct PascalText {
  Str255 text{};
  explicit PascalText(const std::string& s) {
    text[0] = UInt8(s.size());
    std::memcpy(text + 1, s.data(), s.size());
  }
};

// A picture of a grey square carrying the equation comment of kvf, as the
// editor makes a macro's picture.
Handle MacroPicture(const std::string& kvf) {
  const Rect frame{0, 0, 20, 30};
  GWorldPtr world = nullptr;
  EXPECT_EQ(NewGWorld(&world, 0, &frame, nullptr, nullptr, 0), noErr);
  SetGWorld(world, nullptr);
  PicHandle picture = OpenPicture(&frame);
  eqpict::WriteComment(eqpict::kApplicationComment, eqpict::equation_comment(kvf.data(), kvf.size()));
  const Rect square{4, 4, 16, 26};
  PaintRect(&square);
  ClosePicture();
  DisposeGWorld(world);
  return reinterpret_cast<Handle>(picture);
}

using dztest::Clip35Comment;
using dztest::ClipFileBytes;

constexpr char kKvf[] = "\\INFORMATION{\\VERSION(7, 3, 0)}\\CONTENT{\\B{\\C(x+1)}}";

class ShortcutFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    userData = dztest::TestOutputPath(std::string("shortcut-files/") + info->name() + "/data");
    fs::remove_all(userData);
    fs::create_directories(userData);
    clips = MacroClipFolder(userData);
    QDResetState();
  }
  void TearDown() override {
    std::error_code ignored;
    for (const fs::path& p : {userData, clips}) fs::permissions(p, fs::perms::owner_all, fs::perm_options::add, ignored);
    QDResetState();
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (UInt32 i = 0; i < macros.GetCount(); ++i) names.push_back(NameOf(macros, i));
    return names;
  }
  void AddMacro(const std::string& name, const std::string& kvf, HOTKEY key = {}) {
    const PascalText pascal(name);
    ASSERT_TRUE(macros.Append(&key, BlockOf(std::string(kvf) + '\0'), MacroPicture(kvf), pascal.text));
  }

  fs::path userData, clips;
  CHotKey items;
  MacroHotKey macros;
};

// ---- The shortcut file ----

// Lists the three resources of the file the way the classic resource
// file format lays them out, and what each holds.
constexpr char kResourceFileReader[] = R"(
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
data_at, map_at = struct.unpack('>II', data[:8])
types_at, names_at = struct.unpack('>HH', data[map_at + 24:map_at + 28])
types = map_at + types_at
def body(ref):
    at = data_at + (struct.unpack('>I', data[ref + 4:ref + 8])[0] & 0xFFFFFF)
    n = struct.unpack('>I', data[at:at + 4])[0]
    return data[at + 4:at + 4 + n]
def unzipped(block):
    assert block[:2] == b'\x1f\x8b'
    return zlib.decompressobj(-15).decompress(block[6:])
for t in range(struct.unpack('>H', data[types:types + 2])[0] + 1):
    kind, count, refs = struct.unpack('>4sHH', data[types + 2 + 8 * t:types + 10 + 8 * t])
    for r in range(count + 1):
        ref = types + refs + 12 * r
        rid, name = struct.unpack('>hH', data[ref:ref + 4])
        print(kind.decode(), rid, 'unnamed' if name == 0xFFFF else 'named')
        block = body(ref)
        if kind == b'hkys':
            plain = unzipped(block)
            capacity, count_, step = struct.unpack('>III', plain[:12])
            for i in range(count_):
                mods, key, char = struct.unpack('>IBB', plain[14 + 6 * i:20 + 6 * i])
                print('key %04x %02x %02x' % (mods, key, char))
        elif kind == b'hkpt':
            (n,) = struct.unpack('>I', block[:4]); at = 4
            for i in range(n):
                (length,) = struct.unpack('>I', block[at:at + 4])
                print('picture', block[at + 4:at + 4 + length].decode()); at += 4 + length
        elif kind == b'kdta':
            plain = unzipped(block)
            (n,) = struct.unpack('>I', plain[:4])
            for i in range(n):
                length, row, item = struct.unpack('>Iii', plain[4 + 12 * i:16 + 12 * i])
                print('item', length, row, item)
)";

TEST_F(ShortcutFiles, TheShortcutFileKeepsTheItemsAsClassicResources) {
  ASSERT_TRUE(items.Append(HOTKEY{cmdKey | shiftKey, 0x00, 'A'}, BlockOf("pic1"), {2, 5}));
  ASSERT_TRUE(items.Append(HOTKEY{controlKey | optionKey, 0x7A, 0x10}, BlockOf("pic2"), {20, 0}));
  ASSERT_TRUE(items.Append(HOTKEY{}, BlockOf("pic3"), {35, 17}));
  ASSERT_TRUE(WriteShortcutFile(items, userData, kUserItemListID));
  const fs::path file = userData / kShortcutFileName;

  std::string listing;
  ASSERT_EQ(dztest::RunProgramWithOutput({"/usr/bin/python3", "-c", kResourceFileReader, file.string()}, &listing), 0)
      << listing;
  // Whatever order the map lists the types in, each says the same.
  for (const char* resource : {"hkys 20000 unnamed\nkey 0300 00 41\nkey 1800 7a 10\nkey 0000 00 00\n",
                               "hkpt 20000 unnamed\npicture pic1\npicture pic2\npicture pic3\n",
                               "kdta 20000 unnamed\nitem 8 2 5\nitem 8 20 0\nitem 8 35 17\n"})
    EXPECT_NE(listing.find(resource), std::string::npos) << listing;
  std::string attributes;
  ASSERT_EQ(dztest::RunProgramWithOutput({"getfattr", "-d", file.string()}, &attributes), 0) << attributes;
  EXPECT_NE(attributes.find("user.dezodavov.type=\"pref\""), std::string::npos) << attributes;
  EXPECT_NE(attributes.find("user.dezodavov.creator=\"BWKV\""), std::string::npos) << attributes;

  // Read back into an empty list: the same items, the modifiers in host order.
  CHotKey read;
  ASSERT_TRUE(ReadShortcutFile(read, userData, kUserItemListID));
  ASSERT_EQ(read.GetCount(), 3u);
  EXPECT_EQ(UInt32(read.m_keys.Element(1)->modifiers), UInt32(controlKey | optionKey));
  EXPECT_EQ(read.m_keys.Element(1)->key, 0x7A);
  CHotKey::Item item;
  ASSERT_TRUE(read.GetItem(2, item));
  EXPECT_EQ(item.row, 35);
  EXPECT_EQ(item.item, 17);
  EXPECT_EQ(std::string(**read.m_pictures.Element(0), 4), "pic1");
  EXPECT_EQ(CurResFile(), kApplicationResFile) << "the current file is restored";

  // Fewer items written over more: the file holds exactly the list.
  ASSERT_TRUE(items.Delete(0));
  ASSERT_TRUE(WriteShortcutFile(items, userData, kUserItemListID));
  ASSERT_TRUE(ReadShortcutFile(read, userData, kUserItemListID));
  EXPECT_EQ(read.GetCount(), 2u);
  EXPECT_TRUE(read.InStep());
}

// The big-endian bytes of a 32-bit number.
std::string BigEndian32(UInt32 v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

// Puts bytes as resource (type, id) of the file in place of any there; no
// bytes at all removes it.
void PutResource(const fs::path& file, ResType type, const std::optional<std::string>& bytes) {
  if (bytes) {
    ASSERT_TRUE(dztest::PutRawResource(file, type, kUserItemListID, *bytes));
    return;
  }
  const ResFileRefNum ref = OpenResFile(file, fsRdWrPerm);
  ASSERT_NE(ref, -1);
  ASSERT_TRUE(RemoveStoredResource(type, kUserItemListID));
  CloseResFile(ref);
}

// A file damaged in one way: each list, or the map itself. What reads of it
// is kept (an item needs its picture and palette entry; its shortcut may be
// lost), the file itself is kept aside whole, and the next write makes a new
// file of what was kept.
TEST_F(ShortcutFiles, ADamagedFileKeepsWhatReadsAndIsKeptAsideWhole) {
  using Damage = std::function<void(const fs::path&)>;
  auto resource = [](ResType type, std::optional<std::string> bytes) -> Damage {
    return [=](const fs::path& file) { PutResource(file, type, bytes); };
  };
  const std::string overCapacity = dztest::ShortcutsOverCapacity();
  // Two pictures said, the second cut short.
  const std::string picturesCut = BigEndian32(2) + BigEndian32(1) + "p" + BigEndian32(100) + "xx";
  struct Case {
    const char* what;
    Damage damage;
    bool read;
    UInt32 items;
    bool shortcuts;  // the items keep theirs
    bool keptAside;
  };
  const Case cases[] = {
      {"whole", [](const fs::path&) {}, true, 2, true, false},
      {"shortcuts over their capacity", resource(FourCC("hkys"), overCapacity), true, 2, false, true},
      {"no shortcuts", resource(FourCC("hkys"), std::nullopt), true, 2, false, true},
      {"pictures cut short", resource(FourCC("hkpt"), picturesCut), true, 1, true, true},
      {"item data a 16 MB block that does not unpack", resource(FourCC("kdta"), std::string((16 << 20) - 4096, 'z')),
       true, 0, false, true},
      {"no item data", resource(FourCC("kdta"), std::nullopt), true, 0, false, true},
      {"a map that does not read", [](const fs::path& file) { PutFileBytes(file, "not a resource file"); }, false, 0,
       false, true},
  };
  const fs::path file = userData / kShortcutFileName;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(userData);
    CHotKey written;
    ASSERT_TRUE(written.Append(HOTKEY{cmdKey, 1, 'S'}, BlockOf("p"), {1, 1}));
    ASSERT_TRUE(written.Append(HOTKEY{cmdKey, 2, 'D'}, BlockOf("q"), {1, 2}));
    ASSERT_TRUE(WriteShortcutFile(written, userData, kUserItemListID));
    c.damage(file);
    const std::string damaged = FileBytes(file);

    CHotKey read;
    fs::path aside;
    EXPECT_EQ(ReadShortcutFile(read, userData, kUserItemListID, &aside), c.read);
    EXPECT_EQ(CurResFile(), kApplicationResFile);
    ASSERT_TRUE(read.InStep());
    ASSERT_EQ(read.GetCount(), c.items);
    if (c.items > 0) EXPECT_EQ(read.m_keys.Element(0)->key, c.shortcuts ? 1 : 0);
    EXPECT_EQ(!aside.empty(), c.keptAside);
    if (c.keptAside) {
      EXPECT_EQ(aside, userData / "UserItem Toolbar2.pref.unreadable");
      EXPECT_EQ(FileBytes(aside), damaged) << "kept whole";
      EXPECT_FALSE(fs::exists(file));
    }

    // The next start reads what this one kept, and nothing is set aside again.
    ASSERT_TRUE(WriteShortcutFile(read, userData, kUserItemListID));
    CHotKey again;
    fs::path asideAgain;
    EXPECT_EQ(ReadShortcutFile(again, userData, kUserItemListID, &asideAgain), c.items > 0 || !c.keptAside);
    EXPECT_EQ(again.GetCount(), c.items);
    EXPECT_TRUE(asideAgain.empty());
    if (c.keptAside) EXPECT_EQ(FileBytes(aside), damaged);
  }
}

// A write meets a damaged file it never read: the file is kept aside, the
// items go into a new one; a file that is only locked against writing is
// left as it is and the write fails.
TEST_F(ShortcutFiles, AWriteNeverReplacesADamagedFile) {
  const fs::path file = userData / kShortcutFileName;
  ASSERT_TRUE(items.Append(HOTKEY{cmdKey, 1, 'S'}, BlockOf("p"), {1, 1}));
  ASSERT_TRUE(WriteShortcutFile(items, userData, kUserItemListID));
  PutResource(file, FourCC("kdta"), std::string("not packed"));
  const std::string damaged = FileBytes(file);
  ASSERT_TRUE(WriteShortcutFile(items, userData, kUserItemListID));
  EXPECT_EQ(FileBytes(userData / "UserItem Toolbar2.pref.unreadable"), damaged);
  CHotKey read;
  ASSERT_TRUE(ReadShortcutFile(read, userData, kUserItemListID));
  EXPECT_EQ(read.GetCount(), 1u);

  fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  if (access(file.c_str(), W_OK) == 0) return;  // root writes anything
  const std::string locked = FileBytes(file);
  ASSERT_TRUE(items.Append(HOTKEY{cmdKey, 2, 'D'}, BlockOf("q"), {1, 2}));
  EXPECT_FALSE(WriteShortcutFile(items, userData, kUserItemListID));
  EXPECT_EQ(FileBytes(file), locked);
  EXPECT_FALSE(fs::exists(userData / "UserItem Toolbar2.pref.unreadable-2"));
}

TEST_F(ShortcutFiles, NoFileReadsNothingAndAnEmptyListMakesNone) {
  items.Append(HOTKEY{cmdKey, 1, 'S'}, nullptr, {1, 1});
  EXPECT_FALSE(ReadShortcutFile(items, userData, kUserItemListID));
  EXPECT_EQ(items.GetCount(), 1u);
  CHotKey empty;
  EXPECT_TRUE(WriteShortcutFile(empty, userData, kUserItemListID));
  EXPECT_FALSE(fs::exists(userData / kShortcutFileName));
  MacroHotKey none;
  EXPECT_TRUE(WriteMacroClips(none, userData));
  EXPECT_FALSE(fs::exists(clips));
}

// ---- Clip files ----

TEST_F(ShortcutFiles, MacrosWrittenAsClipsAreReadBackInTheirOrder) {
  AddMacro("Sum", kKvf, HOTKEY{cmdKey | optionKey, 0x28, 'K'});
  AddMacro("Root", "\\INFORMATION{}\\CONTENT{\\B{\\C(r)}}");
  AddMacro("Sum 2", "\\INFORMATION{}\\CONTENT{\\B{\\C(s)}}");
  ASSERT_TRUE(WriteMacroClips(macros, userData));
  const char* files[] = {"Sum", "Root", "Sum 2"};
  for (UInt16 i = 0; i < 3; ++i) {
    SCOPED_TRACE(files[i]);
    const fs::path file = clips / files[i];
    const std::string bytes = FileBytes(file);
    ASSERT_GT(bytes.size(), 512u);
    EXPECT_EQ(UInt8(bytes[256]) | UInt8(bytes[257]) << 8, i);
    EXPECT_EQ(std::string(bytes.c_str() + 258), files[i]);
    EXPECT_EQ(bytes.substr(0, 256), std::string(256, '\0'));
    OSType type = 0, creator = 0;
    if (GetFileTypeAndCreator(file, &type, &creator)) {
      EXPECT_EQ(type, FourCC("PICT"));
      EXPECT_EQ(creator, FourCC("BWKV"));
    }
    std::string out;
    EXPECT_EQ(dztest::RunProgramWithOutput({"identify", "pict:" + file.string()}, &out), 0) << out;
    const size_t tag = bytes.find("KVCL35##########");
    ASSERT_NE(tag, std::string::npos);
    const size_t end = bytes.find("##########", tag + 16);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(dztest::EquationTextOf(Bytes(bytes.begin() + tag, bytes.begin() + end + 10)),
              std::string(macros.GetText(i)));
  }
  EXPECT_EQ(FileBytes(clips / "Sum").substr(290, 6), std::string("\x00\x09\x00\x00\x28K", 6));

  MacroHotKey read;
  ASSERT_TRUE(ReadMacroClips(read, userData));
  ASSERT_EQ(read.GetCount(), 3u);
  for (UInt32 i = 0; i < 3; ++i) {
    EXPECT_EQ(NameOf(read, i), files[i]);
    EXPECT_STREQ(read.GetText(i), macros.GetText(i));
    EXPECT_EQ(GetHandleSize(*read.m_pictures.Element(i)), GetHandleSize(*macros.m_pictures.Element(i)));
  }
  EXPECT_TRUE(read.m_keys.Element(0)->SameKey(HOTKEY{cmdKey | optionKey, 0x28, 0}));

  // A macro removed is gone from the folder after the next write.
  ASSERT_TRUE(macros.Delete(1));
  ASSERT_TRUE(WriteMacroClips(macros, userData));
  EXPECT_FALSE(fs::exists(clips / "Root"));
  EXPECT_EQ(UInt8(FileBytes(clips / "Sum 2")[256]), 1);
}

TEST_F(ShortcutFiles, ClipsLoadByStoredPlaceInListingOrderAndPlainClipsLast) {
  const std::string comment = Clip35Comment(kKvf);
  PutFileBytes(clips / "a", ClipFileBytes(5, "five", comment));
  PutFileBytes(clips / "b", ClipFileBytes(2, "two first", comment));
  PutFileBytes(clips / "c", ClipFileBytes(2, "two second", comment));
  PutFileBytes(clips / "d.kvf", std::string(kKvf));  // a plain clip: place 5 - 1 = 4
  PutFileBytes(clips / "notes.txt", "no clip at all");
  ASSERT_TRUE(ReadMacroClips(macros, userData));
  EXPECT_EQ(Names(), (std::vector<std::string>{"two first", "two second", "d.kvf", "five"}));
  EXPECT_STREQ(macros.GetText(2), kKvf) << "a plain clip's text ends with its NUL";
  EXPECT_EQ(*macros.m_pictures.Element(2), nullptr);
  EXPECT_STREQ(macros.GetText(0), kKvf);
}

// A macro read from a plain clip and since drawn (given a picture) is stored
// as a clip file, which then carries it alone: it never comes back twice.
// Another plain clip, and a new macro of the same name, keep their own.
TEST_F(ShortcutFiles, APlainClipGivenAPictureIsStoredOnceAsAClip) {
  const std::string other = "\\INFORMATION{}\\CONTENT{\\B{\\C(o)}}";
  PutFileBytes(clips / "d.kvf", std::string(kKvf));
  PutFileBytes(clips / "e.kvf", other);
  ASSERT_TRUE(ReadMacroClips(macros, userData));
  ASSERT_EQ(Names(), (std::vector<std::string>{"d.kvf", "e.kvf"}));
  *macros.m_pictures.Element(0) = MacroPicture(kKvf);  // as the clip window draws it
  AddMacro("e.kvf", "\\INFORMATION{}\\CONTENT{\\B{\\C(n)}}");
  ASSERT_TRUE(WriteMacroClips(macros, userData));
  EXPECT_FALSE(fs::exists(clips / "d.kvf"));
  EXPECT_EQ(FileBytes(clips / "e.kvf"), other);

  MacroHotKey read;
  ASSERT_TRUE(ReadMacroClips(read, userData));
  std::vector<std::string> texts;
  for (UInt32 i = 0; i < read.GetCount(); ++i) texts.push_back(read.GetText(i));
  std::vector<std::string> expected = {other, "\\INFORMATION{}\\CONTENT{\\B{\\C(n)}}", kKvf};
  std::sort(texts.begin(), texts.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(texts, expected);
}

TEST_F(ShortcutFiles, TheTextOfAClipIsFramedByRunsOfExactlyTenHashes) {
  const std::string ten(10, '#'), five(5, '#');
  struct Case {
    const char* what;
    std::string stored;   // the name field
    std::string comment;  // in the picture
    std::string name, text;
  };
  const Case cases[] = {
      {"3.5 without a stored name takes the file's", "", Clip35Comment(kKvf), "file", kKvf},
      {"3.0 keeps its empty stored name", "", "KVCL30" + ten + "x" + five + "y" + ten + "z" + ten + "w" + ten, "",
       "x#####yw"},
      {"3.0 with a run longer than ten inside", "old", "KVCL30" + ten + "a" + std::string(12, '#') + "b" + ten, "old",
       "a############b"},
      {"3.5 whose text does not unpack: a macro without text", "bad", "KVCL35" + ten + "!!!!" + ten, "bad", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(clips);
    macros.RemoveAll();
    PutFileBytes(clips / "file", ClipFileBytes(0, c.stored, c.comment));
    ASSERT_TRUE(ReadMacroClips(macros, userData));
    ASSERT_EQ(macros.GetCount(), 1u);
    EXPECT_EQ(NameOf(macros, 0), c.name);
    EXPECT_EQ(std::string(macros.GetText(0)), c.text);
    EXPECT_TRUE(macros.m_keys.Element(0)->SameKey(HOTKEY{cmdKey | optionKey, 0x28, 0}));
  }
  EXPECT_EQ(ClipVersion("x" + ten + std::string("\0KVCL35", 7) + ten), 0) << "the first run belongs to no tag";
  EXPECT_EQ(ClipVersion("x" + ten + "KVCL30" + ten), 30) << "a tag before the next zero byte";
  EXPECT_EQ(ClipVersion(std::string(1000000, '#')), 0);
}

TEST_F(ShortcutFiles, HostileClipsGiveNoMacroAndNeverStopTheOthers) {
  const std::string comment = Clip35Comment(kKvf);
  PutFileBytes(clips / "good", ClipFileBytes(0, "good", comment));
  PutFileBytes(clips / "truncated", ClipFileBytes(1, "cut", comment).substr(0, 300));
  std::string untagged = ClipFileBytes(2, "untagged", "no tag here");
  PutFileBytes(clips / "untagged", untagged);
  PutFileBytes(clips / "hashes", std::string(512, '\0') + std::string(1000000, '#'));
  PutFileBytes(clips / "hashes after a tag", ClipFileBytes(3, "tag", "KVCL35" + std::string(1000000, '#')));
  PutFileBytes(clips / "plain without information.kvf", "\\CONTENT{x}");
  fs::create_directories(clips / "a folder.kvf");
  ASSERT_TRUE(ReadMacroClips(macros, userData));
  // The tagged clip whose text never starts keeps its picture, without text.
  EXPECT_EQ(Names(), (std::vector<std::string>{"good", "tag"}));
  EXPECT_STREQ(macros.GetText(0), kKvf);
  EXPECT_STREQ(macros.GetText(1), "");
  EXPECT_TRUE(macros.InStep());
}

// A clip file that gives no macro stays the user's: kept aside whole under a
// name that says so, passed over at the next start, never removed by a write.
TEST_F(ShortcutFiles, ClipsThatCannotBeReadAreKeptAsideAndNeverRemoved) {
  const std::string comment = Clip35Comment(kKvf);
  const std::string cut = ClipFileBytes(1, "cut", comment).substr(0, 300);
  PutFileBytes(clips / "good", ClipFileBytes(0, "good", comment));
  PutFileBytes(clips / "over the cap", ClipFileBytes(2, "big", comment));
  fs::resize_file(clips / "over the cap", kMaxClipFileBytes + 1);
  PutFileBytes(clips / "cut short", cut);
  SetFileTypeAndCreator(clips / "cut short", FourCC("PICT"), FourCC("BWKV"));
  const bool typed = GetFileTypeAndCreator(clips / "cut short", nullptr, nullptr);
  PutFileBytes(clips / "garbage picture", ClipFileBytes(3, "junk", "no tag here"));
  PutFileBytes(clips / "nuls", std::string(1 << 20, '\0'));
  PutFileBytes(clips / "notes.txt", "not a clip: left as it is");
  std::vector<std::string> unreadable = {"garbage picture", "nuls", "over the cap"};
  if (typed) unreadable.insert(unreadable.begin(), "cut short");
  std::map<std::string, std::string> bytes;
  for (const std::string& name : unreadable) bytes[name] = FileBytes(clips / name);

  std::vector<fs::path> aside;
  ASSERT_TRUE(ReadMacroClips(macros, userData, &aside));
  EXPECT_EQ(Names(), std::vector<std::string>{"good"});
  std::vector<std::string> asideNames;
  for (const fs::path& file : aside) asideNames.push_back(file.filename().string());
  std::sort(asideNames.begin(), asideNames.end());
  std::vector<std::string> expected;
  for (const std::string& name : unreadable) expected.push_back(name + ".unreadable");
  EXPECT_EQ(asideNames, expected);
  PutFileBytes(clips / "added later", ClipFileBytes(4, "later", comment));  // the user's, never read

  // Quit and start again: every file is still there, nothing is set aside twice.
  ASSERT_TRUE(macros.Delete(0));
  ASSERT_TRUE(WriteMacroClips(macros, userData));
  EXPECT_FALSE(fs::exists(clips / "good")) << "read, and its macro deleted";
  EXPECT_TRUE(fs::exists(clips / "added later"));
  EXPECT_EQ(FileBytes(clips / "notes.txt"), "not a clip: left as it is");
  for (const std::string& name : unreadable) EXPECT_EQ(FileBytes(clips / (name + ".unreadable")), bytes[name]) << name;
  MacroHotKey next;
  aside.clear();
  ASSERT_TRUE(ReadMacroClips(next, userData, &aside));
  EXPECT_TRUE(aside.empty());
  EXPECT_EQ(next.GetCount(), 1u) << "the clip added later";
}

// File names stay as they are: a macro renamed, moved or kept goes back into
// the file it was read from, so that a crash between the writes and the
// removals leaves every macro in one file; a new macro takes a new file.
TEST_F(ShortcutFiles, EachMacroGoesBackIntoTheFileItCameFrom) {
  const char* texts[] = {"\\INFORMATION{}\\CONTENT{\\B{\\C(a)}}", "\\INFORMATION{}\\CONTENT{\\B{\\C(b)}}",
                         "\\INFORMATION{}\\CONTENT{\\B{\\C(g)}}"};
  const char* names[] = {"Alpha", "Beta", "Gamma"};
  for (UInt16 i = 0; i < 3; ++i)
    PutFileBytes(clips / ("m" + std::to_string(i)), ClipFileBytes(i, names[i], Clip35Comment(texts[i])));
  ASSERT_TRUE(ReadMacroClips(macros, userData));
  ASSERT_EQ(Names(), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
  const PascalText delta("Delta");
  std::copy(delta.text, delta.text + 256, macros.m_names.Element(1)->text);
  ASSERT_TRUE(macros.Swap(1, 2));
  ASSERT_TRUE(macros.Delete(0));
  AddMacro("Beta", kKvf);  // a new macro may take an old name
  ASSERT_TRUE(WriteMacroClips(macros, userData));

  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(clips)) files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"Beta", "m1", "m2"}));
  EXPECT_EQ(std::string(FileBytes(clips / "m1").c_str() + 258), "Delta");
  EXPECT_EQ(UInt8(FileBytes(clips / "m1")[256]), 1);
  EXPECT_EQ(UInt8(FileBytes(clips / "m2")[256]), 0);
  MacroHotKey read;
  ASSERT_TRUE(ReadMacroClips(read, userData));
  ASSERT_EQ(read.GetCount(), 3u);
  for (UInt32 i = 0; i < 3; ++i) EXPECT_STREQ(read.GetText(i), macros.GetText(i));
  EXPECT_EQ(NameOf(read, 1), "Delta");

  // Written twice in a row (a signal's save, then Quit's), the same files.
  ASSERT_TRUE(WriteMacroClips(macros, userData));
  ASSERT_TRUE(WriteMacroClips(macros, userData));
  size_t count = 0;
  for (const auto& entry : fs::directory_iterator(clips)) count += entry.is_regular_file();
  EXPECT_EQ(count, 3u);
}

// What a link points to is never written: the macro read through a link is
// stored in a file of its own and the link alone removed; a new macro whose
// name a link (even one to nothing) has takes another name.
TEST_F(ShortcutFiles, AClipThatIsALinkIsNeverWrittenThrough) {
  const fs::path outside = userData / "outside";
  PutFileBytes(outside, ClipFileBytes(0, "linked", Clip35Comment(kKvf)));
  const std::string outsideBytes = FileBytes(outside);
  fs::create_directories(clips);
  fs::create_symlink(outside, clips / "linked");
  fs::create_symlink(userData / "nothing yet", clips / "Sum");
  ASSERT_TRUE(ReadMacroClips(macros, userData));
  ASSERT_EQ(Names(), std::vector<std::string>{"linked"});
  *macros.m_keys.Element(0) = HOTKEY{cmdKey, 3, 'F'};  // a change to store
  AddMacro("Sum", "\\INFORMATION{}\\CONTENT{\\B{\\C(s)}}");
  ASSERT_TRUE(WriteMacroClips(macros, userData));

  EXPECT_EQ(FileBytes(outside), outsideBytes);
  EXPECT_FALSE(fs::exists(userData / "nothing yet"));
  EXPECT_FALSE(fs::is_symlink(clips / "linked") && fs::read_symlink(clips / "linked") == outside);
  EXPECT_TRUE(fs::is_symlink(clips / "Sum")) << "not ours: left as it is";
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(clips / "Sum 2")));
  MacroHotKey read;
  ASSERT_TRUE(ReadMacroClips(read, userData));
  ASSERT_EQ(read.GetCount(), 2u) << "each macro once";
  EXPECT_TRUE(read.m_keys.Element(0)->SameKey(HOTKEY{cmdKey, 3, 'F'}));
}

// A clip file the user changed after it was read is no longer the
// program's: a write neither removes it nor writes over it.
TEST_F(ShortcutFiles, AClipChangedSinceItWasReadIsLeftToItsUser) {
  PutFileBytes(clips / "a", ClipFileBytes(0, "a", Clip35Comment(kKvf)));
  PutFileBytes(clips / "b", ClipFileBytes(1, "b", Clip35Comment(kKvf)));
  ASSERT_TRUE(ReadMacroClips(macros, userData));
  ASSERT_EQ(macros.GetCount(), 2u);
  const std::string mine = ClipFileBytes(0, "mine", Clip35Comment("\\INFORMATION{}\\CONTENT{\\B{\\C(m)}}"));
  PutFileBytes(clips / "a.new", mine);
  fs::rename(clips / "a.new", clips / "a");  // replaced, as an editor saves
  PutFileBytes(clips / "b", mine + " ");       // written in place
  ASSERT_TRUE(macros.Delete(0));
  ASSERT_TRUE(WriteMacroClips(macros, userData));
  EXPECT_EQ(FileBytes(clips / "a"), mine);
  EXPECT_EQ(FileBytes(clips / "b"), mine + " ");
  EXPECT_TRUE(fs::exists(clips / "b 2")) << "macro b in a file of its own";
}

TEST_F(ShortcutFiles, EveryClipOfAFullFolderLoads) {
  const std::string comment = Clip35Comment(kKvf);
  for (int i = 0; i < 300; ++i) PutFileBytes(clips / ("m" + std::to_string(i)), ClipFileBytes(UInt16(i), "", comment));
  ASSERT_TRUE(ReadMacroClips(macros, userData));
  ASSERT_EQ(macros.GetCount(), 300u);
  EXPECT_EQ(NameOf(macros, 0), "m0");
  EXPECT_EQ(NameOf(macros, 299), "m299");
}

TEST_F(ShortcutFiles, ANameNeverTakesAClipOutOfItsFolder) {
  struct Case {
    std::string name, file;
  };
  const Case cases[] = {{"../../x", "_._.._x"}, {"..", "_."}, {".hidden", "_hidden"}, {"a/b", "a_b"},
                        {std::string("tab\there", 8), "tab_here"}, {"", "Macro"}, {"same", "same"},
                        {"same", "same 2"}};
  for (const Case& c : cases) AddMacro(c.name, kKvf);
  PutFileBytes(clips / "notes.kvf", "a file of the user's");
  AddMacro("notes.kvf", kKvf);
  ASSERT_TRUE(WriteMacroClips(macros, userData));
  for (const Case& c : cases) EXPECT_TRUE(fs::is_regular_file(clips / c.file)) << c.file;
  EXPECT_TRUE(fs::is_regular_file(clips / "notes.kvf 2"));
  EXPECT_EQ(FileBytes(clips / "notes.kvf"), "a file of the user's");
  size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(userData)) files += entry.is_regular_file();
  EXPECT_EQ(files, std::size(cases) + 2) << "nothing written anywhere else";
  MacroHotKey read;
  ASSERT_TRUE(ReadMacroClips(read, userData));
  EXPECT_EQ(NameOf(read, 0), "../../x") << "the name itself is kept";
}

// Writes fail while it lives: the folder made read-only (which binds no
// one who may write anywhere) or files limited to a size no new file fits.
class WritesFail {
 public:
  WritesFail(const std::vector<fs::path>& folders, bool readOnly) {
    getrlimit(RLIMIT_FSIZE, &m_saved);
    if (readOnly) {
      std::error_code ignored;
      for (const fs::path& folder : folders)
        fs::permissions(folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove, ignored);
      m_bites = access(folders.front().c_str(), W_OK) != 0;
    } else {
      rlimit small = m_saved;
      small.rlim_cur = 100;
      m_bites = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
  }
  ~WritesFail() { setrlimit(RLIMIT_FSIZE, &m_saved); }
  bool Bites() const { return m_bites; }

 private:
  rlimit m_saved{};
  bool m_bites = false;
};

TEST_F(ShortcutFiles, AWriteThatFailsSaysSoAndKeepsEveryOldFile) {
  for (const bool readOnly : {true, false}) {
    SCOPED_TRACE(readOnly ? "a read-only folder" : "a full disk");
    TearDown();
    SetUp();
    items.RemoveAll();
    macros.RemoveAll();
    AddMacro("one", kKvf);
    AddMacro("two", kKvf);
    ASSERT_TRUE(items.Append(HOTKEY{cmdKey, 1, 'S'}, BlockOf("p"), {1, 1}));
    ASSERT_TRUE(WriteMacroClips(macros, userData));
    ASSERT_TRUE(WriteShortcutFile(items, userData, kUserItemListID));
    const std::string one = FileBytes(clips / "one"), two = FileBytes(clips / "two");
    const std::string shortcuts = FileBytes(userData / kShortcutFileName);
    ASSERT_TRUE(macros.Delete(0));
    AddMacro("three", kKvf);
    ASSERT_TRUE(items.Append(HOTKEY{cmdKey, 2, 'D'}, BlockOf("q"), {1, 2}));
    {
      const WritesFail failing({clips, userData}, readOnly);
      if (!failing.Bites()) continue;  // root writes into read-only folders
      EXPECT_FALSE(WriteMacroClips(macros, userData));
      EXPECT_FALSE(WriteShortcutFile(items, userData, kUserItemListID));
    }
    EXPECT_EQ(FileBytes(clips / "one"), one);
    EXPECT_EQ(FileBytes(clips / "two"), two);
    EXPECT_FALSE(fs::exists(clips / "three"));
    EXPECT_EQ(FileBytes(userData / kShortcutFileName), shortcuts);
  }
}

TEST_F(ShortcutFiles, ADeletedPlainClipGoesToTheTrash) {
  setenv("XDG_DATA_HOME", (userData.parent_path() / "home-data").c_str(), 1);
  PutFileBytes(clips / "old.kvc", kKvf);
  ASSERT_TRUE(ReadMacroClips(macros, userData));
  ASSERT_EQ(macros.GetCount(), 1u);
  AddMacro("pictured", kKvf);
  EXPECT_EQ(TrashPlainClipFile(macros, 1, userData), fnfErr) << "a clip with a picture is written, not trashed";
  EXPECT_EQ(TrashPlainClipFile(macros, 0, userData), noErr);
  EXPECT_FALSE(fs::exists(clips / "old.kvc"));
  EXPECT_TRUE(fs::exists(TrashFolder() / "files/old.kvc"));
  unsetenv("XDG_DATA_HOME");
}

}  // namespace
