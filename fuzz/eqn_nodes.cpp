// Damaged node fields, as a KVF text or the clipboard may deliver them: types,
// kinds, values, styles, sizes and flags out of range, and damaged document
// choices. Default styles, the automatic math style and the font queries must
// read only inside their tables.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "model/CEqn.h"
#include "tests/support/TestDocuments.h"
#include "tests/support/TestTrees.h"

namespace {

struct Bytes {
  const uint8_t* p;
  size_t n;
  template <typename T>
  T take() {
    T v{};
    const size_t k = n < sizeof(T) ? n : sizeof(T);
    std::memcpy(&v, p, k);
    p += k;
    n -= k;
    return v;
  }
};

CEq* make_node(Bytes& in) {
  CEq* n = new CEq;
  n->m_type = EQTYPE(in.take<uint8_t>() % 22);
  n->m_subtype = in.take<int16_t>();
  n->m_value = in.take<int32_t>();
  n->m_style = EQSTYLE(in.take<int8_t>());
  n->m_size = EQSIZE(in.take<int8_t>());
  n->m_flags = in.take<uint32_t>();
  n->SetFunctionIndex(in.take<int8_t>());
  n->SetParamLong(0, in.take<int32_t>());
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool once = [] {
    eqtest::UseFactoryDocumentState();
    return true;
  }();
  (void)once;
  Bytes in{data, size};
  CEqn doc;
  doc.m_sum_index = in.take<int16_t>();
  doc.m_int_index = in.take<int16_t>();
  doc.m_no_uc_variable = in.take<uint8_t>();
  doc.m_style[in.take<uint8_t>() % kStyleTableCount].name[0] = in.take<uint8_t>();
  doc.m_font[in.take<uint8_t>() % kFontTableCount][0] = in.take<uint8_t>();

  // Nodes hang under the latest node that can hold children; 0xFF climbs.
  CEq* root = new CEq;
  root->m_type = EQTYPE_BOX;
  std::vector<CEq*> all{root};
  CEq* current = root;
  while (in.n > 0 && all.size() < 64) {
    const uint8_t op = in.take<uint8_t>();
    if (op == 0xFF) {
      if (current->m_parent != nullptr) current = current->m_parent;
      continue;
    }
    CEq* n = make_node(in);
    if (n->m_type == EQTYPE_VPHANTOM || n->m_type == EQTYPE_HPHANTOM) {
      n->m_phantom_box = new CEq;
      n->m_phantom_box->m_type = EQTYPE_BOX;
      all.push_back(n->m_phantom_box);
    }
    eqtest::Append(current, n);
    all.push_back(n);
    if (op & 1) current = n;
  }
  doc.SetContent(root, 0);
  doc.set_default(EQSIZE(in.take<int8_t>()), root);
  for (CEq* n : all) {
    doc.eq_check_all_math_style(n);
    doc.eq_check_math_style(n, nullptr);
    if (n->m_parent != nullptr) doc.eq_check_math_style(n->m_parent, n);
    doc.eq_get_font_name(n);
    doc.eq_get_font_face(n);
    doc.eq_get_font_size(n);
    doc.isKVGreekCodedFont(n);
  }
  doc.eq_get_space_width(char(all.size()), 12);
  return 0;
}
