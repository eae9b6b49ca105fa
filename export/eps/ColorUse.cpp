/*
 * Finds which entries of the document's colour table an equation uses and gathers their CMYK inks
 * and custom-colour header comments. The table drives the scan: each entry is looked up by its id
 * in a walk of the tree that stops at the first use. Entries the tree does not use add neither
 * inks nor comments.
 */
#include "export/eps/ColorUse.h"

#include <algorithm>

#include "export/eps/EpsColor.h"
#include "export/eps/PsText.h"
#include "model/ColorConvert.h"
#include "model/EqMatrixRecord.h"

namespace {

bool UsedByNode(UInt32 id, const CEq& node) {
  if (node.m_type == EQTYPE_BOX) return node.m_back_color == id;
  if (node.m_type != EQTYPE_MULTIBOX && node.m_color == id) return true;
  if (node.m_type != EQTYPE_TEMPLATE) return false;
  if (node.m_subtype == EQTEMP_TEMP_BOX) {
    // The frame is taken to be the template's second child, so a template with fewer children uses
    // no background colour.
    const CEq* frame = node.m_child != nullptr ? node.m_child->m_next : nullptr;
    return frame != nullptr && frame->m_back_color == id;
  }
  const CEqMatrixRecord* matrix = node.FindMatrixInfo();
  if (node.m_subtype == EQTEMP_MATRIX && matrix != nullptr) {
    for (SInt32 i = 0; i < CEqMatrixRecord::kMaxRules; ++i)
      for (const CEqMatrixRule* rule : {matrix->HRule(i), matrix->VRule(i)})
        if (rule != nullptr && rule->rule() != nullptr && rule->rule()->m_color == id) return true;
  }
  return false;
}

std::string NameOf(const COLOR_UNIT& c) {
  // The first byte is the length and the text follows it; a length of 200 is cut to 63.
  return ps::String(std::string(reinterpret_cast<const char*>(c.name + 1), std::min<size_t>(c.name[0], 63)));
}

}  // namespace

bool isColorUsedInEq(UInt32 id, const CEq* node) {
  // Siblings in a loop and children by recursion: the depth is the tree's.
  for (; node != nullptr; node = node->m_next) {
    if (UsedByNode(id, *node)) return true;
    if (isColorUsedInEq(id, node->m_child)) return true;
  }
  return false;
}

UInt8 usedCMYKColor(const CEqn& doc, std::string& header, EpsPrologFlags& flags) {
  if (doc.m_colors == nullptr) return 0;
  UInt8 inks = 0;
  // Collects the CMYK lines during the same pass, so that they follow the whole group of name
  // lines.
  std::string held;
  bool first = true;
  for (SInt32 i = 0; i < doc.m_colors->getUsedCount(); ++i) {
    COLOR_UNIT c{};
    if (doc.m_colors->getByIndex(UInt32(i), &c) != 0) return inks;  // a damaged table ends the scan
    if (!isColorUsedInEq(c.id, doc.m_root)) continue;
    const CMColor cmyk = eps_color_cmyk(c);
    // Component k sets bit k: a colour with only cyan and black gives 1 | 8 = 9.
    for (int k = 0; k < 4; ++k)
      if (cmyk.component[k] != 0) inks |= UInt8(1 << k);
    if (c.kind != kColorKindCustom) continue;
    flags.use(EpsProc::kSpot);
    std::string values;
    for (UInt16 v : cmyk.component) values += ps::Short(v / 65535.0) + " ";
    header += (first ? "%%DocumentCustomColors: " : "%%+ ") + NameOf(c) + "\r";
    held += (first ? "%%CMYKCustomColor: " : "%%+ ") + values + NameOf(c) + "\r";
    first = false;
  }
  header += held;
  return inks;
}
