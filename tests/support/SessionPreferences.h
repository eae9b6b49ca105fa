// What a desktop test leaves in a session's files before the program starts,
// as an earlier run of the program would have: its preferences, and what
// the program's own writers put in the user's folders. For the desktop
// tests, which link the preferences.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "preferences/CEqPref.h"
#include "preferences/CPref.h"
#include "tests/support/DesktopSession.h"

namespace dztest {

// The test process's HOME and XDG folders are the session's while it lives,
// so that the program's writers put their files where the program started
// in the session looks; the preferences read afterwards are the factory's.
class StSessionHome {
 public:
  explicit StSessionHome(const DesktopSession& session) {
    for (const std::string& entry : session.Environment()) {
      const size_t equals = entry.find('=');
      const std::string name = entry.substr(0, equals);
      if (name != "HOME" && name.rfind("XDG_", 0) != 0) continue;
      const char* before = std::getenv(name.c_str());
      mSaved.push_back({name, before != nullptr, before != nullptr ? before : ""});
      setenv(name.c_str(), entry.substr(equals + 1).c_str(), 1);
    }
  }
  ~StSessionHome() {
    for (const Saved& s : mSaved) s.had ? setenv(s.name.c_str(), s.value.c_str(), 1) : unsetenv(s.name.c_str());
    CEqPref::ResetStatics();
    CPref::ReloadDefault();
  }
  StSessionHome(const StSessionHome&) = delete;
  StSessionHome& operator=(const StSessionHome&) = delete;

 private:
  struct Saved {
    std::string name;
    bool had;
    std::string value;
  };
  std::vector<Saved> mSaved;
};

// Keeps preferences in the files of the session, as a run of the program
// that changed them would have: the preference file and the preference
// domain. The program reads them when it starts.
inline void KeepPreferences(const DesktopSession& session, void (*change)()) {
  const StSessionHome home(session);
  CEqPref::ResetStatics();
  CPref::ReloadDefault();
  unsigned char name[64];
  name[0] = UInt8(std::char_traits<char>::length(kPrefFileName));
  std::copy_n(kPrefFileName, name[0], name + 1);
  CEqPref preferences(name, FourCC("BWKV"));
  change();
  CPref::GetDefault().SavePref();
}  // the file is written as the preferences go

}  // namespace dztest
