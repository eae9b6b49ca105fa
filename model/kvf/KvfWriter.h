// Writing KVF text: the information and settings sections from a document,
// and the frame of the content section, whose objects the content writers
// (one per node type) put in.
#pragma once

#include <string>

#include "foundation/HString.h"
#include "model/CEqn.h"
#include "model/kvf/KvfState.h"

class CKvfWriter;

// What a caller changes of a write.
struct KvfWriteOptions {
  // The compact form the exporters hide in MathML or LaTeX output: the
  // information and settings without the lines a reader of the equation
  // does not need (title, date, window, view rate, style set, tables).
  bool compact = false;
  // The view rate "\VIEWRATE" gives in place of the document's (the EPS
  // writer's picture rate); 0 for the document's.
  SInt32 view_rate = 0;
};

// Writes one object for node; the node to write next, or null once the node
// after stop (when given) would be next.
using KvfObjectWriteFn = CEq* (*)(CKvfWriter& writer, std::string& out, CEq* node, CEq* stop);
inline constexpr SInt32 kKvfObjectTypeCount = EQTYPE_MATHSTRUCT_H + 1;
// The writer of a node type, or null.
KvfObjectWriteFn kvf_find_object_writer(SInt32 type);

class CKvfWriter {
 public:
  explicit CKvfWriter(CEqn& doc, const KvfWriteOptions& options = {});
  CKvfWriter(const CKvfWriter&) = delete;
  CKvfWriter& operator=(const CKvfWriter&) = delete;

  CEqn& doc() { return m_doc; }

  // Each part is written into a std::string, which grows by doubling; the
  // HString forms append the finished part at once (an HString's block is
  // resized to the byte at every append).
  // The whole text of the document: information, settings with every colour,
  // content. 1.
  int eq_save_all(std::string& out);
  int eq_save_all(HString& out);
  int eq_save_information(std::string& out);
  int eq_save_information(HString& out);
  // The settings section; its "\FONT" lines are the font index as it stands.
  int eq_save_setting(std::string& out, EQCOLOR_SAVEMODE mode);
  int eq_save_setting(HString& out, EQCOLOR_SAVEMODE mode);
  int eq_save_content(std::string& out);
  int eq_save_content(HString& out);
  // The root: a box as "\B", a multibox or row box as "\M"; the next node.
  CEq* eq_save_box(std::string& out, CEq* root);
  CEq* eq_save_box(HString& out, CEq* root);
  CEq* eq_save_object(std::string& out, CEq* node, CEq* stop);

  // The number of a font name in the writer's font index, given at its first
  // use.
  SInt32 font_number(const HString& name);
  // Empties the font index and numbers from 0 again.
  void reset_font_index();

 private:
  // The style, size, spacing, gap, root, font and arrow lines: as the
  // thread wrote them last when written from the same tables.
  void save_tables(std::string& out, bool short_keywords);
  void write_tables(std::string& out, bool short_keywords);
  void save_styles(std::string& out, bool short_keywords);
  void save_fonts(std::string& out);
  void save_colors(std::string& out, EQCOLOR_SAVEMODE mode);

  CEqn& m_doc;
  const KvfWriteOptions m_options;
  // The fonts the text written so far names, ordered by name, and the
  // number the next one gets.
  __fonttree_t m_fonts;
  SInt32 m_next_font = 0;
};

// Entry points in the shape the callers use.
int eq_save_all(CEqn& doc, HString& out, const KvfWriteOptions& options = {});
int eq_save_information(CEqn& doc, HString& out, const KvfWriteOptions& options = {});
int eq_save_setting(CEqn& doc, HString& out, EQCOLOR_SAVEMODE mode, const KvfWriteOptions& options = {});
