// Collects text line by line with a fixed line end (the KVF section writers).
#pragma once

#include <string>
#include <string_view>
#include <utility>

class CMlLineString {
 public:
  explicit CMlLineString(std::string lineEnd) : m_strLineEnd(std::move(lineEnd)) {}
  virtual ~CMlLineString() = default;

  // Each piece is appended where it goes: the header and settings blocks
  // are written for every conversion, and temporaries a line were much of
  // the cost of converting a short formula.
  void AddLine(std::string_view text) { m_strText.append(text).append(m_strLineEnd); }
  // "name(value)" and the line end, the form of the KVF header lines.
  void AddItemLine(std::string_view name, std::string_view value) {
    m_strText.append(name).append(1, '(').append(value).append(1, ')').append(m_strLineEnd);
  }
  const std::string& GetString() const { return m_strText; }
  std::string TakeString() { return std::move(m_strText); }

 private:
  std::string m_strLineEnd;
  std::string m_strText;
};
