// Default styles: resetting a node or a subtree to the size classes and styles
// its place in the tree calls for, with one rule per template kind read from
// the kind's slots.
#include "model/CEqn.h"
#include "model/EqTemplateKinds.h"

namespace {

// The flag bits a reset keeps: the math style mark, the reader marks, face
// suppression, the minimum-height bits, and everything above the underline.
constexpr UInt32 kDefaultKeptFlags = 0xFFCFE001;

// Minus signs and the special measuring codes are text.
bool is_text_code(SInt32 value) {
  switch (value & 0xFFFF) {
    case 45:
    case 208:
    case 209:
    case 301:
    case 464:
    case 465: return true;
    default: return false;
  }
}

// The size class the default styles give a slot's node in a template of
// size class s: boxes by their slot's rule, an integral sign the symbol size
// unless it stretches, an operator the symbol size, any other symbol s.
EQSIZE node_size(const TemplateSlot& slot, EQSIZE s, const CEq* node) {
  switch (slot.role) {
    case SlotRole::kIntegralSign: return node->m_type == EQTYPE_VARIABLE ? s : CEqn::eq_size_symbol(s);
    case SlotRole::kLargeOperator: return CEqn::eq_size_symbol(s);
    default: return slot.is_box() ? eq_slot_size(slot.size, s) : s;
  }
}

void template_rule(CEqn* doc, EQSIZE s, CEq* t) {
  const TemplateKind& kind = *eq_template_kind(t->m_subtype);
  if (kind.marks != DefaultMarks::kNone) t->m_visited = 1;
  CEq* node = t->m_child;
  for (UInt8 i = 0; i < kind.slot_count && node != nullptr; ++i, node = node->m_next) {
    const TemplateSlot& slot = kind.slots[i];
    if (kind.marks == DefaultMarks::kTemplateAndSlots) node->m_visited = 1;
    if (slot.is_box())
      doc->set_default_style_box(node_size(slot, s, node), node);
    else if (!(kind.default_skips_stretchy && slot.role == SlotRole::kStretchy))
      doc->set_default_style(node_size(slot, s, node), node);
  }
}

void matrix_rule(CEqn* doc, EQSIZE s, CEq* t) {
  // Rows take the matrix's own size class, cells the one passed in.
  for (CEq* row = t->m_child; row != nullptr; row = row->m_next) {
    doc->set_default_style(EQSIZE(t->m_size), row);
    for (CEq* cell = row->m_child; cell != nullptr; cell = cell->m_next) doc->set_default_style_box(s, cell);
  }
}

}  // namespace

const std::array<CEqn::DefaultStyleRule, kTemplateKindCount> CEqn::__set_default_style = [] {
  std::array<DefaultStyleRule, kTemplateKindCount> rules{};
  for (SInt32 kind = 0; kind < kTemplateKindCount; ++kind)
    rules[size_t(kind)] =
        eq_template_kind(kind)->default_rule == DefaultRule::kMatrixCells ? matrix_rule : template_rule;
  return rules;
}();

namespace {

bool is_phantom(const CEq* n) { return n->m_type == EQTYPE_VPHANTOM || n->m_type == EQTYPE_HPHANTOM; }

}  // namespace

void CEqn::set_default_style(EQSIZE size, CEq* node) {
  if (node == nullptr) return;
  node->m_size = size;
  node->m_part = EQPART_ORDINARY;
  const bool kept = (node->m_style & kStyleKeptBit) != 0;
  if (is_text_code(node->m_value)) {
    node->m_style = EQSTYLE_TEXT;
    node->m_char_info.m_name.empty();
    node->m_char_info.m_face = 0;
  } else if (!kept) {
    node->m_style = EQSTYLE_MATH;
    node->m_char_info.m_name.empty();
    node->m_char_info.m_face = 0;
  }
  node->m_flags &= kDefaultKeptFlags;
  node->m_flags = (node->m_flags & ~kEqStateMask) | kEqStateNew;
  if (node->m_style & kStyleKeptBit) node->m_flags |= EQFLAG_STYLE;
}

void CEqn::set_default(EQSIZE size, CEq* node) {
  if (node == nullptr) return;
  set_default_style(size, node);
  switch (node->m_type) {
    case EQTYPE_BOX: set_default_style_box(size, node); break;
    case EQTYPE_MULTIBOX: set_default_style_multibox(size, node); break;
    case EQTYPE_TEMPLATE:
      if (node->m_subtype >= 0 && node->m_subtype < kTemplateKindCount)
        __set_default_style[node->m_subtype](this, size, node);
      break;
    case EQTYPE_CHAR:
      for (CEq* a = node->GetAccentInfo()->first; a != nullptr; a = a->m_accent_next) set_default_style(size, a);
      break;
    case EQTYPE_VPHANTOM:
    case EQTYPE_HPHANTOM:
      set_default_style(size, node->m_phantom_box);
      set_default_style_box(size, node->m_phantom_box);
      break;
    default: break;
  }
}

void CEqn::set_default_style_box(EQSIZE size, CEq* box) {
  if (box == nullptr) return;
  set_default_style(size, box);
  for (CEq* child = box->m_child; child != nullptr; child = child->m_next) {
    set_default_style(size, child);
    switch (child->m_type) {
      case EQTYPE_BOX: set_default_style_box(size, child); break;
      case EQTYPE_TEMPLATE:
        if (child->m_subtype >= 0 && child->m_subtype < kTemplateKindCount)
          __set_default_style[child->m_subtype](this, size, child);
        break;
      case EQTYPE_CHAR:
        for (CEq* a = child->GetAccentInfo()->first; a != nullptr; a = a->m_accent_next) set_default_style(size, a);
        break;
      default:
        if (is_phantom(child) && child->m_phantom_box != nullptr && !(child->m_phantom_box->m_flags & EQFLAG_SIZE)) {
          set_default_style(size, child->m_phantom_box);
          set_default_style_box(size, child->m_phantom_box);
        }
        break;
    }
  }
  eq_check_all_math_style(box);
}

void CEqn::set_default_style_multibox(EQSIZE size, CEq* multibox) {
  if (multibox == nullptr) return;
  set_default_style(size, multibox);
  for (CEq* line = multibox->m_child; line != nullptr; line = line->m_next) set_default_style_box(size, line);
}
