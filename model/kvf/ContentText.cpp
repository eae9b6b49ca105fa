// Plain text to KVF content, for pasting text as an equation: one-byte runs,
// a space object for every blank, and a line box for every line break.
#include "model/kvf/ContentText.h"

#include <string>

#include "model/kvf/KvfTokenizer.h"
#include "platform/memory/MacMemory.h"

namespace {

// The run being built; escaped as a whole when it closes, so that a byte of
// 0x80 and above before a reserved character cannot pair with its backslash.
class Run {
 public:
  explicit Run(std::string& out) : m_out(out) {}
  void open() {
    close();
    m_out += "\\C(";
    m_open = true;
  }
  void close() {
    if (!m_open) return;
    HString escaped;
    kvf_escape_text(escaped, m_bytes, false);
    m_out += escaped.view();
    m_out += ')';
    m_bytes.clear();
    m_open = false;
  }
  void add(char c) { m_bytes += c; }

 private:
  std::string& m_out;
  std::string m_bytes;
  bool m_open = false;
};

}  // namespace

void ConvertTextToContent(Handle text, HString& out) {
  if (text == nullptr || *text == nullptr) return;
  const long size = GetHandleSize(text);
  if (size <= 0) return;
  const std::string bytes(*text, size_t(size));
  const bool lines = bytes.find_first_of("\r\n") != std::string::npos;
  // Made apart and appended once: a text grown by many small appends may be
  // moved at each of them.
  std::string content = "\\CONTENT\r";
  content += lines ? "{\r\\M(0,0){\\B{" : "{\r\\B{";
  Run run(content);
  bool force = true;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    // Without the system's script information every byte is a one-byte
    // character: a new run only where the last one was closed.
    if (force) {
      run.open();
      force = false;
    }
    if (c == '\t' || c == ' ') {
      run.close();
      content += "\\SP(5)";
      force = true;
    } else if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      run.close();
      content += "}\\B{";
      force = true;
    } else if (c >= 0x20) {
      // Other control bytes (NUL, and 1-4 which the reader takes as the high
      // byte of a code) are not text.
      run.add(char(c));
    }
  }
  run.close();
  content += lines ? "}}\r}\r" : "}\r}\r";
  out.ncat(content.data(), long(content.size()));
}
