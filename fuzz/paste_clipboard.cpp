// Whatever the clipboard holds, Paste either changes nothing or inserts an
// equation that Undo takes out again to the byte: the input is a list of
// flavours (a type from the table, a length, the bytes) and a selection of
// a small equation; the paste runs, the tree's links hold, and after Undo
// the document's KVF text is the one before. A long paste is asked for by
// the first byte: each flavour's bytes are then repeated to 256 KB, as a
// clipboard of one pattern many times over holds them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "editor/core/CEqEdit.h"
#include "editor/clipboard/EqClipboard.h"
#include "layout/EqLayout.h"
#include "model/kvf/KvfState.h"
#include "platform/alerts/Alerts.h"
#include "platform/scrap/Scrap.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/FuzzOptions.h"
#include "tests/support/TestDocuments.h"
#include "tests/support/TreeInvariants.h"

namespace {

using namespace edclip;

constexpr ScrapFlavorType kTypes[] = {kFlavorKVFM, kFlavorText, kFlavorUTF8, kFlavorURLName,
                                      kFlavorPICT, kFlavorJPEG, kFlavorPNG,  kFlavorPDF,
                                      kFlavorKVLP, kFlavorEMBO, kFlavorRTFD};

constexpr size_t kLongPaste = 256 << 10;

[[noreturn]] void Fault(const std::string& what) {
  std::fprintf(stderr, "paste_clipboard: %s\n", what.c_str());
  std::abort();
}

const std::string& Equation() {
  static const std::string text = eqtest::ReadEquationFixture({"equation-aligned-derivation.kvf", ""});
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  AddDefaultFlags(argc, argv, {"-max_len=65536"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The fixtures' fixed clock: texts written a second apart are the same.
  static const bool installed = (eqtest::UseFactoryDocumentState(), eq_use_layout_driver(),
                                 kvf_set_environment(&eqtest::FixtureKvfEnvironment()), true);
  (void)installed;
  if (size < 2) return 0;
  CEqEdit edit;
  edit.eq_set_view_rate(100);
  if (!eqtest::LoadEquation(edit, Equation(), true)) Fault("the fixture does not load");
  // The first byte: select all, or put the caret at the start of a line.
  if ((data[0] & 1) != 0) {
    edit.ed_select_all();
  } else {
    edit.m_Caret.box = edit.m_root->m_type == EQTYPE_MULTIBOX ? edit.m_root->m_child : edit.m_root;
    edit.m_Caret.node = nullptr;
  }
  ClearCurrentScrap();
  ScrapRef scrap = nullptr;
  GetCurrentScrap(&scrap);
  const bool longPaste = (data[0] & 2) != 0;
  for (size_t at = 1; at + 3 <= size;) {
    const ScrapFlavorType type = kTypes[data[at] % std::size(kTypes)];
    const size_t n = std::min<size_t>(size_t(data[at + 1]) << 8 | data[at + 2], size - at - 3);
    std::string bytes(reinterpret_cast<const char*>(data + at + 3), n);
    if (longPaste && n > 0)
      while (bytes.size() < kLongPaste) bytes += bytes.substr(0, std::min(bytes.size(), kLongPaste - bytes.size()));
    PutScrapFlavor(scrap, type, 0, Size(bytes.size()), bytes.data());
    at += 3 + n;
  }
  const std::string before = eqtest::SaveEquation(edit);
  const bool pasted = edit.EPaste() != 0;
  if (auto links = eqtest::TreeLinksHold(edit.m_root, eqtest::kCheckArrays); !links) Fault(links.message());
  if (!pasted && eqtest::SaveEquation(edit) != before) Fault("a failed paste changed the document");
  if (pasted) {
    if (edit.m_ActionMgr.Undo() == 0) Fault("the paste does not undo");
    if (eqtest::SaveEquation(edit) != before) Fault("Undo: " + eqtest::FirstDifference(before, eqtest::SaveEquation(edit)));
    if (edit.m_ActionMgr.Redo() == 0) Fault("the paste does not redo");
  }
  ResetAlerts();
  return 0;
}
