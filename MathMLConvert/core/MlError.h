// The engine's error record and its list of warnings: one pair per thread,
// so conversions on two threads report apart. A conversion run inside
// another (KVF carried in MathML) reports into the same pair.
#pragma once

#include <string>
#include <vector>

// One instance per class and thread, made on the thread's first use.
template <class T>
class CMlSingleton {
 public:
  static T* GetInstance() {
    static thread_local T instance;
    return &instance;
  }

 protected:
  CMlSingleton() = default;
};

class CMlError : public CMlSingleton<CMlError> {
 public:
  CMlError() = default;
  virtual ~CMlError() = default;

  void SetError(int code, const std::string& detail);
  void ResetError();
  std::string GetErrorMessage() const;

  int m_iCode = 0;
  std::string m_strDetail;  // the failing routine, "Class::Method"
};

class CMlWarning : public CMlSingleton<CMlWarning> {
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

  void SetWarning(const std::string& message, const std::string& detail);
  void SetWarning(const std::string& message, int number);
  void ResetWarning();
  // One line per warning: message, " : ", detail, LF.
  std::string OutputToString() const;

  const std::vector<Entry>& Entries() const { return m_vEntries; }

 private:
  std::vector<Entry> m_vEntries;
};

// Every generator and reader warns through this.
void SetWarning(const std::string& message, const std::string& detail);
