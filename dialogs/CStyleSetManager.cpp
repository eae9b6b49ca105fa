/*
 * Keeps the list of style-set files found in a folder of the user's data, shows it as a menu and
 * puts sets on documents. updateStyleSetList reads the folder, rebuilds the menu and then notifies
 * listeners. The menu follows the order of mStyleSets, so set i stands at item i + kFirstSetItem,
 * and the marking code depends on that. Settings are read from a file when first needed and kept
 * in mReadSets under its path, together with a file stamp that tells when to read again. Changes
 * to a document go through ChangeWholeEquation, which runs them as a command and has the whole
 * equation redrawn.
 */
#include "dialogs/CStyleSetManager.h"

#include "dialogs/StyleSetNames.h"
#include <algorithm>
#include <cstring>
#include <string>
#include <system_error>

#include "editor/core/CEqEdit.h"
#include "foundation/alerts.h"
#include "model/StyleSetSettings.h"
#include "model/kvf/KvfReader.h"
#include "platform/base/LException.h"
#include "platform/folders/Folders.h"
#include "platform/framework/controls/LPopupMenus.h"
#include "platform/framework/core/LWindow.h"
#include "platform/framework/core/UDesktop.h"
#include "platform/text/TextEncoding.h"
#include "platform/text/TextFolding.h"
#include "preferences/CEqPref.h"
#include "toolwindows/CNotificationCenter.h"
#include "toolwindows/StyleSetServices.h"
#include "view/CEqView.h"

namespace fs = std::filesystem;

namespace {

constexpr const char kFolderName[] = "StyleSets";

// The front regular window's equation view; null without a window. A
// window without one throws 'nilP' when the caller needs it.
enum class ViewNeeded { kOptional, kRequired };
CEqView* FrontEqView(ViewNeeded needed) {
  LWindow* front = UDesktop::FetchTopRegular();
  if (front == nullptr) return nullptr;
  auto* view = dynamic_cast<CEqView*>(front->FindPaneByID(CEqView::class_ID));
  if (view == nullptr && needed == ViewNeeded::kRequired) LException::Throw(kNilPointerError);
  return view;
}

// By name as a person reads it (case and marks aside), then byte for byte.
bool ListedBefore(const FSSpec& a, const FSSpec& b) {
  const std::string x = FSpFileName(a), y = FSpFileName(b);
  // "alpha" and "Alpha" fold to the same text, so their bytes decide and "Alpha" comes first.
  // Without this tie-break their order could depend on how the folder was walked.
  const std::string foldedX = UpperStringUtf8(x, false), foldedY = UpperStringUtf8(y, false);
  return foldedX != foldedY ? foldedX < foldedY : x < y;
}

bool IsRegularFile(const fs::directory_entry& entry) {
  std::error_code ec;
  // An entry that cannot be examined counts as not regular and is passed over; its error stays in
  // the local ec and does not fail the listing.
  return entry.is_regular_file(ec);  // follows links
}

}  // namespace

// ItemText uses mMenu without a null check, so a menu has to exist from the start, even before the
// folder is read.
CStyleSetManager::CStyleSetManager() { RebuildMenu(); }
CStyleSetManager::~CStyleSetManager() = default;

bool CStyleSetManager::Initialize() {
  if (updateStyleSetList()) return true;
  NoteAlertToUser(kMessageStrings, kUnreadableFolderMessage);
  return false;
}

bool CStyleSetManager::updateStyleSetList() {
  if (!loadStyleSetList()) return false;
  RebuildMenu();
  // Posted last, so that listeners find the new list and menu in place. If the folder cannot be
  // read, the old list and menu stay and nothing is posted.
  CNotificationCenter::getDefaultCenter()->postNotification(kStyleSetListChanged);
  return true;
}

bool CStyleSetManager::getStyleSetFolder(fs::path* folder) {
  // An empty path joined with the folder name would be relative and point into the current
  // directory.
  if (g_kvUserDataPath.empty()) return false;
  const fs::path path = g_kvUserDataPath / kFolderName;
  std::error_code ec;
  // Only the last level is created, so the user data folder must already exist. The caller's path
  // is written only on success.
  if (!fs::is_directory(path, ec) && !fs::create_directory(path, ec)) return false;
  *folder = path;
  return true;
}

