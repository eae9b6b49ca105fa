/*
 * Keeps, for each character, the look it had before and after an action's steps, and puts one or
 * the other back. A step first fills m_Noted, either with a snapshot of the whole tree (Before,
 * then After) or one character at a time through the document's restyle watch (KeyWatch, then
 * AfterKey). Both ways compare the notes with the present looks and fold the differences into
 * m_Entries. Restoring walks the tree and asks m_Entries first, the caller's snapshot second.
 */
#include "editor/core/EqAutoStyles.h"

#include <vector>

#include "model/EqKinds.h"

namespace {

thread_local long t_looks_taken = 0;

// Calls visit on every character of the tree, without recursion: trees may
// nest thousands of levels deep.
template <typename Visit>
void for_each_character(CEq* root, Visit visit) {
  // An explicit stack: a node's phantom box comes off first, then its children, then its next
  // sibling, so siblings after root are visited too.
  std::vector<CEq*> pending;
  if (root != nullptr) pending.push_back(root);
  while (!pending.empty()) {
    CEq* node = pending.back();
    pending.pop_back();
    if (node->m_type == EQTYPE_CHAR) visit(node);
    if (node->m_next != nullptr) pending.push_back(node->m_next);
    if (node->m_child != nullptr) pending.push_back(node->m_child);
    if (node->m_phantom_box != nullptr) pending.push_back(node->m_phantom_box);
  }
}

}  // namespace

long CAutoStyles::looks_taken() { return t_looks_taken; }

CAutoStyles::Look CAutoStyles::look_of(const CEq* node) {
  ++t_looks_taken;
  return {node->m_style, node->GetFunctionIndex(), node->m_flags & EQFLAG_STYLE};
}

void CAutoStyles::set_look(CEq* node, const Look& look) {
  node->m_style = look.style;
  node->SetFunctionIndex(look.function);
  // The old bit is cleared first, so that a look with byHand 0 also takes a hand-set mark away.
  node->m_flags = (node->m_flags & ~UInt32(EQFLAG_STYLE)) | look.byHand;
  node->m_flags |= kEqStateRecalc;
}

CAutoStyles::Snapshot::Snapshot(CEq* root) {
  for_each_character(root, [&](CEq* node) { m_Looks.emplace(node, look_of(node)); });
}

const CAutoStyles::Look* CAutoStyles::Snapshot::Find(const CEq* node) const {
  const auto found = m_Looks.find(node);
  return found != m_Looks.end() ? &found->second : nullptr;
}

void CAutoStyles::Before(CEq* root) {
  m_Root = root;
  m_Noted = Snapshot(root);
}

void CAutoStyles::note_change(const CEq* node, const Look& was, const Look& now) {
  const auto entry = m_Entries.find(node);
  if (entry != m_Entries.end()) {
    // Only the later look moves: a style going from A to B in one step and from B to C in the next
    // leaves {A, C}.
    entry->second.after = now;
  } else if (!(now == was)) {
    m_Entries.emplace(node, Entry{was, now});
  }
}

void CAutoStyles::After() {
  for_each_character(m_Root, [&](CEq* node) {
    const Look now = look_of(node);
    const auto noted = m_Noted.m_Looks.find(node);
    if (noted == m_Noted.m_Looks.end()) {
      // Brought by this step (or by an earlier one of the run and back).
      m_Entries[node].after = now;
      return;
    }
    const Look was = noted->second;
    m_Noted.m_Looks.erase(noted);  // what stays noted was taken away
    note_change(node, was, now);
  });
  // The nodes left here are no longer in the tree, so they serve as keys only and are not
  // dereferenced.
  for (const auto& [node, was] : m_Noted.m_Looks) {
    const auto entry = m_Entries.find(node);
    if (entry == m_Entries.end()) {
      m_Entries.emplace(node, Entry{was, std::nullopt});
    } else if (!entry->second.before) {
      m_Entries.erase(entry);  // brought and taken away within the run
    } else {
      entry->second.after.reset();
    }
  }
  m_Noted.m_Looks.clear();
}

void CAutoStyles::Cancel() { m_Noted.m_Looks.clear(); }

CAutoStyles::KeyWatch::KeyWatch(CAutoStyles& styles, CEqn& doc, CEq* row)
    : m_Doc(doc), m_Previous(doc.m_restyle_watch) {
  styles.m_Row = row;
  // Leftover notes would pass for first looks, because restyling() does not replace a note already
  // there.
  styles.m_Noted.m_Looks.clear();
  doc.m_restyle_watch = &styles;
}

// Puts back the watch found at construction, so nested watches must end in reverse order.
CAutoStyles::KeyWatch::~KeyWatch() { m_Doc.m_restyle_watch = m_Previous; }

void CAutoStyles::restyling(CEq* node) {
  // The first look of the step is the one it changed.
  if (node->m_parent == m_Row && node->m_type == EQTYPE_CHAR) m_Noted.m_Looks.emplace(node, look_of(node));
}

void CAutoStyles::AfterKey(const CEq* brought) {
  if (brought != nullptr && brought->m_parent == m_Row && brought->m_type == EQTYPE_CHAR) {
    // The new node may have been restyled within the same key; without this, that look would count
    // as one from before the Do.
    m_Noted.m_Looks.erase(brought);
    m_Entries[brought].after = look_of(brought);
  }
  for (const auto& [node, was] : m_Noted.m_Looks) note_change(node, was, look_of(node));
  m_Noted.m_Looks.clear();
}

bool CAutoStyles::restore(CEq* root, const Snapshot& shown, std::optional<Look> Entry::*which) const {
  bool changed = false;
  for_each_character(root, [&](CEq* node) {
    // A record with no look on the wanted side falls through to the snapshot; a character found in
    // neither stays as it is.
    const Look* want = nullptr;
    if (const auto entry = m_Entries.find(node); entry != m_Entries.end() && (entry->second.*which).has_value())
      want = &*(entry->second.*which);
    else
      want = shown.Find(node);
    if (want == nullptr || look_of(node) == *want) return;
    set_look(node, *want);
    changed = true;
  });
  return changed;
}

bool CAutoStyles::RestoreBefore(CEq* root, const Snapshot& shown) const { return restore(root, shown, &Entry::before); }
bool CAutoStyles::RestoreAfter(CEq* root, const Snapshot& shown) const { return restore(root, shown, &Entry::after); }
