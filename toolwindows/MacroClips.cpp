#include "toolwindows/MacroClips.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "exchange/CFileInspector.h"
#include "exchange/EmbeddedEquations.h"
#include "foundation/ByteOrder.h"
#include "foundation/memory.h"
#include "platform/folders/Files.h"
#include "platform/folders/Folders.h"
#include "platform/text/TextEncoding.h"

namespace fs = std::filesystem;

namespace {

constexpr OSType kClipType = FourCC("PICT");

// The clip file's fields.
constexpr size_t kPlaceAt = 256, kNameAt = 258, kNameField = 32, kHotKeyAt = 290, kPictureAt = 512;
constexpr size_t kLongestName = kNameField - 1;
// File names are kept well inside the file system's 255 bytes, with room
// for the suffix that makes them unique.
constexpr size_t kLongestFileName = 200;
constexpr std::string_view kInformationTag = "\\INFORMATION";
constexpr std::string_view kClip30Tag = "KVCL30##########", kClip35Tag = "KVCL35##########";
constexpr size_t kTagRun = 10, kTagSize = 16;

// ---- Bytes ----

UInt32 LittleEndian(std::string_view bytes, size_t at, size_t width) {
  UInt32 v = 0;
  for (size_t i = width; i-- > 0;) v = v << 8 | UInt8(bytes[at + i]);
  return v;
}

void PutLittleEndian(std::string& bytes, size_t at, UInt32 v, size_t width) {
  for (size_t i = 0; i < width; ++i) bytes[at + i] = char(v >> (8 * i));
}

std::string_view NameField(std::string_view bytes) {
  const std::string_view field = bytes.substr(kNameAt, kNameField);
  return field.substr(0, field.find('\0'));
}

HOTKEY HotKeyField(std::string_view bytes) {
  HOTKEY key;
  key.modifiers = LittleEndian(bytes, kHotKeyAt, 4) & HOTKEY::kModifierMask;
  key.key = UInt8(bytes[kHotKeyAt + 4]);
  key.character = UInt8(bytes[kHotKeyAt + 5]);
  return key;
}

std::string ClipBytes(const MacroHotKey& macros, UInt32 index, Handle picture) {
  std::string bytes(kPictureAt, '\0');
  PutLittleEndian(bytes, kPlaceAt, index, 2);
  const unsigned char* name = macros.m_names.Element(index)->text;
  std::memcpy(bytes.data() + kNameAt, name + 1, std::min<size_t>(name[0], kLongestName));
  const HOTKEY key = *macros.m_keys.Element(index);
  PutLittleEndian(bytes, kHotKeyAt, key.modifiers, 4);
  bytes[kHotKeyAt + 4] = char(key.key);
  bytes[kHotKeyAt + 5] = char(key.character);
  bytes.append(*picture, size_t(get_handle_size(picture)));
  return bytes;
}

Handle BlockOf(std::string_view bytes) {
  Handle h = new_handle(SInt32(bytes.size()));
  if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

// A text block for the list: the text and its NUL.
Handle TextBlockOf(std::string_view text) {
  Handle h = new_handle(SInt32(text.size() + 1));
  std::memcpy(*h, text.data(), text.size());
  (*h)[text.size()] = '\0';
  return h;
}

// ---- Names ----

// A length-prefixed name of at most 255 Mac OS Roman bytes.
struct PascalName {
  Str255 text{};
  explicit PascalName(std::string_view macRoman) {
    text[0] = UInt8(std::min<size_t>(macRoman.size(), 255));
    std::memcpy(text + 1, macRoman.data(), text[0]);
  }
};

// A file's name as a macro's name: Mac OS Roman; a name with characters it
// lacks keeps its plain ASCII and shows '?' for each other byte.
std::string MacRomanName(const fs::path& file) {
  const std::string utf8 = file.filename().string();
  std::string name;
  if (Utf8ToMacRoman(utf8, &name)) return name;
  name = utf8;
  std::replace_if(name.begin(), name.end(), [](char c) { return UInt8(c) >= 0x80; }, '?');
  return name;
}

std::string Utf8Name(ConstStr255Param name) {
  return MacRomanToUtf8(std::string_view(reinterpret_cast<const char*>(name + 1), name[0]));
}

// The macro's name as the name of a file in the clip folder; empty for a
// name no file of the folder can have.
std::string PlainFileName(ConstStr255Param name) {
  const std::string utf8 = Utf8Name(name);
  if (utf8.empty() || utf8 == "." || utf8 == ".." || utf8.find('/') != std::string::npos) return {};
  return utf8;
}

bool ControlCharacter(unsigned char c) { return c < 0x20 || c == 0x7F; }

// Cuts a UTF-8 text to at most n bytes, never inside a character.
std::string CutUtf8(std::string text, size_t n) {
  if (text.size() <= n) return text;
  while (n > 0 && (UInt8(text[n]) & 0xC0) == 0x80) --n;
  text.resize(n);
  return text;
}

std::string UniqueName(const std::string& name, const std::set<std::string>& taken) {
  if (!taken.count(name)) return name;
  for (int n = 2;; ++n)
    if (std::string numbered = name + " " + std::to_string(n); !taken.count(numbered)) return numbered;
}

// ---- The folder ----

// The first bytes of a file, at most n; fewer for a shorter file or none.
std::string FileHead(const fs::path& file, size_t n) {
  std::string head(n, '\0');
  std::ifstream in(file, std::ios::binary);
  in.read(head.data(), std::streamsize(n));
  head.resize(size_t(std::max<std::streamsize>(in.gcount(), 0)));
  return head;
}

// A clip file written by this program or its forebears: its type says so, or,
// where the file system keeps no type, it begins as a PICT file does.
bool IsPictureClip(const fs::path& file, std::string_view head) {
  OSType type = 0, creator = 0;
  if (GetFileTypeAndCreator(file, &type, &creator)) return type == kClipType;
  return head.size() >= kPictureAt &&
         std::all_of(head.begin(), head.begin() + kPlaceAt, [](char c) { return c == '\0'; });
}

// The regular files of the folder (links to them too) by name. The temporary
// files of a write that never finished (names beginning with '.') and the
// files kept aside are no entries.
std::vector<fs::path> FolderEntries(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.empty() && name[0] != '.' && !IsKeptAsideName(name) && it->is_regular_file(ec))
      files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Every name the folder holds, whatever it names.
std::set<std::string> NamesIn(const fs::path& folder) {
  std::set<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    names.insert(it->path().filename().string());
  return names;
}

struct ClipEntry {
  fs::path file;
  SInt64 place;
  bool plain;
};

// The clips of the folder in the order they are read: by stored place, files
// of one place in listing order; a plain KVF clip takes the place n - 1.
std::vector<ClipEntry> ClipsInOrder(const std::vector<fs::path>& files) {
  std::vector<ClipEntry> clips;
  const SInt64 plainPlace = SInt64(files.size()) - 1;
  for (const fs::path& file : files) {
    if (const std::string head = FileHead(file, kPictureAt); IsPictureClip(file, head)) {
      clips.push_back({file, head.size() >= kNameAt ? SInt64(LittleEndian(head, kPlaceAt, 2)) : 0, false});
    } else if (CFileInspector::isKVClip(FSSpec{file})) {
      clips.push_back({file, plainPlace, true});
    }
  }
  std::stable_sort(clips.begin(), clips.end(), [](const ClipEntry& a, const ClipEntry& b) { return a.place < b.place; });
  return clips;
}

// ---- The clip files this process read or wrote ----

// What tells the macro a clip file holds: its picture's bytes (a plain clip:
// its text), as a hash.
using Fingerprint = size_t;
Fingerprint FingerprintOf(std::string_view bytes) { return std::hash<std::string_view>()(bytes); }
Fingerprint FingerprintOf(Handle block) {
  return FingerprintOf(std::string_view(*block, size_t(get_handle_size(block))));
}

// A clip file this process read a macro from or wrote one into, as it left
// it: the only kind it may write over or remove.
struct OwnedClip {
  std::string name;
  FileStamp stamp;  // of the name itself, a link not followed
  Fingerprint fingerprint;
  bool plain;
  bool link;

  bool Unchanged(const fs::path& folder) const { return StampOf(folder / name, StampLinks::kLink) == stamp; }
};

// By folder: every user data folder the process reads or writes has its own.
std::vector<OwnedClip>& OwnedClips(const fs::path& folder) {
  static std::map<fs::path, std::vector<OwnedClip>> owned;
  return owned[folder];
}

std::optional<OwnedClip> Owned(const fs::path& file, std::string_view identifying, bool plain) {
  const std::optional<FileStamp> stamp = StampOf(file, StampLinks::kLink);
  if (!stamp) return std::nullopt;
  std::error_code ec;
  return OwnedClip{file.filename().string(), *stamp, FingerprintOf(identifying), plain, fs::is_symlink(file, ec)};
}

// ---- Reading one clip ----

bool AppendMacro(MacroHotKey& macros, const HOTKEY& key, Handle text, Handle picture, std::string_view name) {
  const PascalName pascal(name);
  if (macros.Append(&key, text, picture, pascal.text)) return true;
  dispose_handle(text);
  dispose_handle(picture);
  return false;
}

// A 3.5 clip: the packed text of the first stretch; a text that does not
// unpack leaves the macro without one (its picture still shows it).
bool ReadClip35(MacroHotKey& macros, std::string_view bytes, const fs::path& file) {
  if (bytes.size() < kPictureAt) return false;
  const std::string_view picture = bytes.substr(kPictureAt);
  std::string kvf;
  Handle text = CLoadKVEPS::ReadClip35ToHandle(picture, kvf) ? TextBlockOf(kvf) : nullptr;
  const std::string_view stored = NameField(bytes);
  const std::string name = stored.empty() ? MacRomanName(file) : std::string(stored);
  return AppendMacro(macros, HotKeyField(bytes), text, BlockOf(picture), name);
}

// A 3.0 clip: every stretch, unpacked; the stored name even when empty.
bool ReadClip30(MacroHotKey& macros, std::string_view bytes) {
  if (bytes.size() < kPictureAt) return false;
  const std::string_view picture = bytes.substr(kPictureAt);
  std::string kvf;
  CLoadKVEPS::ReadClip30ToHandle(picture, kvf);
  return AppendMacro(macros, HotKeyField(bytes), TextBlockOf(kvf), BlockOf(picture), NameField(bytes));
}

bool ReadPlainClip(MacroHotKey& macros, std::string_view bytes, const fs::path& file) {
  if (bytes.find(kInformationTag) == std::string_view::npos) return false;
  return AppendMacro(macros, HOTKEY{}, TextBlockOf(bytes), nullptr, MacRomanName(file));
}

// Appends the clip's macro; the clip as owned, or none when it gave no macro.
std::optional<OwnedClip> ReadClip(MacroHotKey& macros, const ClipEntry& clip) {
  std::string bytes;
  if (ReadWholeFile(clip.file, kMaxClipFileBytes, &bytes) != noErr) return std::nullopt;
  // A clip's tag is in its picture, where it is read from: a name of '#'
  // in the header never hides it.
  const int version = ClipVersion(std::string_view(bytes).substr(std::min(bytes.size(), kPictureAt)));
  try {
    const bool read = version == 35   ? ReadClip35(macros, bytes, clip.file)
                      : version == 30 ? ReadClip30(macros, bytes)
                                      : ReadPlainClip(macros, bytes, clip.file);
    if (!read) return std::nullopt;
  } catch (const MemoryFullError&) {
    return std::nullopt;
  }
  // A clip read with a picture is known by it, a plain one by its text.
  const bool plain = version == 0;
  return Owned(clip.file, plain ? std::string_view(bytes) : std::string_view(bytes).substr(kPictureAt), plain);
}

// ---- Writing ----

Handle PictureOf(const MacroHotKey& macros, UInt32 index) {
  Handle picture = nullptr;
  return macros.m_pictures.Get(SInt32(index), &picture) ? picture : nullptr;
}

// Where each macro with a picture goes: the file it came from, else a new one.
struct ClipTarget {
  UInt32 macro;
  std::string name;
};

// The first owned clip of that kind and fingerprint not taken yet, still as
// it was left; null for none. A clip file to be written again is never a
// link: what it points to is not ours to write.
OwnedClip* Claim(std::vector<OwnedClip>& owned, std::vector<bool>& claimed, const fs::path& folder,
                 Fingerprint fingerprint, bool plain) {
  for (size_t i = 0; i < owned.size(); ++i) {
    OwnedClip& clip = owned[i];
    if (claimed[i] || clip.plain != plain || (clip.link && !plain) || clip.fingerprint != fingerprint ||
        !clip.Unchanged(folder))
      continue;
    claimed[i] = true;
    return &clip;
  }
  return nullptr;
}

bool HasPicture(const MacroHotKey& macros, UInt32 index) { return PictureOf(macros, index) != nullptr; }

}  // namespace

fs::path MacroClipFolder(const fs::path& userData) {
  return userData.empty() ? fs::path() : userData / kClipFolderPath;
}

int ClipVersion(std::string_view data) {
  size_t run = 0, at = 0;
  for (; at < data.size() && run < kTagRun; ++at) run = data[at] == '#' ? run + 1 : 0;
  if (run < kTagRun) return 0;
  // The tag that would end with this run, or the start of the data.
  const size_t runEnd = at;
  const size_t tagStart = runEnd >= kTagSize ? runEnd - kTagSize : 0;
  std::string_view stretch = data.substr(tagStart);
  stretch = stretch.substr(0, stretch.find('\0'));
  if (stretch.find(kClip30Tag) != std::string_view::npos) return 30;
  if (stretch.find(kClip35Tag) != std::string_view::npos) return 35;
  return 0;
}

std::string ClipFileName(ConstStr255Param name) {
  std::string text = Utf8Name(name);
  for (char& c : text)
    if (c == '/' || ControlCharacter(UInt8(c))) c = '_';
  if (text.empty()) return "Macro";
  if (text[0] == '.') text[0] = '_';
  text = CutUtf8(std::move(text), kLongestFileName);
  // A clip under such a name would be passed over as one kept aside.
  if (IsKeptAsideName(text)) text += '_';
  return text;
}

bool ReadMacroClips(MacroHotKey& macros, const fs::path& userData, std::vector<fs::path>* keptAside) {
  const fs::path folder = MacroClipFolder(userData);
  std::error_code ec;
  if (folder.empty() || (!fs::create_directories(folder, ec) && !fs::is_directory(folder, ec))) return false;
  std::vector<OwnedClip>& owned = OwnedClips(folder);
  owned.clear();
  for (const ClipEntry& clip : ClipsInOrder(FolderEntries(folder))) {
    if (const std::optional<OwnedClip> read = ReadClip(macros, clip)) {
      owned.push_back(*read);
      continue;
    }
    // A clip file that gives no macro would be lost at the next write of
    // a program that took it for one of its own.
    fs::path aside;
    if (!clip.plain && KeepFileAside(clip.file, &aside) == noErr && keptAside != nullptr) keptAside->push_back(aside);
  }
  return true;
}

bool WriteMacroClips(const MacroHotKey& macros, const fs::path& userData) {
  const fs::path folder = MacroClipFolder(userData);
  std::vector<OwnedClip>& owned = OwnedClips(folder);
  std::vector<bool> claimed(owned.size(), false);
  // Each macro back into the file it came from; the others into new files.
  // A plain clip whose macro now has a picture is claimed too: it goes.
  std::vector<ClipTarget> targets;
  std::vector<UInt32> unplaced;
  const UInt32 count = macros.InStep() ? macros.GetCount() : 0;
  for (UInt32 i = 0; i < count; ++i) {
    Handle picture = PictureOf(macros, i);
    if (picture == nullptr) continue;
    if (const OwnedClip* own = Claim(owned, claimed, folder, FingerprintOf(picture), false))
      targets.push_back({i, own->name});
    else
      unplaced.push_back(i);
  }
  for (UInt32 i : unplaced) Claim(owned, claimed, folder, FingerprintOf(macros.GetText(i)), true);
  // Holding no macro now: a clip whose macro is gone, a plain clip whose macro is stored as a clip.
  auto holdsNoMacro = [&](size_t j) { return owned[j].plain == claimed[j]; };
  bool anyToRemove = false;
  for (size_t j = 0; j < owned.size(); ++j) anyToRemove = anyToRemove || holdsNoMacro(j);
  if (targets.empty() && unplaced.empty() && !anyToRemove) return true;
  std::error_code ec;
  if (folder.empty() || (!fs::create_directories(folder, ec) && !fs::is_directory(folder, ec))) return false;

  std::set<std::string> taken = NamesIn(folder);
  for (UInt32 i : unplaced) {
    const std::string name = UniqueName(ClipFileName(macros.m_names.Element(i)->text), taken);
    taken.insert(name);
    targets.push_back({i, name});
  }
  std::vector<OwnedClip> now;
  std::set<std::string> rewritten;
  bool allWritten = true;
  for (const ClipTarget& target : targets) {
    const fs::path file = folder / target.name;
    Handle picture = PictureOf(macros, target.macro);
    const std::string bytes = ClipBytes(macros, target.macro, picture);
    if (WriteFileAtomically(file, FileBytesMaker::Whole(bytes), nullptr, FileTypeAndCreator{kClipType, kCreatorCode}) !=
        noErr) {
      allWritten = false;
      continue;
    }
    rewritten.insert(target.name);
    if (const std::optional<OwnedClip> own = Owned(file, std::string_view(bytes).substr(kPictureAt), false))
      now.push_back(*own);
  }
  // The files that hold no macro go only once every macro is safely stored;
  // one changed since it was left is the user's, and no longer ours.
  for (size_t j = 0; j < owned.size(); ++j) {
    const OwnedClip& old = owned[j];
    if (rewritten.count(old.name) || !old.Unchanged(folder)) continue;
    if (allWritten && holdsNoMacro(j) && DeleteFile(folder / old.name) == noErr) continue;
    now.push_back(old);
  }
  owned = std::move(now);
  return allWritten;
}

OSErr TrashPlainClipFile(const MacroHotKey& macros, UInt32 index, const fs::path& userData) {
  if (index >= macros.GetCount() || HasPicture(macros, index)) return fnfErr;
  const std::string name = PlainFileName(macros.m_names.Element(index)->text);
  if (name.empty() || userData.empty()) return fnfErr;
  const fs::path file = MacroClipFolder(userData) / name;
  std::error_code ec;
  if (!fs::is_regular_file(file, ec) || !CFileInspector::isKVClip(FSSpec{file})) return fnfErr;
  return MoveToTrash(file);
}
