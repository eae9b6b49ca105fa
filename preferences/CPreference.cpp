#include "preferences/CPreference.h"

#include <cstring>
#include <filesystem>
#include <string>

#include "foundation/UserFileKinds.h"
#include "foundation/alerts.h"
#include "platform/folders/Folders.h"
#include "platform/resources/Resources.h"

namespace {

std::filesystem::path PathIn(const std::filesystem::path& folder, const unsigned char* name) {
  return folder / std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

// The file name must name a file in the folder, nothing else.
bool UsableFileName(const unsigned char* name) {
  if (name == nullptr || name[0] == 0) return false;
  const std::string_view s(reinterpret_cast<const char*>(name + 1), name[0]);
  if (s == "." || s == "..") return false;
  for (unsigned char c : s)
    if (c == '/' || c < 0x20) return false;
  return true;
}

}  // namespace

CPreference::CPreference(const unsigned char* name, OSType creator) { Open_Preference(name, creator); }

CPreference::~CPreference() { ClosePreferenceFile(); }

void CPreference::ClosePreferenceFile() {
  if (m_RefNum != -1) CloseResFile(m_RefNum);
  m_RefNum = -1;
  m_ReadOnly = false;
}

Boolean CPreference::Open_Preference(const unsigned char* name, OSType creator) {
  if (name == nullptr) return false;
  const ResFileRefNum saved = CurResFile();
  std::memcpy(m_FileName, name, size_t(name[0]) + 1);
  m_Creator = creator;
  auto fail = [&] {
    m_FileName[0] = 0;
    m_RefNum = -1;
    UseResFile(saved);
    return false;
  };
  if (!UsableFileName(name)) return fail();
  // Our preferences folder is a folder of its own, missing on a fresh system:
  // a missing folder is handled as a missing file (making the file makes it).
  std::filesystem::path folder;
  const OSErr found = FindFolder(kPreferencesFolderType, false, &folder);
  if (found != noErr && found != fnfErr) return fail();
  if (found == noErr) {
    if (TellWhenNotAFile(PathIn(folder, name), kPrefMsgNotAFile)) return fail();
    m_RefNum = OpenResFile(PathIn(folder, name), fsRdWrPerm);
    if (m_RefNum != -1) {
      UseResFile(saved);
      return true;
    }
  }
  OSErr err = found == noErr ? ResError() : OSErr(fnfErr);
  // A damaged file (empty, cut short, of another shape, too large) would
  // bring the note back at every start: it is kept aside for its user and a
  // new one made in its place, which the factory settings fill at quit.
  if (err == mapReadErr && KeepFileAside(PathIn(folder, name)) == noErr) {
    NoteAlertToUser(kMessageStrings, kPrefMsgKeptAside);
    err = fnfErr;
  }
  if (err == permErr || err == opWrErr) {
    m_RefNum = OpenResFile(PathIn(folder, name), fsRdPerm);
    if (m_RefNum != -1) {
      m_ReadOnly = true;
      UseResFile(saved);
      // A file that may not be written, or one another program holds.
      if (err == permErr)
        NoteAlertToUser(kMessageStrings, kPrefMsgReadOnlyFile, QuotedPath(PathIn(folder, name)));
      else
        NoteAlertToUser(kMessageStrings, kPrefMsgReadOnly);
      return true;
    }
    NoteAlertToUser(kMessageStrings, kPrefMsgCannotOpen);
  } else if (err == fnfErr) {
    if (Make_Preference() != noErr) {
      NoteAlertToUser(kMessageStrings, kPrefMsgCannotMake);
    } else {
      FindFolder(kPreferencesFolderType, false, &folder);
      m_RefNum = OpenResFile(PathIn(folder, name), fsRdWrPerm);
      if (m_RefNum != -1) {
        UseResFile(saved);
        return true;
      }
      NoteAlertToUser(kMessageStrings, kPrefMsgCannotOpen);
    }
  } else {
    NoteAlertToUser(kMessageStrings, kPrefMsgCannotOpen);
  }
  return fail();
}

OSErr CPreference::Make_Preference() {
  const ResFileRefNum saved = CurResFile();
  std::filesystem::path folder;
  OSErr err = FindFolder(kPreferencesFolderType, true, &folder);
  if (err == noErr) {
    const std::filesystem::path path = PathIn(folder, m_FileName);
    CreateResFile(path);
    err = ResError();
    if (err == noErr) SetFileTypeAndCreator(path, kPrefFileType, m_Creator);
  }
  UseResFile(saved);
  return err;
}
