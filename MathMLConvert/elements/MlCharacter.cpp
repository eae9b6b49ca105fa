#include "MathMLConvert/elements/MlCharacter.h"

#include <string_view>

namespace {

// The characters with a meaning in KVF's grammar.
bool IsReserved(char c) { return c != '\0' && std::string_view("(),[\\]{}").find(c) != std::string_view::npos; }

// Two-byte text escaped as the model writes it: a reserved byte, and a byte
// of 0x80 or above right before one (it would read as a lead byte taking
// the escape as its second byte), get a backslash.
std::string EscapeWord(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool leadBeforeReserved =
        static_cast<unsigned char>(text[i]) >= 0x80 && i + 1 < text.size() && IsReserved(text[i + 1]);
    if (IsReserved(text[i]) || leadBeforeReserved) out += '\\';
    out += text[i];
  }
  return out;
}

}  // namespace

std::string CMlCharacter::AddEscape(const std::string& text, char mark) {
  std::string out;
  for (char c : text) {
    if (c == mark) out += '\\';
    out += c;
  }
  return out;
}

std::string CMlCharacter::GenerateKvf(CMlContext&, const st_import_param& params) {
  const std::string attribute = GenerateKvfAttribute(params, 0, true);
  if (m_bWord) return "\\W" + attribute + "(" + EscapeWord(m_strText) + ")";
  std::string escaped = m_strText;
  for (char mark : {'\\', ',', '(', ')', '{', '}', '[', ']'}) escaped = AddEscape(escaped, mark);
  return "\\C" + attribute + "(" + escaped + ")";
}
