/*
 * Turns the recorder's nodes into sorted records. The constructor copies each marked node's
 * rectangle, key and marks, and Add files the record as a fill, as the tail of an existing chain,
 * or as a new tree entry ordered by fcmp_epsf. The nodes must be alive during construction,
 * because the keys and the fill test read them.
 */
#include "export/marks/DisplayList.h"

#include <cstring>

#include "model/CEqn.h"

namespace {

template <class T>
SInt16 Compare(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

bool Inside(const EPSF& a, const EPSF& b) {
  return a.left >= b.left && a.top >= b.top && a.right <= b.right && a.bottom <= b.bottom;
}

bool SameRect(const EPSF& a, const EPSF& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool OrderedByPlace(SInt32 type) { return type == EQTYPE_BOX || type == EQTYPE_TEMPLATE || type == EQTYPE_VARIABLE; }

// A box with children or a template: what such a node draws itself is its
// background, drawn under everything inside it.
bool IsFill(const CEq& node) {
  return (node.m_type == EQTYPE_BOX && node.m_child != nullptr) || node.m_type == EQTYPE_TEMPLATE;
}

// box_color is copied here but CompareKeys leaves it out, so variables, boxes and templates alone
// are separated by it, at the end of fcmp_epsf. Records of other types chain even when their box
// colours differ.
EpsfKey KeyOf(CEqn& doc, CEq& node) {
  EpsfKey k;
  k.type = node.m_type;
  k.nudge_h = node.m_nudge.h;
  k.nudge_v = node.m_nudge.v;
  k.subtype = node.m_subtype;
  k.size = node.m_size;
  k.style = UInt8(node.m_style);
  k.part = node.m_part;
  k.font = std::string(doc.eq_get_font_name(&node).view());
  k.font_size = doc.eq_get_font_size(&node);
  k.face = doc.eq_get_font_face(&node);
  k.color = node.m_color;
  k.box_color = node.m_back_color;
  return k;
}

SInt16 CompareKeys(const EpsfKey& a, const EpsfKey& b) {
  if (SInt16 c = Compare(a.type, b.type)) return c;
  if (SInt16 c = Compare(a.nudge_h, b.nudge_h)) return c;
  if (SInt16 c = Compare(a.nudge_v, b.nudge_v)) return c;
  if (SInt16 c = Compare(a.subtype, b.subtype)) return c;
  if (SInt16 c = Compare(a.size, b.size)) return c;
  if (SInt16 c = Compare(a.style, b.style)) return c;
  if (SInt16 c = Compare(a.part, b.part)) return c;
  if (int c = std::strcmp(a.font.c_str(), b.font.c_str())) return c < 0 ? -1 : 1;
  if (SInt16 c = Compare(a.font_size, b.font_size)) return c;
  if (SInt16 c = Compare(a.face, b.face)) return c;
  return Compare(a.color, b.color);
}

SInt16 TreeCompare(const void* key, const void* data) {
  return fcmp_epsf(static_cast<const EPSF*>(key), static_cast<const EPSF*>(data));
}

// The records belong to the list's own store.
void KeepRecord(const void*) {}

}  // namespace

SInt16 fcmp_epsf(const EPSF* a, const EPSF* b) {
  if (a == nullptr || b == nullptr || a->node == nullptr || b->node == nullptr) return -1;
  if (SInt16 c = CompareKeys(a->key, b->key)) return c;
  if (!OrderedByPlace(a->key.type)) return 0;
  if (!SameRect(*a, *b)) {
    // The enclosing record sorts first: (10,10,20,20) lies within (0,0,50,50), so as a it gives 1
    // and is drawn later, on top.
    if (Inside(*a, *b)) return 1;
    if (Inside(*b, *a)) return -1;
  }
  if (SInt16 c = Compare(a->left, b->left)) return c;
  if (SInt16 c = Compare(a->top, b->top)) return c;
  // The operands are swapped to make the order descending.
  return Compare(b->key.box_color, a->key.box_color);
}

DisplayList::DisplayList(CEqn& doc, const MarkRecorder& marks, SInt32 dh, SInt32 dv)
    : m_tree(TreeCompare, KeepRecord), m_dh(dh), m_dv(dv) {
  for (const NodeMarks& n : marks.nodes()) {
    // A node that drew nothing gets no record.
    if (n.marks.empty()) continue;
    auto record = std::make_unique<EPSF>();
    record->left = n.bounds.left + dh;
    record->top = n.bounds.top + dv;
    record->right = n.bounds.right + dh;
    record->bottom = n.bounds.bottom + dv;
    record->node = n.node;
    record->key = KeyOf(doc, *n.node);
    // The marks are not shifted with the rectangle above; whoever draws them has to apply dh() and
    // dv().
    record->marks = n.marks;
    Add(std::move(record));
  }
}

DisplayList::~DisplayList() = default;

void DisplayList::Add(std::unique_ptr<EPSF> record) {
  // The raw pointer stays valid when m_records grows, since the vector moves the owning pointers
  // and not the records.
  EPSF* r = record.get();
  m_records.push_back(std::move(record));
  if (IsFill(*r->node)) {
    m_fills.push_back(r);
    return;
  }
  // The tree holds the first record of a chain only. Appending at the tail keeps records with
  // equal keys in the order the recorder met their nodes.
  if (auto* first = static_cast<EPSF*>(m_tree.Search(r))) {
    while (first->next != nullptr) first = first->next;
    first->next = r;
    return;
  }
  m_tree.Insert(r);
}
