// The routes of Paste from the clipboard's flavours to KVF text (inside the
// editor library only).
#pragma once

#include <string>

#include "platform/scrap/Scrap.h"

class CAction_Paste;
class CEqEdit;

namespace edpaste {

// The KVF text a paste inserts, and whether it is the program's own.
struct PasteText {
  std::string kvf;
  bool already_kvf = false;
};

enum class Outcome { kText, kFailed };

// The route of the paste's mode flags and then the order of flavours.
// kText with the text to insert; kFailed when nothing could be pasted (the
// beep and alert already given, unless a drop runs it).
Outcome ReadClipboard(CAction_Paste& action, ScrapRef scrap, PasteText& out);

// Percent escapes of text (Mac OS Roman) decoded, the result as UTF-8;
// false, text unchanged, when it would be empty, longer than the text or
// longer than 1024 bytes. A "%" without two hex digits stays as it is.
bool PercentUnescape(std::string& text);

}  // namespace edpaste
