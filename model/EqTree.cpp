#include "model/EqTree.h"

#include <new>

#include "foundation/memory.h"
#include "model/CEqn.h"
#include "model/EqServices.h"

namespace {

long g_fail_countdown = 0;

// The child array grows by 4 in the nodes the primitives make.
constexpr UInt32 kChildArrayGrowStep = 4;

CEq* new_node() {
  if (g_fail_countdown > 0 && --g_fail_countdown == 0) return nullptr;
  return new (std::nothrow) CEq;
}

CEq* list_head(CEq* n) {
  while (n->m_prev != nullptr) n = n->m_prev;
  return n;
}

CEq* list_tail(CEq* n) {
  while (n->m_next != nullptr) n = n->m_next;
  return n;
}

void set_parent(CEq* head, CEq* parent) {
  for (CEq* n = head; n != nullptr; n = n->m_next) n->m_parent = parent;
}

// Takes node out of its sibling list; its own links are cleared.
void unlink(CEq* node) {
  if (node->m_parent != nullptr) node->m_parent->m_row_prefix.reset();
  if (node->m_next != nullptr) node->m_next->m_prev = node->m_prev;
  if (node->m_prev != nullptr)
    node->m_prev->m_next = node->m_next;
  else if (node->m_parent != nullptr && node->m_parent->m_child == node)
    node->m_parent->m_child = node->m_next;
  node->m_prev = nullptr;
  node->m_next = nullptr;
  node->m_parent = nullptr;
}

// The template alignment word a new template of kind starts with.
SInt32 template_align(EQTEMP kind, bool vline, const EqModelSettings& s) {
  switch (kind) {
    case EQTEMP_LEFT_RIGHT:
    case EQTEMP_LEFT:
    case EQTEMP_RIGHT:
    case EQTEMP_MID:
      return vline ? s.fenceAlignDefaultVLine : s.fenceAlignDefault;
    case EQTEMP_UNDER:
    case EQTEMP_OVER:
    case EQTEMP_RDIVISION:
    case EQTEMP_RDIVISION_QUOTIENT:
    case EQTEMP_ANGLE_DIVISION:
    case EQTEMP_RSQRT:
    case EQTEMP_RROOT_OF:
      return s.rootAlignDefault;
    default:
      if (kind >= EQTEMP_VERTICAL_FRACTION && kind <= EQTEMP_DIVISION_QUOTIENT) return s.rootAlignDefault;
      if (kind >= EQTEMP_INT_BOX && kind <= EQTEMP_OP_UNDER_OVER_BOX) return s.largeOpAlignDefault;
      return 0;
  }
}

// Letters as the "C" locale classes them; the program never takes the
// user's locale, so no code above 127 is a letter.
bool is_c_letter(unsigned code) { return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z'); }
bool is_c_digit(unsigned code) { return code >= '0' && code <= '9'; }

EQSTYLE automatic_style(EQCHAR kind, unsigned short code) {
  switch (kind) {
    case EQCHAR_SYMBOL:
      if (CEqn::m_LGreek_Tbl.Contains(code)) return EQSTYLE_LGREEK;
      if (code != 256 && code != 512 && CEqn::m_UGreek_Tbl.Contains(code)) return EQSTYLE_UGREEK;
      if (code == kSymbolEqual || code == kSymbolMinus || code == kSymbolPlus) return EQSTYLE_OPERATOR;
      return EQSTYLE_MATH;
    case EQCHAR_TWOBYTE:
      return EQSTYLE_TEXT;
    case EQCHAR_ONEBYTE: {
      switch (code) {
        case 45: case 208: case 209: case 301: case 464: case 465:
          return EQSTYLE_TEXT;
        default:
          break;
      }
      const SInt16 f = eq_settings().autoApplyStyle;
      if ((f & kAutoStyleVariables) && is_c_letter(code)) return EQSTYLE_VARIABLE;
      if ((f & kAutoStyleNumbers) && code <= 255 && is_c_digit(code)) return EQSTYLE_NUMBER;
      if (code == '<' || code == '>') return EQSTYLE_OPERATOR;
      return EQSTYLE_MATH;
    }
  }
  return EQSTYLE_MATH;
}

constexpr unsigned kAccentSymbol[kAccentKindCount] = {
    424, 371, 82,  695, 623, 514, 220, 643, 215, 202,  // 0-9
    201, 150, 268, 142, 60,  259, 127, 81,  172, 18,   // 10-19
    156, 204, 371, 370, 484, 61,  360, 552, 530, 339,  // 20-29
};

void set_accent(CEq* character, CEq* accent, EQACCENT position) {
  if (character == nullptr || accent == nullptr) return;
  CEqAccentInfo* info = character->GetAccentInfo();
  // The position list decides where the accent sits; removal finds the
  // list by the accent's subtype, so the two must agree.
  accent->m_subtype = position;
  accent->m_parent = character;
  accent->m_next = nullptr;
  accent->m_accent_next = nullptr;
  if (CEq* head = info->position[position]) {
    CEq* tail = list_tail(head);
    tail->m_next = accent;
    accent->m_prev = tail;
  } else {
    accent->m_prev = nullptr;
    info->position[position] = accent;
  }
  if (CEq* link = info->first) {
    while (link->m_accent_next != nullptr) link = link->m_accent_next;
    link->m_accent_next = accent;
  } else {
    info->first = accent;
  }
}

CEq* make_accent(CEq* character, ACCENT kind, EQACCENT position) {
  if (character == nullptr || character->m_type != EQTYPE_CHAR) return nullptr;
  CEq* accent = eq_create_node(position, kind);
  if (accent != nullptr) set_accent(character, accent, position);
  return accent;
}

}  // namespace

void eq_test_fail_node_allocation(long nth) { g_fail_countdown = nth > 0 ? nth : 0; }

// ---- Creators ----

CEq* eq_create_node() {
  CEq* node = new_node();
  if (node != nullptr) node->m_array.SetGrowStep(kChildArrayGrowStep);
  return node;
}

CEq* eq_create_node(EQBOX kind) {
  CEq* box = eq_create_node();
  if (box == nullptr) return nullptr;
  const EqModelSettings s = eq_settings();
  box->m_type = EQTYPE_BOX;
  box->m_subtype = kind;
  box->m_relayout_start = nullptr;
  box->m_relayout_inside = nullptr;
  const HUnit none(char(s.preferredFontSizeUnit), 0.0f);
  box->SetLineSpacing(1, none);
  box->SetLineSpacing(2, none);
  box->m_color = 0;
  box->m_flags &= ~UInt32(EQFLAG_MIN_ASCENT | EQFLAG_MIN_DESCENT);
  if (s.minBoxHeight & 1) box->m_flags |= EQFLAG_MIN_ASCENT;
  if (s.minBoxHeight & 2) box->m_flags |= EQFLAG_MIN_DESCENT;
  return box;
}

CEq* eq_create_node(EQALIGN_H h, EQALIGN_V v) {
  CEq* multibox = eq_create_node();
  if (multibox == nullptr) return nullptr;
  multibox->m_type = EQTYPE_MULTIBOX;
  multibox->m_subtype = 0;
  for (SInt32 i = 0; i < 31; ++i) multibox->SetParamLong(i, 0);
  multibox->SetAlign(h, v);
  return multibox;
}

CEq* eq_create_node(EQTEMP kind, bool vline) {
  CEq* temp = eq_create_node();
  if (temp == nullptr) return nullptr;
  temp->m_type = EQTYPE_TEMPLATE;
  temp->m_subtype = kind;
  // A new node's colour and parameters are 0 already, the template's option
  // among them.
  if (kind == EQTEMP_MATRIX) {
    try {
      temp->GetMatrixInfo();
    } catch (const MemoryFullError&) {
      delete temp;
      return nullptr;
    }
  }
  temp->SetTemplateAlign(template_align(kind, vline, eq_settings()) & 0xFF);
  return temp;
}

CEq* eq_create_node_space(char kind, unsigned value) {
  CEq* space = eq_create_node();
  if (space == nullptr) return nullptr;
  space->m_type = EQTYPE_SPACE;
  space->m_subtype = UInt8(kind);
  space->m_value = SInt32(value);
  return space;
}

CEq* eq_create_node_char(EQCHAR kind, unsigned short code) {
  return eq_create_node_char(kind, code, automatic_style(kind, code));
}

CEq* eq_create_node_char(EQCHAR kind, unsigned short code, EQSTYLE style) {
  CEq* ch = eq_create_node();
  if (ch == nullptr) return nullptr;
  ch->m_type = EQTYPE_CHAR;
  ch->m_subtype = kind;
  ch->SetFunctionIndex(-1);
  ch->m_value = code;
  ch->m_style = style;
  return ch;
}

CEq* eq_create_node(EQINTEGRAL kind, int count) {
  CEq* sign = eq_create_node();
  if (sign == nullptr) return nullptr;
  sign->m_type = EQTYPE_INTEGRAL;
  sign->m_subtype = kind;
  sign->SetParamLong(1, count);
  sign->m_color = 0;
  return sign;
}

CEq* eq_create_node(EQACCENT position, ACCENT kind) {
  CEq* accent = eq_create_node();
  if (accent == nullptr) return nullptr;
  accent->m_type = EQTYPE_ACCENT;
  accent->m_subtype = position;
  accent->SetParamLong(0, kind);
  unsigned index = 0;
  eq_get_accent_idx(kind, index);
  accent->m_value = SInt32(index);
  accent->m_color = 0;
  return accent;
}

CEq* eq_create_node(EQVARIABLE kind, short value) {
  CEq* symbol = eq_create_node();
  if (symbol == nullptr) return nullptr;
  symbol->m_type = EQTYPE_VARIABLE;
  symbol->m_subtype = kind;
  symbol->m_value = value;
  symbol->SetParamLong(0, 0);
  symbol->SetParamLong(1, 0);
  symbol->m_color = 0;
  return symbol;
}

CEq* eq_create_node_normal() { return eq_create_node(); }
CEq* eq_create_node_box(EQBOX kind) { return eq_create_node(kind); }
CEq* eq_create_node_align_box(EQALIGN_H h, EQALIGN_V v) { return eq_create_node(h, v); }
CEq* eq_create_node_template(EQTEMP kind) { return eq_create_node(kind, false); }
CEq* eq_create_node_integral(EQINTEGRAL kind, int count) { return eq_create_node(kind, count); }
CEq* eq_create_node_accent(EQACCENT position, ACCENT kind) { return eq_create_node(position, kind); }
CEq* eq_create_node_variable(EQVARIABLE kind, short value) { return eq_create_node(kind, value); }

bool eq_get_accent_idx(ACCENT kind, unsigned& index) {
  if (kind < 0 || kind >= kAccentKindCount) return false;
  index = kAccentSymbol[kind];
  return true;
}

// ---- Linking ----

CEq* eq_set_leaf(CEq* parent, CEq* list) {
  if (parent == nullptr) return nullptr;
  parent->m_row_prefix.reset();
  if (list == nullptr) {
    parent->m_child = nullptr;
    return parent;
  }
  CEq* head = list_head(list);
  parent->m_child = head;
  set_parent(head, parent);
  return parent;
}

void eq_set_append(CEq* node, CEq* list) {
  if (node == nullptr || list == nullptr) return;
  CEq* last = list_tail(node);
  CEq* head = list_head(list);
  if (head == list_head(node)) return;  // already one list: linking it to itself would make a ring
  set_parent(head, node->m_parent);
  last->m_next = head;
  head->m_prev = last;
}

CEq* eq_set_insert_next(CEq* node, CEq* list) {
  if (node == nullptr || list == nullptr) return node;
  CEq* head = list_head(list);
  if (head == list_head(node)) return node;
  CEq* tail = list_tail(list);
  set_parent(head, node->m_parent);
  tail->m_next = node->m_next;
  if (node->m_next != nullptr) node->m_next->m_prev = tail;
  head->m_prev = node;
  node->m_next = head;
  return node;
}

CEq* eq_set_insert_prev(CEq* node, CEq* list) {
  if (node == nullptr || list == nullptr) return node;
  CEq* head = list_head(list);
  if (head == list_head(node)) return node;
  // Before a first node without a parent nothing would keep hold of the
  // new head: refuse rather than lose the list.
  if (node->m_prev == nullptr && node->m_parent == nullptr) return node;
  CEq* tail = list_tail(list);
  set_parent(head, node->m_parent);
  tail->m_next = node;
  head->m_prev = node->m_prev;
  if (node->m_prev != nullptr)
    node->m_prev->m_next = head;
  else
    node->m_parent->m_child = head;
  node->m_prev = tail;
  return node;
}

void eq_set_box(CEq* box, CEq* other) {
  if (box == nullptr || other == nullptr || box->m_type != EQTYPE_BOX) return;
  if (other->m_type == EQTYPE_BOX || other->m_type == EQTYPE_MULTIBOX) {
    // Taken out of any list it is still in, so no neighbour keeps a link
    // to the freed node.
    unlink(other);
    CEq* children = other->m_child;
    other->m_child = nullptr;
    box->m_row_prefix.reset();
    box->m_child = children;
    set_parent(children, box);
    eq_dispose_all(other);
    return;
  }
  eq_set_leaf(box, other);
}

void eq_set_left_accent(CEq* character, CEq* accent) { set_accent(character, accent, EQACCENT_LEFT); }
void eq_set_right_accent(CEq* character, CEq* accent) { set_accent(character, accent, EQACCENT_RIGHT); }
void eq_set_upper_accent(CEq* character, CEq* accent) { set_accent(character, accent, EQACCENT_UPPER); }
void eq_set_lower_accent(CEq* character, CEq* accent) { set_accent(character, accent, EQACCENT_LOWER); }
void eq_set_through_accent(CEq* character, CEq* accent) { set_accent(character, accent, EQACCENT_THROUGH); }

CEq* eq_make_left_accent(CEq* character, ACCENT kind) { return make_accent(character, kind, EQACCENT_LEFT); }
CEq* eq_make_right_accent(CEq* character, ACCENT kind) { return make_accent(character, kind, EQACCENT_RIGHT); }
CEq* eq_make_upper_accent(CEq* character, ACCENT kind) { return make_accent(character, kind, EQACCENT_UPPER); }
CEq* eq_make_through_accent(CEq* character, ACCENT kind) { return make_accent(character, kind, EQACCENT_THROUGH); }

CEq* eq_remove_accent(CEq* character) {
  if (character == nullptr) return nullptr;
  CEqAccentInfo* info = character->GetAccentInfo();
  if (info->first == nullptr) return nullptr;
  CEq* before = nullptr;
  CEq* last = info->first;
  while (last->m_accent_next != nullptr) {
    before = last;
    last = last->m_accent_next;
  }
  if (before == nullptr) {  // the only accent
    *info = CEqAccentInfo();
    return last;
  }
  if (last->m_prev != nullptr) {
    last->m_prev->m_next = nullptr;
  } else if (last->m_subtype >= 0 && last->m_subtype < kAccentPositionCount &&
             info->position[last->m_subtype] == last) {
    info->position[last->m_subtype] = nullptr;
  }
  before->m_accent_next = nullptr;
  return last;
}

CEq* eq_make_multibox(CEq* node) {
  if (node == nullptr) return nullptr;
  CEq* multibox = eq_create_node(EQALIGN_H_EQUAL, EQALIGN_V_BASELINE);
  if (multibox == nullptr) return nullptr;
  multibox->m_size = node->m_size;
  if (node->m_parent != nullptr) node->m_parent->m_row_prefix.reset();
  multibox->m_parent = node->m_parent;
  multibox->m_prev = node->m_prev;
  multibox->m_next = node->m_next;
  if (node->m_prev != nullptr)
    node->m_prev->m_next = multibox;
  else if (node->m_parent != nullptr && node->m_parent->m_child == node)
    node->m_parent->m_child = multibox;
  if (node->m_next != nullptr) node->m_next->m_prev = multibox;
  node->m_prev = nullptr;
  node->m_next = nullptr;
  node->m_parent = multibox;
  multibox->m_child = node;
  return multibox;
}

// ---- Unlinking and freeing ----

void eq_dispose_all(CEq* node) {
  if (node == nullptr) return;
  for (CEq* child = node->m_child; child != nullptr;) {
    CEq* next = child->m_next;
    eq_dispose_all(child);
    child = next;
  }
  node->m_child = nullptr;
  if (node->m_type == EQTYPE_TEMPLATE && node->m_subtype == EQTEMP_MATRIX) {
    if (node->FindMatrixInfo() != nullptr) {
      CEqMatrixRecord* record = node->GetMatrixInfo();
      for (SInt32 i = 0; i < CEqMatrixRecord::kMaxRules; ++i) {
        eq_dispose_all(record->ReleaseHRule(i));
        eq_dispose_all(record->ReleaseVRule(i));
      }
    }
  }
  // Accents are owned whatever the node holding them: the setters take
  // any node in the character role.
  for (CEq* accent = node->GetAccentInfo()->first; accent != nullptr;) {
    CEq* next = accent->m_accent_next;
    delete accent;
    accent = next;
  }
  *node->GetAccentInfo() = CEqAccentInfo();
  if (node->m_type == EQTYPE_VPHANTOM || node->m_type == EQTYPE_HPHANTOM) {
    eq_dispose_all(node->m_phantom_box);
    node->m_phantom_box = nullptr;
  }
  delete node;
}

void eq_delete_all(CEq* node) {
  if (node == nullptr) return;
  unlink(node);
  eq_dispose_all(node);
}

CEq* eq_delete(CEq* node) {
  if (node == nullptr) return nullptr;
  unlink(node);
  CEq* children = node->m_child;
  node->m_child = nullptr;
  set_parent(children, nullptr);
  eq_dispose_all(node);
  return children;
}

CEq* eq_delete_list(CEq* node) {
  while (node != nullptr) {
    CEq* next = node->m_next;
    eq_delete_all(node);
    node = next;
  }
  return nullptr;
}
