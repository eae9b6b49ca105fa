#include "MathMLConvert/core/MlError.h"

#include <cstring>

namespace {

const char* const kMessages[] = {
    "Empty file or No error",
    "memory allocation error",
    "Parse error",
    "Illegal Kvf format",
    "export parameter is not correct",
    "Illegal MathML format",
    "import parameter is not correct",
    "The kvf version is not supported",
    "Illegal Latex format",
    "Math data is not found",
    "Kvf data is not found",
    "Illigal Parameter",
    "Logic error",
    "Illegal MathType data",
    "Can not extract MTEF",
    "Illegal MTEF format",
    "This MathType Version is not supported",
    "Not an ascii math data",
    "Not a math speech data",
};

std::string CutField(const std::string& text) {
  std::size_t n = strnlen(text.c_str(), text.size());
  return text.substr(0, n < CMlWarning::kFieldLength ? n : CMlWarning::kFieldLength);
}

}  // namespace

void CMlError::SetError(int code, const std::string& detail) {
  m_iCode = code;
  m_strDetail = detail;
}

void CMlError::ResetError() { SetError(0, std::string()); }

std::string CMlError::GetErrorMessage() const {
  constexpr int count = sizeof(kMessages) / sizeof(kMessages[0]);
  if (m_iCode < 0 || m_iCode >= count) return "Unknown error";
  return kMessages[m_iCode];
}

void CMlWarning::SetWarning(const std::string& message, const std::string& detail) {
  m_vEntries.push_back({CutField(message), CutField(detail)});
}

void CMlWarning::SetWarning(const std::string& message, int number) {
  SetWarning(message, std::to_string(number));
}

void CMlWarning::ResetWarning() { m_vEntries.clear(); }

std::string CMlWarning::OutputToString() const {
  std::string out;
  for (const Entry& e : m_vEntries) {
    out += e.message;
    out += " : ";
    out += e.detail;
    out += '\n';
  }
  return out;
}