bool CStyleSetManager::isStyleSetFile(const fs::path& file) {
  OSType type = 0;
  // The creator is not asked for, and a file with another type or none can still qualify by its
  // ending.
  if (GetFileTypeAndCreator(file, &type, nullptr) && type == kFileType) return true;
  return HasStyleSetEnding(file.filename().string());
}

bool CStyleSetManager::loadStyleSetList() {
  if (!getStyleSetList(&mStyleSets)) return false;
  // What was read of sets no longer listed is forgotten.
  std::erase_if(mReadSets, [&](const auto& known) {
    // Paths are compared exactly, so a renamed set loses its entry and is read afresh under its
    // new path.
    return std::none_of(mStyleSets.begin(), mStyleSets.end(),
                        [&](const FSSpec& set) { return set.path == known.first; });
  });
  return true;
}

bool CStyleSetManager::getStyleSetList(std::vector<FSSpec>* sets) {
  fs::path folder;
  if (!getStyleSetFolder(&folder)) return false;
  std::error_code ec;
  fs::directory_iterator entries(folder, ec);
  if (ec) return false;
  // Gathered apart from the caller's list, which therefore stays untouched when the walk fails.
  std::vector<FSSpec> found;
  // Every entry is examined: a listing error ends the walk and fails it.
  for (; entries != fs::directory_iterator(); entries.increment(ec))
    if (IsRegularFile(*entries) && isStyleSetFile(entries->path())) found.push_back(FSSpec{entries->path()});
  if (ec) return false;
  std::sort(found.begin(), found.end(), ListedBefore);
  *sets = std::move(found);
  return true;
}

bool CStyleSetManager::loadSelectedStyleSet(const FSSpec& spec, std::string* text, std::string* why) {
  std::string bytes;
  const OSErr err = ReadWholeFile(spec.path, kMaxStyleSetBytes, &bytes, FileKinds::kRegularOnly);
  if (err == noErr && !bytes.empty()) {
    *text = std::move(bytes);
    return true;
  }
  if (why != nullptr) {
    // Fetched before the message is built. The cases below run in order: an empty file reads
    // without error, eofErr means the size limit was passed, and only then does the system's
    // reason count. The shift by 20 turns bytes into megabytes, as 4194304 into 4.
    const int error = LastFileErrno();
    *why = err == noErr       ? "the file is empty"
           : err == eofErr    ? "the file is larger than " + std::to_string(kMaxStyleSetBytes >> 20) + " MB"
           : error != 0       ? std::strerror(error)
                              : "it is not a file";
  }
  return false;
}

std::optional<StyleSetSettings> CStyleSetManager::loadStyleSetWithContent(CEqn& doc, const std::string& text,
                                                                          std::string* loss) {
  // The reader shows no alerts of its own; losses reach the caller through `loss`.
  CKvfReader reader(doc, KvfBudget(), KvfReadOptions{.caution_alerts = false});
  const bool read = !text.empty() && reader.eq_load_header_only(text.c_str());
  // Filled before the early return, so a failed reading and a partial one both report their first
  // loss.
  if (loss != nullptr) *loss = reader.first_loss();
  if (!read) return std::nullopt;
  return StyleSetSettings::OfLoadTables(reader.tables());
}

const std::optional<StyleSetSettings>& CStyleSetManager::SettingsOfSet(CEqn& doc, const FSSpec& set) {
  ReadSet& known = mReadSets[set.path];
  // Taken before the file is read: if the file changes meanwhile, the kept stamp no longer matches
  // and the next call reads it again.
  const std::optional<FileStamp> stamp = StampOf(set.path, StampLinks::kFollow);
  // A failed reading is kept too and not repeated until the stamp changes. A file without a stamp
  // is read on every call.
  if (known.stamp && known.stamp == stamp) return known.settings;
  ++mSetFileReads;
  std::string text;
  known.stamp = stamp;
  known.settings = loadSelectedStyleSet(set, &text) ? loadStyleSetWithContent(doc, text) : std::nullopt;
  return known.settings;
}

std::vector<std::optional<bool>> CStyleSetManager::SetsEqualTo(CEqn& doc) {
  const StyleSetSettings document = StyleSetSettings::OfDocument(doc);
  // Each entry starts without a value and stays so for a set that could not be read, which keeps
  // "unknown" apart from "different".
  std::vector<std::optional<bool>> equal(mStyleSets.size());
  for (size_t i = 0; i < mStyleSets.size(); ++i)
    if (const std::optional<StyleSetSettings>& set = SettingsOfSet(doc, mStyleSets[i]))
      equal[i] = IsSameStyleSet(*set, document);
  return equal;
}

