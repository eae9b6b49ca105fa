#include "toolwindows/UserShortcuts.h"

#include <string>
#include <vector>

#include "editor/core/CEqEdit.h"
#include "foundation/MessageItems.h"
#include "foundation/UserFileKinds.h"
#include "foundation/alerts.h"
#include "preferences/CEqPref.h"
#include "preferences/UserDataFolder.h"
#include "toolwindows/MacroClips.h"
#include "toolwindows/ShortcutFile.h"

namespace fs = std::filesystem;

namespace {

// The folder set up at start-up, else where it belongs (made only when
// something is written into it).
fs::path UserDataFolder() { return g_kvUserDataPath.empty() ? LocateUserDataFolder(false) : g_kvUserDataPath; }

// The names the files had before they were kept aside.
std::string QuotedNames(const std::vector<fs::path>& keptAside) {
  std::string names;
  for (const fs::path& file : keptAside)
    names += (names.empty() ? "" : ", ") + QuotedName(file.stem().string());
  return names;
}

}  // namespace

void ReadUserShortcuts() {
  const fs::path folder = UserDataFolder();
  fs::path shortcutsAside;
  if (!TellWhenNotAFile(folder / kShortcutFileName, msg::kShortcutFileNotAFile))
    ReadShortcutFile(CEqEdit::m_EqButtonHotKey, folder, kUserItemListID, &shortcutsAside);
  if (!shortcutsAside.empty())
    NoteAlertToUser(kMessageStrings, msg::kShortcutFileKeptAside, QuotedPath(folder / kShortcutFileName));
  std::vector<fs::path> clipsAside;
  ReadMacroClips(CEqEdit::m_EqMacroHotKey, folder, &clipsAside);
  if (!clipsAside.empty())
    NoteAlertToUser(kMessageStrings, msg::kClipsKeptAside,
                    {QuotedPath(MacroClipFolder(folder)), QuotedNames(clipsAside)});
}

bool WriteUserShortcuts() {
  const fs::path folder = UserDataFolder();
  // What is no file was told of at start, and stays as it is.
  const bool items = ToldNotAFile(folder / kShortcutFileName) ||
                     WriteShortcutFile(CEqEdit::m_EqButtonHotKey, folder, kUserItemListID);
  if (!items) NoteAlertToUser(kMessageStrings, msg::kShortcutFileNotSaved, QuotedPath(folder / kShortcutFileName));
  const bool macros = WriteMacroClips(CEqEdit::m_EqMacroHotKey, folder);
  if (!macros) NoteAlertToUser(kMessageStrings, msg::kClipsNotSaved, QuotedPath(MacroClipFolder(folder)));
  return items && macros;
}
