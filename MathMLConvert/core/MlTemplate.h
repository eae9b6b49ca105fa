// Container nodes: every node that holds others, and the root of a tree.
#pragma once

#include <memory>
#include <vector>

#include "MathMLConvert/core/MlBase.h"

// The extended spoken-text generator of the character leaf: its text and
// the kind of run it is (2 a word of letters, 1 a number, 0 anything else),
// which decides whether a container glues it to its neighbour.
class CMlSpeechRun {
 public:
  virtual ~CMlSpeechRun() = default;
  virtual std::string GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params,
                                         int& runKind) = 0;
};

// A container's children, in the node memory.
using MlChildList = std::vector<std::unique_ptr<CMlBase>, mlnodes::NodeAllocator<std::unique_ptr<CMlBase>>>;

class CMlTemplate : public CMlBase {
 public:
  CMlTemplate() = default;
  // The children go last first: a tree is freed right after the pass that
  // wrote it out from its first node to its last, so its last nodes are the
  // ones still in the caches, and the first ones, freed last, are in the
  // caches for the next conversion's nodes (an arena cuts them there again).
  ~CMlTemplate() override {
    while (!m_vChildren.empty()) m_vChildren.pop_back();
  }

  // Appends the child and takes it over; the node, for the caller to fill.
  template <class Node>
  Node* AddChild(std::unique_ptr<Node> child) {
    Node* node = child.get();
    if (node) {
      node->SetParent(this);
      m_vChildren.push_back(std::move(child));
    }
    return node;
  }
  int GetNumOfChildren() const { return static_cast<int>(m_vChildren.size()); }
  CMlBase* GetChild(unsigned long index) const {
    return index < m_vChildren.size() ? m_vChildren[index].get() : nullptr;
  }
  bool HasChildrenType(int kind) const;
  // Hand the children back to the caller.
  std::unique_ptr<CMlBase> RemoveLastChild();
  MlChildList RemoveAllChildren();

  bool GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup, bool wrapRow,
                      const st_export_param& params) override;
  // The children from `first` up to `last` (or the end) one after the other
  // into the parent, each where its nudge puts it.
  bool GenerateChildrenMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, std::size_t first,
                              std::size_t last, bool contentMarkup, bool wrapRow, const st_export_param& params);
  // The children from `first` on as one row: an "mrow", inside "semantics"
  // under content markup.
  bool GenerateRowMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup,
                         std::size_t first, const st_export_param& params);
  std::string GenerateKvf(CMlContext& context, const st_import_param& params) override;
  void SetMathMLScriptFontSize(int& level, const double& size1, const std::string& unit1, const double& size2,
                               const std::string& unit2) override;
  std::string GenerateLatex(CMlContext& context, const st_export_param_ltx& params) override;
  std::string GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) override;
  std::string GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) override;
  std::string GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params) override;
  // The generators above as writers into a shared output: the children one
  // after the other, joined as each format joins a row. Not the Write…
  // overrides: every template that writes its own text reaches its
  // generator through the base's writer; a node that writes a plain row
  // (a box) says so.
  void WriteLatexRow(CMlContext& context, const st_export_param_ltx& params, MlStringSink& out);
  void WriteAsciiMathRow(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out);
  void WriteMathSpeechRow(CMlContext& context, const st_export_param_mathspeech& params, MlStringSink& out);
  void SetPhantomColor(unsigned colour, int colourIndex, bool force) override;
  void SetFontFaceDefaultToNone() override;

  // The small members first, in the padding after the base's.
  bool m_bAlign = false;  // a line of this multi-line holds an alignment mark
  // The colour a box fills behind its content (a framed box: its frame's
  // fill); index 0 for none. It is no style: nothing inside inherits it.
  struct Background {
    int index = 0;     // in the settings' colour table
    unsigned rgb = 0;  // 0xRRGGBB
    explicit operator bool() const { return index != 0; }
  } m_Background;
  MlChildList m_vChildren;
  // The formats without backgrounds name the one they leave out.
  void NoteBackgroundDropped(const CMlContext& context) const;
  // AsciiMath colours only what it writes: its content stays.
  void NoteAsciiMathBackgroundDropped(const CMlContext& context) const;

 protected:
  // The children's texts in a format, joined without separator.
  template <class Params>
  std::string JoinChildren(std::string (CMlBase::*generate)(CMlContext&, const Params&), CMlContext& context,
                           const Params& params) {
    std::string out;
    for (const auto& child : m_vChildren) out += (child.get()->*generate)(context, params);
    return out;
  }
  // The same, each child writing into the output.
  template <class Params>
  void WriteChildren(void (CMlBase::*write)(CMlContext&, const Params&, MlStringSink&), CMlContext& context,
                     const Params& params, MlStringSink& out) {
    for (const auto& child : m_vChildren) (child.get()->*write)(context, params, out);
  }
};

class CMlTopEquation : public CMlTemplate {
 public:
  CMlTopEquation() { m_iKind = kMlKindTop; }

  bool GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup, bool wrapRow,
                      const st_export_param& params) override;
  std::string GenerateKvf(CMlContext& context, const st_import_param& params) override;
  std::string GenerateLatex(CMlContext& context, const st_export_param_ltx& params) override;
  std::string GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) override;
  std::string GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) override;
  std::string GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params) override;
};
