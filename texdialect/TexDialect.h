// The program's TeX dialect: a TeX-like text that mirrors the equation tree
// one node at a time, written between "$$" and "$$" (see TexWriter.h for how
// each node is written). Saving as TeX, Copy, drags and the TeX annotation of
// a copy ask for it here.
#pragma once

#include "platform/memory/MacMemory.h"

class CEq;
class CEqn;

// The dialect text of node (the root box or multibox of document; another
// node type gives "$$$$"), NUL-terminated, in a new block the caller owns.
// minimumPlainTeX (bit 0) asks for the form that plain TeX reads more
// readily: no "\size", "\sqrt[n]" roots, "\left"/"\right" fences only.
// Null without a document or a node. Running out of memory throws
// MemoryFullError and leaves nothing behind.
Handle ExportTex(CEqn* document, CEq* node, UInt8 minimumPlainTeX);

// The number of nodes in the sibling list that holds node; 0 for null.
SInt32 eq_get_node_count(const CEq* node);
