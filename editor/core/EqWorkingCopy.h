// A working copy of an equation: a new editor set as the document is (its
// style, size, spacing, gap and font tables, sum and integral symbols,
// vector accent, upright-variable and show-base switches) holding a given
// KVF text, laid out. Copies, pictures, drags and the text formats draw and
// write the selection from one, never from the document itself.
#pragma once

#include <memory>

#include "editor/core/CEqEdit.h"

// What else the copy takes from the document: Copy and pictures take its
// view rate and background colour too; a drag takes neither.
enum class EqCopyRate { kDocument, kOwn };

// The working copy of edit holding kvf; null when the text cannot be read.
std::unique_ptr<CEqEdit> ed_working_copy(CEqEdit& edit, const HString& kvf, EqCopyRate rate = EqCopyRate::kDocument);
