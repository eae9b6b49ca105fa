// The relinking the editing actions share. A run is a chain of siblings
// given by its first and last node. A run cut out of its box keeps its inner
// links and its parent pointers, but no link into the tree (its ends point
// nowhere), so the action holding it can link it back, or free it, without
// touching the tree. None of these allocates or frees, and none rebuilds
// child arrays: the caller rebuilds those of the boxes it changed.
#pragma once

class CEq;
class CEqn;

namespace edrun {

// The last node of the chain that starts at node; null for null.
CEq* chain_end(CEq* node);
// The first node of the chain that ends at node; null for null.
CEq* chain_start(CEq* node);
// The last child of box; null when it is empty.
CEq* last_child(const CEq* box);
// Whether node is a child of box.
bool is_child(const CEq* box, const CEq* node);

// Cuts [first, last] out of their box.
void cut(CEq* first, CEq* last);
// Links [first, last] into box after `after` (at the start when null).
void link_after(CEq* box, CEq* after, CEq* first, CEq* last);
// Moves the children of `from` after node `after` (null: from the start)
// to the end of `to`; nothing when there are none.
void move_children_after(CEq* from, CEq* after, CEq* to);

// node takes old's place: old's parent, siblings, and the link that named
// old (its previous sibling's, its parent's first child, or the document's
// root). old keeps its children and points nowhere.
void replace(CEqn& doc, CEq* old, CEq* node);

// Frees the chain that starts at first, each node with all it holds.
void free_chain(CEq* first);

}  // namespace edrun
