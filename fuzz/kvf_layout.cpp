// A KVF text read and laid out: whatever counts, spans, kinds and sizes a
// text holds, the layout either lays the tree out or refuses it with an
// internal assertion, and reads only inside its tables and records. The tree
// is laid out at the usual rate and again at the largest, where positions
// pass the 16-bit range.
#include <cstddef>
#include <cstdint>
#include <string>

#include "layout/EqLayout.h"
#include "model/CEqn.h"
#include "platform/alerts/Alerts.h"
#include "platform/base/LException.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/FuzzOptions.h"
#include "tests/support/TestDocuments.h"

namespace {

constexpr SInt16 kRates[] = {100, 3200};

void LayOut(const std::string& text) {
  CEqn doc;
  doc.eq_set_view_rate(kRates[0]);
  doc.m_drawn_view_rate = kRates[0];
  try {
    if (!eqtest::LoadEquation(doc, text, true)) return;
    for (const SInt16 rate : kRates) {
      doc.eq_set_view_rate(rate);
      doc.m_drawn_view_rate = rate;
      doc.eq_set_all_flag(doc.m_root, kEqStateRecalc, 1);
      doc.eq_calc_all(doc.m_root);
    }
  } catch (const InternalAssertError&) {
    // A tree the layout cannot take is refused whole; nothing to check.
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  AddDefaultFlags(argc, argv, {"-max_len=65536"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  static const bool installed = (eqtest::UseFactoryDocumentState(), eq_use_layout_driver(), true);
  (void)installed;
  std::string text(reinterpret_cast<const char*>(data), size);
  text = text.substr(0, text.find('\0'));  // the reader sees up to the first NUL
  LayOut(text);
  LayOut("\\CONTENT\r{\r" + text + "\r}\r");
  ResetAlerts();  // the headless alert service keeps every alert shown
  return 0;
}
