// The application framework's exception: an error code, often a
// four-character code such as 'nilP' (a needed object is missing). The
// program's own failures are the subclasses below, each with its fixed code,
// so every handler reads one accessor, GetErrorCode().
#pragma once

#include <exception>
#include <string>

#include "platform/base/MacTypes.h"

class LException : public std::exception {
 public:
  explicit LException(SInt32 errorCode) : m_error(errorCode) {}
  SInt32 GetErrorCode() const { return m_error; }
  const char* what() const noexcept override { return "framework exception"; }
  [[noreturn]] static void Throw(SInt32 errorCode) { throw LException(errorCode); }

 private:
  SInt32 m_error;
};

// A needed object (a pane, a window, a menu) is missing.
inline constexpr SInt32 kNilPointerError = SInt32(FourCC("nilP"));

// The object, or LException 'nilP' when there is none.
template <class T>
T* ThrowIfNil(T* object) {
  if (!object) LException::Throw(kNilPointerError);
  return object;
}

// Memory ran out (or a block would pass the largest size a block may have).
inline constexpr SInt32 kMemoryFullError = 1001;
class MemoryFullError : public LException {
 public:
  MemoryFullError() : LException(kMemoryFullError) {}
  const char* what() const noexcept override { return "out of memory"; }
};

// The program's internal assertion: a tree or record that the code holding
// it cannot handle (a node of the wrong kind in its place, a template kind
// whose handling is not available).
inline constexpr SInt32 kInternalAssertError = SInt32(FourCC("asrt"));
class InternalAssertError : public LException {
 public:
  explicit InternalAssertError(const char* what) : LException(kInternalAssertError), m_what(what) {}
  const char* what() const noexcept override { return m_what; }

 private:
  const char* m_what;  // a literal
};

// What the exception being handled says, for a message: its own text, a
// framework exception's code besides ("framework exception 'nilP'"), a
// thrown number as "error N". Called only inside a catch block.
std::string CurrentExceptionText();
