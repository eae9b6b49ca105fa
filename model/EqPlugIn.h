// The flat functions through which the EPS, SVG and TeX dialect writers read
// an equation: each takes the document as an untyped pointer (a CEqn*) and
// answers plain values, so that a writer needs none of the model's class
// declarations. A null document (or node) answers the function's default and
// touches nothing; so does a row, entry or style number outside its table.
// "View" lengths are layout lengths at the document's current view rate;
// "points" are lengths at 100 %.
#pragma once

#include "model/CEq.h"
#include "platform/memory/MacMemory.h"

// ---- View rate and layout ----
// Sets the view rate and lays the tree out again; the model's answer (0).
int eq_set_view_rate_plug_in(void* doc, int rate);
// Lays the whole tree out; its root, or null (null).
CEq* eq_calc_plug_in(void* doc);
// The view rate in per cent (400).
int get_cur_view_rate_plug_in(void* doc);

// ---- A node's font and size ----
float eq_get_font_size_plug_in(void* doc, CEq* node);  // view length (0)
// The node's font name as a C string in a new block the caller disposes (null).
Handle eq_get_font_name_plug_in(void* doc, CEq* node);
SInt16 eq_get_font_face_plug_in(void* doc, CEq* node);  // 1 bold, 2 italic (0)
SInt16 eq_get_font_num_plug_in(void* doc, CEq* node);   // family number (0)
// The point size of the node's size class (0).
float eq_get_size_base_plug_in(void* doc, CEq* node);
// Spacing entry n as a view length for the node's size class (0).
float get_spacetbl_plug_in(void* doc, CEq* node, SInt16 entry);

// ---- Tables ----
// Row n (0-15) of the document's font table (null).
const UInt8* DefaultEqFontTbl_plug_in(void* doc, SInt16 row);
// A field of a shared symbol-table row by kind: 0 its font index, 1 its
// character code, 2 its first field, 3 the field between font index and
// code; others 0. The document's integral form is copied into the integral
// rows first, also for another kind (0).
SInt16 get_fidx_from_sbtable_plug_in(void* doc, SInt16 row, SInt16 kind);
// The name text of a symbol-table row, such as "\int" (null).
const char* get_sbtb_plug_in(void* doc, long row);
// The font slot of style n in the default style table, not the document's (0).
SInt16 get_styletbl_plug_in(void* doc, SInt16 style);
// The shared symbol table's size as stored, in bytes (0).
long get_sytable_size_plug_in(void* doc);
// The first symbol-table row of the names starting with that character (-1).
long get_sytable_off_plug_in(void* doc, int code);

// ---- Arrow heads ----
// Point index of the left (right) arrow head: which 0 its x, 1 its y,
// another value 0 (0). The records hold points, not glyph codes.
SInt32 get_left_arrow_glyph_plug_in(void* doc, SInt16 index, SInt16 which);
SInt32 get_right_arrow_glyph_plug_in(void* doc, SInt16 index, SInt16 which);
SInt16 get_arrow_glyph_count_plug_in(void* doc, UInt8 left);  // (0)
// The record's stored width (width true) or height (0).
SInt32 get_arrow_glyph_width_or_height_plug_in(void* doc, UInt8 width, UInt8 left);
// View size of the node's size class / (the record's base size x the
// document's full size); 1.0 for a base size or full size of 0 (a damaged
// record) or a ratio that is not finite (1.0).
float get_left_arrow_glyph_ratio_plug_in(void* doc, CEq* node);
float get_right_arrow_glyph_ratio_plug_in(void* doc, CEq* node);

// ---- Names and size classes ----
// Whether the run is a known function name; its table position and length (0).
UInt8 eq_is_function_plug_in(void* doc, CEq* node, long* position, long* length);
UInt8 eq_is_function_str_plug_in(void* doc, const char* text, long* position, long* length);
EQSIZE eq_size_script_plug_in(void* doc, EQSIZE size);  // (0)
EQSIZE eq_size_symbol_plug_in(void* doc, EQSIZE size);  // (0)

// ---- Radicals ----
// The width of a radical sign's tail as a view length: it grows with the
// radicand's height beyond one font size and never exceeds its cap (0; 0
// without a radicand).
float get_sqrt_tailwidth(void* doc, CEq* node);
