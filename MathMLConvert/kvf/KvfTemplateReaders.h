// The readers of the "\T" items of structure elements, for the template
// table (KvfStructures.cpp), and the reading steps they share. Each reader
// takes the items of the item's body, makes the node, appends it to the
// parent before any box is read, and reads the boxes in order, stopping at
// the first that fails. False with the error recorded.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "MathMLConvert/kvf/KvfReader.h"

namespace kvftemplates {

// ---- shared steps

// The items of the template's body; error 3 with the reader's detail when
// there are fewer than minimum.
bool SplitBody(CMlKvfReader& reader, const kvfscan::Item& item, std::size_t minimum, const char* where,
               std::span<const kvfscan::Item>& out);
// The stretchy kind a sign item names: the first number of its parameters.
// With requireSign the item must be a "\V" item. Error 3 with the reader's
// detail for an item without parameters (or not "\V" when required).
bool ReadVariable(CMlKvfReader& reader, const kvfscan::Item& sign, bool requireSign, const char* where, int& out);
// The node's attribute: the list of the body's last item (a sign item), with
// the nudges of the template's own list where the policy reads them.
void ReadNodeAttribute(CMlKvfReader& reader, const kvfscan::Item& item, const kvfscan::Item& lastItem,
                       const CMlTemplate& parent, CMlBase& node);

// ---- readers (the template number as dispatched)

bool ReadFence(CMlKvfReader& reader, int number, const kvfscan::Item& item, CMlTemplate& parent);
bool ReadUpperLowerHorizontal(CMlKvfReader& reader, int number, const kvfscan::Item& item, CMlTemplate& parent);
bool ReadMid(CMlKvfReader& reader, int number, const kvfscan::Item& item, CMlTemplate& parent);
bool ReadFraction(CMlKvfReader& reader, int number, const kvfscan::Item& item, CMlTemplate& parent);
bool ReadRoot(CMlKvfReader& reader, int number, const kvfscan::Item& item, CMlTemplate& parent);
bool ReadMatrix(CMlKvfReader& reader, int number, const kvfscan::Item& item, CMlTemplate& parent);
bool ReadScript(CMlKvfReader& reader, int number, const kvfscan::Item& item, CMlTemplate& parent);
bool ReadSlot(CMlKvfReader& reader, int number, const kvfscan::Item& item, CMlTemplate& parent);
bool ReadIntegral(CMlKvfReader& reader, int number, const kvfscan::Item& item, CMlTemplate& parent);
bool ReadSum(CMlKvfReader& reader, int number, const kvfscan::Item& item, CMlTemplate& parent);
bool ReadLongArrow(CMlKvfReader& reader, int number, const kvfscan::Item& item, CMlTemplate& parent);
bool ReadUnderOver(CMlKvfReader& reader, int number, const kvfscan::Item& item, CMlTemplate& parent);

// The multi-line node for "\M", with its line boxes.
std::unique_ptr<CMlTemplate> MakeMultiLine(int alignH, int alignV, int lines);
// Template 51 is a box around the multi-line box it shows: what it wraps is
// read in its place, and written as the multi-line box is.
bool ReadMultiLineTemplate(CMlKvfReader& reader, int number, const kvfscan::Item& item, CMlTemplate& parent);

}  // namespace kvftemplates

struct KvfScriptGroup;

namespace kvftemplates {

// A base with its left and right sub- and superscript templates.
bool ReadMultiScript(CMlKvfReader& reader, const KvfScriptGroup& group, CMlTemplate& parent);

}  // namespace kvftemplates
