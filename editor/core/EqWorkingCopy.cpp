/*
 * Builds a separate editor from an equation's settings and a KVF text. The tables and switches are
 * copied first, then the text is read into the new editor, and the resulting root becomes its
 * content. The source editor is only read from.
 */
#include "editor/core/EqWorkingCopy.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "model/kvf/KvfReader.h"

std::unique_ptr<CEqEdit> ed_working_copy(CEqEdit& edit, const HString& kvf, EqCopyRate rate) {
  auto copy = std::make_unique<CEqEdit>();
  CEqEdit& c = *copy;
  std::copy(std::begin(edit.m_style), std::end(edit.m_style), std::begin(c.m_style));
  std::copy(std::begin(edit.m_size), std::end(edit.m_size), std::begin(c.m_size));
  std::copy(std::begin(edit.m_spacing), std::end(edit.m_spacing), std::begin(c.m_spacing));
  std::copy(std::begin(edit.m_gap), std::end(edit.m_gap), std::begin(c.m_gap));
  // The font table is an array of arrays, which cannot be assigned whole, so it is copied row by
  // row.
  for (size_t i = 0; i < std::size(edit.m_font); ++i)
    std::copy(std::begin(edit.m_font[i]), std::end(edit.m_font[i]), std::begin(c.m_font[i]));
  c.m_sum_index = edit.m_sum_index;
  c.m_int_index = edit.m_int_index;
  c.m_vector_accent = edit.m_vector_accent;
  // Only the lowest bit is carried over: 3 gives 1, 2 gives 0.
  c.m_no_uc_variable = edit.m_no_uc_variable & 1;
  c.m_show_base = edit.m_show_base;
  // With kOwn the copy keeps the background colour and view rate it was constructed with.
  if (rate == EqCopyRate::kDocument) {
    c.m_back_color = edit.m_back_color;
    c.m_view_rate = edit.m_view_rate;
  }
  // The reader wants its text NUL-terminated.
  const std::string text(kvf.view());
  CEq* root = eq_load(c, text.c_str(), EQSIZE_FULL);
  // The half-built copy is freed here by its unique_ptr.
  if (root == nullptr) return nullptr;
  c.SetContent(root, 1, CEqn::ChildArrays::kListed);
  return copy;
}
