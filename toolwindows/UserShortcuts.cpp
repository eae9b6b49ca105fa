#include "toolwindows/UserShortcuts.h"

#include "editor/core/CEqEdit.h"
#include "preferences/CEqPref.h"
#include "preferences/UserDataFolder.h"
#include "toolwindows/MacroClips.h"
#include "toolwindows/ShortcutFile.h"

namespace {

// The folder set up at start-up, else where it belongs (made only when
// something is written into it).
std::filesystem::path UserDataFolder() {
  return g_kvUserDataPath.empty() ? LocateUserDataFolder(false) : g_kvUserDataPath;
}

}  // namespace

void ReadUserShortcuts() {
  const std::filesystem::path folder = UserDataFolder();
  ReadShortcutFile(CEqEdit::m_EqButtonHotKey, folder, kUserItemListID);
  ReadMacroClips(CEqEdit::m_EqMacroHotKey, folder);
}

bool WriteUserShortcuts() {
  const std::filesystem::path folder = UserDataFolder();
  const bool items = WriteShortcutFile(CEqEdit::m_EqButtonHotKey, folder, kUserItemListID);
  const bool macros = WriteMacroClips(CEqEdit::m_EqMacroHotKey, folder);
  return items && macros;
}
