// The style sets: named files in the user data folder's "StyleSets" folder,
// each holding a document's typographic settings as the KVF information and
// setting sections (no equation). The manager keeps the list of them behind
// the main toolbar's style-set pop-up and its check marks, and puts the
// user's defaults or the factory settings on the front document (commands
// 10113 and 10114). One manager, owned by the application.
//
// A file of the folder is a style set when its type is 'syle', or when its
// name, upper-cased without diacritical marks, ends in ".KVS". Only regular
// files (links followed) are listed, every one of them, sorted by name; a
// file is read whole up to kMaxStyleSetBytes and never waited on. The list
// is read again by updateStyleSetList only: it does not follow changes made
// to the folder meanwhile. The check marks read each set once, and again
// only when its file has changed; they never say a word (a set that cannot
// be read is told where the user applies it).
//
// The front document is the equation of the 'EQVW' view of the front
// regular window.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/StyleSetSettings.h"
#include "platform/folders/Files.h"
#include "platform/folders/Folders.h"
#include "platform/framework/core/LMenuBar.h"

class CEqEdit;
class CEqn;
class CEqView;
class LStdPopupMenu;

class CStyleSetManager {
 public:
  static constexpr ResIDT kStyleSetMenuID = 303;
  // Style set i of the list is item i + kFirstSetItem of the menu.
  static constexpr SInt16 kFirstSetItem = 6;
  static constexpr SInt16 kDefaultItem = 2, kFactoryItem = 3;
  static constexpr OSType kFileType = FourCC("syle");
  static constexpr OSType kFileCreator = FourCC("BWKV");
  // A style set is a few kilobytes of settings; a bigger file is none.
  static constexpr size_t kMaxStyleSetBytes = size_t(1) << 20;
  // The start-up alert: string 79 of the messages.
  static constexpr SInt16 kUnreadableFolderMessage = 79;

  CStyleSetManager();
  ~CStyleSetManager();
  CStyleSetManager(const CStyleSetManager&) = delete;
  CStyleSetManager& operator=(const CStyleSetManager&) = delete;

  // At start-up: updateStyleSetList, or the note alert when the folder
  // cannot be listed (false).
  bool Initialize();
  // Reads the list from the folder; false (the old list kept) when the
  // folder cannot be found, made or listed.
  bool loadStyleSetList();
  // loadStyleSetList, then the menu rebuilt and the toolbar told.
  bool updateStyleSetList();

  // The folder, made when missing; false when there is no user data folder
  // or it cannot be made.
  static bool getStyleSetFolder(std::filesystem::path* folder);
  // The file test above (type or name; not whether it is a regular file).
  static bool isStyleSetFile(const std::filesystem::path& file);
  // The folder's style sets, sorted; false when the folder cannot be found,
  // made or listed.
  static bool getStyleSetList(std::vector<FSSpec>* sets);
  // The file's text; false for one that cannot be read, is empty, is not a
  // regular file or is bigger than kMaxStyleSetBytes, with the reason in
  // `why` when given.
  static bool loadSelectedStyleSet(const FSSpec& spec, std::string* text, std::string* why = nullptr);
  // The settings of a style set's text as the document's reader takes them,
  // read without a word: none when the text has no settings section; what
  // of the text could not be read goes to `loss` when given (empty when all
  // of it was).
  static std::optional<StyleSetSettings> loadStyleSetWithContent(CEqn& doc, const std::string& text,
                                                                 std::string* loss = nullptr);

  // Marks the items of the saved sets equal to the front document and
  // unmarks the other sets it could read (a set that cannot be read keeps
  // its mark). The item to show: `current` when it is marked, else the
  // lowest marked one, 0 when none is or there is no front document or
  // pop-up.
  SInt16 checkMarkStyleSet(LStdPopupMenu* popup, SInt16 current);
  // Whether each set of the list is equal to the document's settings; none
  // for a set that cannot be read as one. Each file is read once, and again
  // when it has changed.
  std::vector<std::optional<bool>> SetsEqualTo(CEqn& doc);
  // How many times the check marks read a set's file so far.
  size_t SetFileReads() const { return mSetFileReads; }
  // Put the user's defaults, or the factory settings, on the front
  // document as one undoable step when anything differs (the arrows
  // included), and redraw it; otherwise nothing. No front window: nothing;
  // one without an equation view throws 'nilP'. The upright-variable
  // switch stays the document's.
  void setDefaultStyleSet();
  void setFactoryStyleSet();

  // The settings on the view's equation as one undoable step when anything
  // differs (the arrows included), the whole equation drawn anew; otherwise
  // nothing.
  static void PutStyleSet(CEqView& view, const StyleSetSettings& settings);
  // Runs the change as the view's command and draws the whole equation
  // anew: every size and font may have changed.
  static void ChangeWholeEquation(CEqView& view, const std::function<UInt8(CEqEdit&)>& change);

  const std::vector<FSSpec>& StyleSets() const { return mStyleSets; }
  // Items 1 to 5 from the menu resource, then a set per item.
  const LMenu& StyleSetMenu() const { return *mMenu; }
  // The set last applied or found equal to the front document, as its
  // menu item reads (Mac OS Roman); empty when none.
  const std::string& CurrentStyleSetName() const { return mCurrentName; }

 private:
  void RebuildMenu();
  void PutOnFrontDocument(const StyleSetSettings& source, SInt16 item);
  std::string ItemText(SInt16 item) const;

  // The settings of a set's file as read, while the file has that stamp.
  struct ReadSet {
    std::optional<FileStamp> stamp;
    std::optional<StyleSetSettings> settings;
  };
  const std::optional<StyleSetSettings>& SettingsOfSet(CEqn& doc, const FSSpec& set);

  std::vector<FSSpec> mStyleSets;
  std::unique_ptr<LMenu> mMenu;
  std::string mCurrentName;
  std::map<std::filesystem::path, ReadSet> mReadSets;
  size_t mSetFileReads = 0;
};
