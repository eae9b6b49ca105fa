// The preference file: a resource file of the program's own in the user's
// preferences folder, opened (or made) when the preference object is made.
#pragma once

#include "platform/base/MacTypes.h"

inline constexpr OSType kPrefFileType = FourCC("pref");
inline constexpr OSType kAppCreator = FourCC("BWKV");
enum : SInt16 {
  kPrefMsgCannotMake = 15,
  kPrefMsgCannotOpen = 16,
  kPrefMsgCannotSave = 17,
  kPrefMsgReadOnly = 18,
  kPrefMsgCannotSaveColors = 19,
  kPrefMsgCannotSaveDomain = 20,
  kPrefMsgDomainTooLarge = 21,
  kPrefMsgKeptAside = 22,
  kPrefMsgColorsKeptAside = 49,  // "%s" stands for the colours file
  // "%s" the file, then what stands there instead (UserFileKinds.h).
  kPrefMsgNotAFile = 90,
  kPrefMsgColorsNotAFile = 92,
  kPrefMsgReadOnlyFile = 93,  // "%s" stands for the file
  kPrefMsgColorsCut = 94,     // "%s" stands for the colours file
};

class CPreference {
 public:
  CPreference(const unsigned char* name, OSType creator);
  virtual ~CPreference();
  CPreference(const CPreference&) = delete;
  CPreference& operator=(const CPreference&) = delete;

  virtual Boolean Write_Preference() { return true; }
  virtual Boolean Read_Preference() { return true; }
  // The open file (the element format commands write into it); -1 for none.
  virtual SInt16 GetPrefRefNum() { return m_RefNum; }

  // Opens the file read-write, read-only with a note when it cannot be
  // written, or makes it when missing; true when a file is open afterwards.
  Boolean Open_Preference(const unsigned char* name, OSType creator);
  // Makes the file (and the preferences folder); the Resource Manager's error.
  OSErr Make_Preference();

  const unsigned char* FileName() const { return m_FileName; }
  // From now on the file is only read: nothing is written back to it.
  void KeepFileUnwritten() { m_ReadOnly = true; }

 protected:
  void ClosePreferenceFile();

  SInt16 m_RefNum = -1;
  bool m_ReadOnly = false;  // open for reading only: writes fail, as the note said
  Str255 m_FileName = {};
  OSType m_Creator = 0;
};
