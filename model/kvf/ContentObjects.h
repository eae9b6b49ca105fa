// The objects of the content section of KVF text: one writer per node type
// and one reader per object command, plugged into the tables of
// KvfObjects.cpp, with the per-kind parameter lists of stretchy symbols and
// templates. Text read here comes from outside: every count, index and code
// is checked against the model's ranges, and nesting is bounded.
#pragma once

#include "foundation/HString.h"
#include "model/CEq.h"
#include "model/kvf/KvfReader.h"
#include "model/kvf/KvfWriter.h"

// A tree the writer cannot express (a node of the wrong kind in its place):
// throws InternalAssertError.
[[noreturn]] void kvf_internal_error();

// Attribute masks of the objects.
// Boxes, multiboxes and templates carry the point size a size command gave
// them (0x20), so that they keep laying out at the size of what they hold.
inline constexpr UInt32 kKvfBoxMask = 0x7C00A2;
inline constexpr UInt32 kKvfSizeMask = 0x2;
inline constexpr UInt32 kKvfFrameMask = kKvfSizeMask | 0x20;
// Multiboxes and templates: their lists carry a colour whenever it is set,
// which is read back without adding a flag bit (only the size class's and
// the point size's bits travel with them).
inline constexpr UInt32 kKvfFrameReadMask = kKvfFrameMask | 0x80;
inline constexpr UInt32 kKvfRowBoxMask = 0x4000E2;
inline constexpr UInt32 kKvfRunMask = 0x3010FE;
inline constexpr UInt32 kKvfSymbolRunMask = 0xFA;
inline constexpr UInt32 kKvfSignMask = 0xE2;  // accents, large operators, integrals
inline constexpr UInt32 kKvfWideSymbolWriteMask = 0xA2;
inline constexpr UInt32 kKvfVariableMask = 0x4000E2;

// ---- Writers (each returns the node to write next) ----
bool eq_save_attribute(CKvfWriter& w, std::string& out, const CEq* node, UInt32 mask);
CEq* eq_save_type_box(CKvfWriter& w, std::string& out, CEq* node, CEq* stop);
CEq* eq_save_type_multibox(CKvfWriter& w, std::string& out, CEq* node, CEq* stop);
CEq* eq_save_type_rowbox(CKvfWriter& w, std::string& out, CEq* node, CEq* stop);
CEq* eq_save_type_template(CKvfWriter& w, std::string& out, CEq* node, CEq* stop);
CEq* eq_save_type_char(CKvfWriter& w, std::string& out, CEq* node, CEq* stop);
CEq* eq_save_type_accent(CKvfWriter& w, std::string& out, CEq* node, CEq* stop);
CEq* eq_save_type_variable(CKvfWriter& w, std::string& out, CEq* node, CEq* stop);
CEq* eq_save_type_largeop(CKvfWriter& w, std::string& out, CEq* node, CEq* stop);
CEq* eq_save_type_wide_symbol(CKvfWriter& w, std::string& out, CEq* node, CEq* stop);
CEq* eq_save_type_integral(CKvfWriter& w, std::string& out, CEq* node, CEq* stop);
CEq* eq_save_type_phantom(CKvfWriter& w, std::string& out, CEq* node, CEq* stop);
CEq* eq_save_type_align(CKvfWriter& w, std::string& out, CEq* node, CEq* stop);
// Struts, tab, space and fill.
CEq* eq_save_type_simple(CKvfWriter& w, std::string& out, CEq* node, CEq* stop);

// The parameter group of a stretchy symbol or a template, from "(" to ")".
void eq_save_variable_params(std::string& out, const CEq* node);
void eq_save_template_params(std::string& out, const CEq* node);
// The rule objects of a matrix template ("\HL", "\VL").
void eq_save_matrix_rules(std::string& out, const CEq* matrix);
