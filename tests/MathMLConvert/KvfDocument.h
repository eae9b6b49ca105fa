// A KVF document around some content, as the program writes it: the
// creator, the settings (styles 0 to 10 with their font names, sizes 0 to
// 2) and the content, with CR LF line ends.
#pragma once

#include <string>

inline std::string KvfDocument(const std::string& content,
                               const std::string& creator = "Dezodavov Rire Edition Mac v9.77",
                               const std::string& extraSettings = "") {
  static const char* const kFonts[] = {"Times", "Times", "Times Italic", "Symbol Italic", "Symbol", "Times Bold",
                                       "Times", "Times", "Courier",      "Times",         "Times"};
  std::string text = "\\INFORMATION\r\n{\r\n\\CREATOR(" + creator + ")\r\n}\r\n\\SETTING\r\n{\r\n";
  for (int i = 0; i < 11; ++i) text += "\\STYLE(" + std::to_string(i) + "," + kFonts[i] + ",0)\r\n";
  text += "\\SIZE(0,2,12)\r\n\\SIZE(1,1,50)\r\n\\SIZE(2,1,35)\r\n" + extraSettings;
  return text + "}\r\n\\CONTENT\r\n{\r\n" + content + "\r\n}\r\n";
}
