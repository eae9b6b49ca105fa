// The base of every conversion node: kind, parent, own style, the six
// generators (MathML, KVF, LaTeX, AsciiMath, WolframAlpha, spoken text) and
// the helpers they share.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <string_view>

#include "MathMLConvert/core/MlAttribute.h"
#include "MathMLConvert/core/MlNodeMemory.h"
#include "MathMLConvert/core/MlParam.h"
#include "MathMLConvert/core/MlTextSink.h"
#include "MathMLConvert/core/MlXML.h"

class CMlContext;
class CMlTemplate;

// Node kinds; generators test children and siblings by them.
enum : int {
  kMlKindNone = 0,
  kMlKindTop = 1,
  kMlKindMultiLine = 2,
  kMlKindBox = 3,
  kMlKindSymbol = 4,
  kMlKindSpace = 5,
  kMlKindFence = 6,
  kMlKindAccent = 7,
  kMlKindUnderOver = 8,
  kMlKindCharacter = 9,
  kMlKindScript = 10,
  kMlKindMultiScript = 11,
  kMlKindFraction = 12,
};

// The text a writer puts into an output of its own: the generator of a
// node that writes in place.
template <class Write>
std::string MlWrittenText(Write&& write) {
  MlStringSink out;
  write(out);
  return std::move(out.Text());
}

class CMlBase {
 public:
  explicit CMlBase(int kind = kMlKindNone) : m_iKind(kind) {}
  // A node made with its record: copied once, not made empty and then
  // assigned (a reader makes a record for nearly every leaf).
  CMlBase(int kind, const CMlAttribute& attribute) : m_pAttribute(NewRecord(attribute)), m_iKind(kind) {}
  virtual ~CMlBase() {
    if (HasOwnAttribute()) DeleteRecord(m_pAttribute);
  }
  CMlBase(const CMlBase&) = delete;
  CMlBase& operator=(const CMlBase&) = delete;

  // Nodes live in the conversion's node memory (MlNodeMemory.h).
  static void* operator new(std::size_t bytes) { return mlnodes::NewNode(bytes); }
  static void operator delete(void* node, std::size_t bytes) noexcept { mlnodes::DeleteNode(node, bytes); }

