// The engine's error record and its list of warnings, and the report of one
// conversion that holds both. Each conversion owns its report (in its
// context, MlContext.h), so conversions running at once, on one thread or
// several, never see each other's records.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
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
  // Whether a reader refused its text over one of its limits: the detail
  // names the reader and the limit ("CMlLatex: more than 100000 nodes"),
  // where a malformed text gives the routine that stopped or, for XML, the
  // place and the reason ("at line 4, column 12: expected end of tag").
  bool IsOverLimit() const {
    const std::size_t colon = m_strDetail.find(": ");
    return colon != std::string::npos && m_strDetail.rfind("CMl", 0) == 0 && m_strDetail.find(' ') == colon + 1;
  }
  // What was wrong with the text, in its own terms and never the routine's
  // name: the limit it passed ("more than 100000 nodes"), the place an XML
  // text breaks ("at line 2, column 4: ..."), or what a reader found
  // ("a length has no number"). Empty when there is no error.
  std::string Reason() const;
  // The message with its reason: what a refusal tells the user.
  std::string Explained() const;

  int m_iCode = 0;
  std::string m_strDetail;  // the failing routine, "Class::Method"
};

// A message and its reason joined: "Illegal Latex format: a length has no
// number"; a reason that goes on the message's sentence after a blank
// ("Parse error at line 2, column 4: expected end of tag").
std::string MlExplained(const std::string& message, const std::string& reason);

class CMlWarning {
 public:
  // Each text is held as a 256-byte field holds it: at most 255 characters,
  // ending at the first NUL.
  static constexpr std::size_t kFieldLength = 255;

  struct Entry {
    std::string message;
    std::string detail;
    bool once = false;  // given by SetWarningOnce
  };

  CMlWarning() = default;
  virtual ~CMlWarning() = default;
  CMlWarning(const CMlWarning&) = default;
  CMlWarning& operator=(const CMlWarning&) = default;

  void SetWarning(const std::string& message, const std::string& detail);
  void SetWarning(const std::string& message, int number);
  // The same, unless this warning stands in the list already.
  void SetWarningOnce(const std::string& message, const std::string& detail);
  void ResetWarning();
  // For a writer that writes a part ahead of one whose warnings used to come
  // first: the warnings given from mark (the list's length before the part)
  // on are taken out of the list, and put back after the other part as if
  // given then (a once-only warning again only when the list lacks it).
  std::vector<Entry> TakeFrom(std::size_t mark);
  void PutBack(std::vector<Entry> taken);
  // One line per warning: message, " : ", detail, LF.
  std::string OutputToString() const;

  const std::vector<Entry>& Entries() const { return m_vEntries; }

 private:
  struct EntryHash {
    std::size_t operator()(const Entry& e) const;
  };
  struct EntryEqual {
    bool operator()(const Entry& a, const Entry& b) const { return a.message == b.message && a.detail == b.detail; }
  };
  void TakeInSeen();

  std::vector<Entry> m_vEntries;
  // How often each text stands among the entries before m_lSeen, for
  // SetWarningOnce: taken in when it is next called, so that a warning
  // given once costs no lookup.
  std::unordered_map<Entry, std::size_t, EntryHash, EntryEqual> m_Seen;
  std::size_t m_lSeen = 0;
};

// What one conversion reports: the error that stopped it (code 0 when none
// did), the warnings it gave on the way, and how many outside resources
// (DTDs, entities) its XML parses refused to read.
// Where an XML text stopped being read (line and column from 1, in
// characters) and why; line 0 when it stopped nowhere in particular.
struct MlXmlBreak {
  long line = 0;
  long column = 0;
  std::string what;

  // The error's detail, in the user's words: "at line 4, column 11:
  // expected end of tag 'mo'".
  std::string Detail() const {
    return "at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
  }
};

struct CMlReport {
  CMlError error;
  CMlWarning warnings;
  int refusedResources = 0;
  MlXmlBreak xmlBreak;  // the last XML parse's, when it failed at a place
};
