// Equations inserted at the caret: KVF text read into a tree, a tree's
// content, one node.
#pragma once

class CEq;
class CEqEdit;
struct ed_block_t;

// KVF text read into a tree and inserted at the caret; false with a
// selection (a beep) or when the text gives no tree.
bool ed_paste(CEqEdit& edit, const char* kvfText, ed_block_t* record);
// tree's content inserted at the caret (a multibox's lines split the
// caret's line); the record says where it went. The tree is taken (its
// emptied root freed) only on true.
bool ed_buffer_paste(CEqEdit& edit, CEq* tree, ed_block_t* record);
// Whether a tree read from KVF text holds nothing to insert: no child, or
// one empty line.
bool ed_is_empty_equation(const CEq* tree);
// One node inserted after the caret with the attributes at the caret.
CEq* ed_insert_eq(CEqEdit& edit, CEq* node);
