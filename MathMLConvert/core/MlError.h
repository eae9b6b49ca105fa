// The engine's error record and its list of warnings, and the report of one
// conversion that holds both. Each conversion owns its report (in its
// context, MlContext.h), so conversions running at once, on one thread or
// several, never see each other's records.
#pragma once

#include <string>
#include <vector>

class CMlError {
 public:
  CMlError() = default;
  virtual ~CMlError() = default;
  CMlError(const CMlError&) = default;
  CMlError& operator=(const CMlError&) = default;

  void SetError(int code, const std::string& detail);
  void ResetError();
  std::string GetErrorMessage() const;

  int m_iCode = 0;
  std::string m_strDetail;  // the failing routine, "Class::Method"
};

class CMlWarning {
 public:
  // Each text is held as a 256-byte field holds it: at most 255 characters,
  // ending at the first NUL.
  static constexpr std::size_t kFieldLength = 255;

  struct Entry {
    std::string message;
    std::string detail;
  };

  CMlWarning() = default;
  virtual ~CMlWarning() = default;
  CMlWarning(const CMlWarning&) = default;
  CMlWarning& operator=(const CMlWarning&) = default;

  void SetWarning(const std::string& message, const std::string& detail);
  void SetWarning(const std::string& message, int number);
  void ResetWarning();
  // One line per warning: message, " : ", detail, LF.
  std::string OutputToString() const;

  const std::vector<Entry>& Entries() const { return m_vEntries; }

 private:
  std::vector<Entry> m_vEntries;
};

// What one conversion reports: the error that stopped it (code 0 when none
// did), the warnings it gave on the way, and how many outside resources
// (DTDs, entities) its XML parses refused to read.
struct CMlReport {
  CMlError error;
  CMlWarning warnings;
  int refusedResources = 0;
};
