#include "MathMLConvert/core/MlError.h"

#include <cstring>
#include <functional>
#include <iterator>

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

void CMlWarning::SetWarningOnce(const std::string& message, const std::string& detail) {
  TakeInSeen();
  Entry entry{CutField(message), CutField(detail), true};
  if (m_Seen.contains(entry)) return;
  m_vEntries.push_back(std::move(entry));
}

void CMlWarning::TakeInSeen() {
  for (; m_lSeen < m_vEntries.size(); ++m_lSeen) ++m_Seen[m_vEntries[m_lSeen]];
}

std::vector<CMlWarning::Entry> CMlWarning::TakeFrom(std::size_t mark) {
  if (mark >= m_vEntries.size()) return {};
  for (; m_lSeen > mark; --m_lSeen) {
    const auto seen = m_Seen.find(m_vEntries[m_lSeen - 1]);
    if (--seen->second == 0) m_Seen.erase(seen);
  }
  std::vector<Entry> taken(std::make_move_iterator(m_vEntries.begin() + std::ptrdiff_t(mark)),
                           std::make_move_iterator(m_vEntries.end()));
  m_vEntries.resize(mark);
  return taken;
}

void CMlWarning::PutBack(std::vector<Entry> taken) {
  for (Entry& entry : taken) {
    if (entry.once) {
      TakeInSeen();
      if (m_Seen.contains(entry)) continue;
    }
    m_vEntries.push_back(std::move(entry));
  }
}

void CMlWarning::ResetWarning() {
  m_vEntries.clear();
  m_Seen.clear();
  m_lSeen = 0;
}

std::size_t CMlWarning::EntryHash::operator()(const Entry& e) const {
  const std::hash<std::string> hash;
  return hash(e.message) * 31 + hash(e.detail);
}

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