  // The six generators. The context is the running conversion's: its
  // settings and the limits of the KVF being written.
  virtual bool GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup,
                              bool wrapRow, const st_export_param& params);
  virtual std::string GenerateKvf(CMlContext& context, const st_import_param& params);
  // Gives leaves inside scripts explicit sizes: level 2 the script size,
  // deeper levels the second-order script size; level 1 changes nothing.
  virtual void SetMathMLScriptFontSize(int& level, const double& size1, const std::string& unit1,
                                       const double& size2, const std::string& unit2);
  virtual std::string GenerateLatex(CMlContext& context, const st_export_param_ltx& params);
  virtual std::string GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params);
  virtual std::string GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params);
  virtual std::string GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params);
  // The four text generators above, appending to one output shared by the
  // whole tree instead of returning the text: a node that holds others
  // writes its children into it in place, so a deep tree's text is made
  // once rather than copied into every level above. A node without a
  // writer of its own appends what its generator returns.
  virtual void WriteLatex(CMlContext& context, const st_export_param_ltx& params, MlStringSink& out);
  virtual void WriteAsciiMath(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out);
  virtual void WriteWolframAlpha(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out);
  virtual void WriteMathSpeech(CMlContext& context, const st_export_param_mathspeech& params, MlStringSink& out);
  // "{", the node's LaTeX, "}".
  void WriteLatexInBraces(CMlContext& context, const st_export_param_ltx& params, MlStringSink& out) {
    out.Write("{");
    WriteLatex(context, params, out);
    out.Write("}");
  }
  // Whether the node's MathML is a single element; a container puts a node
  // that writes several in a row where one element must stand.
  virtual bool WritesOneMathMLElement(const CMlContext& context, bool contentMarkup) const { return true; }
  // Has the node's MathML token carry a combining overlay after its one
  // character (a through accent on the character, which Unicode draws so);
  // false, nothing kept, for a node that is not one character in one token.
  virtual bool CarryOverlay(char32_t) { return false; }
  virtual void SetPhantomColor(unsigned colour, int colourIndex, bool force);
  virtual void SetFontFaceDefaultToNone();

  // The node's own style record. Most nodes keep the default one, shared:
  // a record of their own is made on the first write (EditAttribute,
  // SetAttribute), next to the node in its memory.
  const CMlAttribute& Attribute() const { return *m_pAttribute; }
  CMlAttribute& EditAttribute() {
    if (!HasOwnAttribute()) m_pAttribute = NewRecord(kDefaultAttribute);
    // Only the shared default is const; a record of the node's own is not.
    return const_cast<CMlAttribute&>(*m_pAttribute);
  }
  // Taken by value: a record made for the node is moved in, its strings
  // with it.
  void SetAttribute(CMlAttribute attribute) {
    if (HasOwnAttribute())
      EditAttribute() = std::move(attribute);
    else
      m_pAttribute = NewRecord(std::move(attribute));
  }
  bool HasOwnAttribute() const { return m_pAttribute != &kDefaultAttribute; }
  // The attribute of the nearest set ancestor (the node itself not
  // included); null when no ancestor has one. Kept per node while a
  // MlStyleEra lives: constant time a node over a whole walk.
  const CMlAttribute* GetExistAttribute() const;
  // The one writer of m_pParent (a new parent can change every answer below).
  void SetParent(CMlTemplate* parent) {
    m_pParent = parent;
    MlStyleEra::Changed();
  }
  // The attribute of the equation: its top node's; unset for a node with no
  // parent.
  const CMlAttribute& EquationAttribute() const;
  // Whether a child of the parent, this node included, has the kind.
  bool HasSiblingType(int kind) const;
  std::string GetColor() const;     // "#rrggbb"
  static std::string HexColour(unsigned rgb);  // "#rrggbb"
  // The size as a MathML length: "12.0pt", "145.0%", "0.2in"; a size in
  // quarter millimetres (q), which MathML has no unit for, in millimetres.
  std::string GetFontSize() const;
  std::string GetFontFace() const;  // "bold", "italic", "bold-italic" or ""

  // AsciiMath's "color(#rrggbb)(...)" around what `write` puts into the
  // output, where the node's colour is not the one around it.
  template <class Write>
  void WriteInAsciiMathColour(MlStringSink& out, Write&& write) const {
    const bool colour = WritesAsciiMathColour();
    if (colour) out.Write("color(" + HexColour(Attribute().m_uiColor) + ")(");
    write();
    if (colour) out.Write(")");
  }
  // Whether the node's colour is not the one around it.
  bool WritesAsciiMathColour() const {
    bool colour, size, face;
    CheckAttributeChange(colour, size, face, false);
    return colour;
  }

  static std::string PutAsciiMathParenthesis(const std::string& text);
  // The same around what `write` puts into the output: the parenthesis is
  // taken back when the text is shorter than two characters.
  template <class Write>
  static void WriteInAsciiMathParenthesis(MlStringSink& out, Write&& write) {
    const std::size_t open = out.Size();
    out.Write("(");
    write();
    if (NeedsAsciiMathParenthesis(out.Size() - open - 1))
      out.Write(")");
    else
      out.Text().erase(open, 1);
  }
  static bool NeedsAsciiMathParenthesis(std::size_t length) { return length >= 2; }
  // An operand that AsciiMath would end after its first item, written by
  // `write` as one invisible group: "int_0^1 {:x dx:}". The group's open is
  // written first and taken back when not wanted.
  template <class Write>
  static void WriteAsciiMathOperand(MlStringSink& out, Write&& write) {
    std::string& text = out.Text();
    const std::size_t open = text.size();
    text += "{:";
    write();
    if (NeedsAsciiMathGroup(BlanksTrimmed(std::string_view(text).substr(open + 2)))) {
      TrimBlanksFrom(text, open + 2);
      text += ":}";
    } else {
      text.erase(open, 2);
    }
  }
  // Whether an operand (trimmed) needs that group.
  static bool NeedsAsciiMathGroup(std::string_view trimmed);
  // Whether the text is one invisible group "{:...:}" from end to end.
  static bool IsOneAsciiMathGroup(std::string_view text);
  static std::string RemoveParenthesisAndTrim(const std::string& text);
  // The same for the text from `mark` on, in place.
  static void RemoveParenthesisAndTrimFrom(std::string& text, std::size_t mark);
  // No leading blanks; a run of trailing blanks becomes one blank.
  static std::string TrimString(const std::string& text);
  // No blanks at either end.
  static std::string TrimBlanks(const std::string& text) { return std::string(BlanksTrimmed(text)); }
  static std::string_view BlanksTrimmed(std::string_view text);
  // The same for the text from `mark` on, in place.
  static void TrimBlanksFrom(std::string& text, std::size_t mark);
  static std::string GetDash(const st_export_param_mathspeech& params);
  // Position 1 a blank before, 2 after, 3 both.
  static std::string AddDash(const std::string& phrase, const st_export_param_mathspeech& params, int position);

  // MathML style wrapping.
  CMlXMLElement MakePresentationSementics(bool contentMarkup, CMlXMLDocument& doc, CMlXMLElement& parent);
  CMlXMLElement MakePresentationSementicsStyle(bool contentMarkup, CMlXMLDocument& doc, CMlXMLElement& parent,
                                               bool unused);
  void CheckAttributeChange(bool& colourChanged, bool& sizeChanged, bool& faceChanged, bool withStyle) const;
  // Where the node's MathML goes: the parent, or for a nudged node an
  // "mpadded" in it that moves the node's ink by its nudges and leaves its
  // room where it was, as the program draws a nudge.
  CMlXMLElement NudgedTarget(CMlXMLDocument& doc, CMlXMLElement& parent) const;
  // A token of a node in a font of its own (not its style's) names it:
  // "fontfamily" for MathML readers and the CSS font for browsers, which
  // read no "fontfamily".
  void SetOwnFont(CMlXMLElement& token) const;
  // Names the font on an element in both those ways.
  static void SetFontFamily(CMlXMLElement& element, const std::string& name);
  void AppendEntityReference(const std::string& name, CMlXMLDocument& doc, CMlXMLElement& element);
  void AppendWarningComment(const std::string& message, int number, CMlXMLDocument& doc, CMlXMLElement& element);

  // KVF attribute lists. form 0 leaves, 1 a structure node's own attribute
  // with its variable command, 2 the template form after "\T".
  std::string GenerateKvfAttribute(const st_import_param& params, int form, bool withSize) const;
  std::string GenerateKvfAttribute(const st_import_param& params, const CMlAttribute& attribute, int form,
                                   bool withSize) const;
  std::string GenerateKvfTemplateAttribute(const st_import_param& params) const;
  // A list ("" or "[...]") with a background colour in its eleventh place.
  static std::string WithKvfBackground(const std::string& list, int colourIndex);

  // LaTeX output. The node's text wrapped in its own colour, face or
  // alphabet, size and nudges where they differ from its surroundings; the
  // size command comes from the conversion's settings.
  std::string GenarateLatexAttribute(const CMlContext& context, const std::string& text,
                                     const st_export_param_ltx& params);
  // The text on a fill of the colour, in a frame of the frame colour when
  // one is given ("\colorbox", "\fcolorbox"). Only documents with the colour
  // package have them: elsewhere the text alone, and the loss named.
  static std::string LatexColourBox(const CMlContext& context, const std::string& text, unsigned fill,
                                    std::optional<unsigned> frame, const st_export_param_ltx& params);
  // The same for the text written into the output from `mark` on: the
  // wrapping is put around it in place.
  void WrapLatexAttribute(const CMlContext& context, MlStringSink& out, std::size_t mark,
                          const st_export_param_ltx& params);
  // "  Please use " and the names of the packages of the mask; empty for 0.
  static std::string GetAvailablePackageComment(uint32_t mask);
  static std::string AppendLatexWarningComment(const std::string& message, const std::string& detail,
                                               const std::string& lineEnd);
  static std::string PutLatexParenthesis(const std::string& text, int kind);

 private:
  // The record every node starts with, and the unset style a lookup finds
  // where no node sets one. A record in each node made a large tree
  // outgrow the caches; most nodes never write theirs.
  static const CMlAttribute kDefaultAttribute;
  template <class Record>
  static const CMlAttribute* NewRecord(Record&& record) {
    void* slot = mlnodes::NewNode(sizeof(CMlAttribute));
    try {
      return new (slot) CMlAttribute(std::forward<Record>(record));
    } catch (...) {
      mlnodes::DeleteNode(slot, sizeof(CMlAttribute));
      throw;
    }
  }
  static void DeleteRecord(const CMlAttribute* record) noexcept {
    record->~CMlAttribute();
    mlnodes::DeleteNode(const_cast<CMlAttribute*>(record), sizeof(CMlAttribute));
  }

  const CMlAttribute* m_pAttribute = &kDefaultAttribute;

  // What GenarateLatexAttribute puts before and after the text.
  void LatexAttributeWrapping(const CMlContext& context, std::string_view text, const st_export_param_ltx& params,
                              std::string& before, std::string& after);

  // GetExistAttribute's answer, and the era it holds for.
  mutable CMlBase* m_pNearestSet = nullptr;
  mutable uint64_t m_uNearestSetEra = 0;

 public:
  CMlTemplate* m_pParent = nullptr;  // not owned; only containers hold nodes; set by SetParent
  // Last: a derived class's small members fill the padding after it.
  int m_iKind;
};
