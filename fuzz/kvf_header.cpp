// The KVF reader over arbitrary bytes: a whole load (information, settings,
// version alerts, colours merged into the document) and a header-only load,
// then the tables applied to the document and written out again.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "model/CEqn.h"
#include "model/EqServices.h"
#include "model/EqTree.h"
#include "model/kvf/KvfReader.h"
#include "model/kvf/KvfWriter.h"
#include "platform/alerts/Alerts.h"
#include "tests/support/FuzzOptions.h"

namespace {

CEqn& Document() {
  static CEqn* doc = [] {
    static EqModelSettings settings;
    settings.checkMissingFonts = 0;
    eq_model_services().read_settings = [](EqModelSettings& s) { s = settings; };
    return new CEqn;
  }();
  return *doc;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  AddDefaultFlags(argc, argv, {"-max_len=1048576", "-len_control=0"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CEqn& doc = Document();
  std::vector<char> text(data, data + size);
  text.push_back(0);
  CKvfReader reader(doc);
  eq_dispose_all(reader.eq_load(text.data(), EQSIZE_FULL));
  reader.eq_load_header_only(text.data());
  eq_load_style_copy(doc, reader.tables());
  HString out;
  eq_save_information(doc, out);
  eq_save_setting(doc, out, EQCOLOR_SAVE_ALL);
  // What the loads left behind must not pile up from one input to the next.
  while (doc.m_colors->getUsedCount() > 1) doc.m_colors->remove(1);
  ResetAlerts();
  return 0;
}