SInt16 CStyleSetManager::checkMarkStyleSet(LStdPopupMenu* popup, SInt16 current) {
  CEqView* view = popup != nullptr ? FrontEqView(ViewNeeded::kOptional) : nullptr;
  CEqEdit* doc = view != nullptr ? view->GetEditor() : nullptr;
  if (doc == nullptr) return 0;
  const std::vector<std::optional<bool>> sets = SetsEqualTo(*doc);
  SInt16 lowestMarked = 0;
  bool currentMarked = false;
  // Walking down leaves the lowest equal item in lowestMarked. If sets 1 and 3 match, it holds set
  // 3's item first and set 1's at the end.
  for (size_t i = sets.size(); i-- > 0;) {
    const SInt16 item = SInt16(i + kFirstSetItem);
    if (!sets[i]) continue;
    const bool equal = *sets[i];
    // The pop-up may hold fewer items than the list, so the mark is set only where an item exists.
    // Items of unreadable sets were skipped above and keep their marks.
    if (item <= popup->CountItems()) popup->SetItemMark(item, equal ? kCheckMark : kNoMark);
    if (!equal) continue;
    lowestMarked = item;
    currentMarked = currentMarked || item == current;
  }
  // Several sets can equal the document; the item already current wins if it is one of them, so
  // the choice does not jump to a twin.
  const SInt16 shown = currentMarked ? current : lowestMarked;
  mCurrentName = shown != 0 ? ItemText(shown) : std::string();
  return shown;
}

void CStyleSetManager::setDefaultStyleSet() { PutOnFrontDocument(StyleSetSettings::Defaults(), kDefaultItem); }
void CStyleSetManager::setFactoryStyleSet() { PutOnFrontDocument(StyleSetSettings::Factory(), kFactoryItem); }

void CStyleSetManager::PutOnFrontDocument(const StyleSetSettings& source, SInt16 item) {
  CEqView* view = FrontEqView(ViewNeeded::kRequired);
  // Even a required view comes back null when there is no window; only a window without the view
  // throws.
  if (view == nullptr || view->GetEditor() == nullptr) return;
  mCurrentName = ItemText(item);
  PutStyleSet(*view, source);
}

void CStyleSetManager::PutStyleSet(CEqView& view, const StyleSetSettings& settings) {
  const StyleSetSettings document = StyleSetSettings::OfDocument(*view.GetEditor());
  // The arrows are compared separately, since a set may differ in them alone. When both match, no
  // undoable step is made. The view must have an equation, as GetEditor is not checked here.
  if (IsSameStyleSet(settings, document) && IsSameArrows(settings, document)) return;
  ChangeWholeEquation(view, [&](CEqEdit& edit) { return edit.EDefine_StyleSet(settings); });
}

void CStyleSetManager::ChangeWholeEquation(CEqView& view, const std::function<UInt8(CEqEdit&)>& change) {
  view.RunCommand([&](CEqEdit& edit) {
    const UInt8 done = change(edit);
    // Clearing the drawn flag from the root down, inside the command, makes every part draw again,
    // whatever `change` answered.
    edit.eq_set_all_flag(edit.m_root, EQFLAG_DRAWN, 0);
    return done;
  });
  view.Refresh();
}

void CStyleSetManager::RebuildMenu() {
  auto menu = std::make_unique<LMenu>(kStyleSetMenuID);
  while (menu->CountItems() >= kFirstSetItem) menu->RemoveItem(menu->CountItems());
  // By now the menu is cut back to the items before kFirstSetItem, so the sets land on their
  // expected numbers. The text is converted for display and is not to be used as a file name.
  for (const FSSpec& set : mStyleSets) menu->AppendItem(SMenuItem{.text = Utf8ToMacRomanShown(FSpFileName(set))});
  mMenu = std::move(menu);
}

std::string CStyleSetManager::ItemText(SInt16 item) const {
  // Items count from 1, so 0, used elsewhere for "no item", gives an empty text, as does a number
  // past the end.
  return item >= 1 && item <= mMenu->CountItems() ? mMenu->GetItem(item).text : std::string();
}
