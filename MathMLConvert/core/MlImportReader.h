// The frame every importer of text into KVF shares: one conversion's
// context, header information and settings, the root of its tree, the
// eleven style attributes, the writing of the KVF text, and the budget that
// keeps what a text may make within what the model's reader loads.
//
// An importer derives from it, calls Begin before it builds a tree, makes
// every node through Append and every nested reading under a Level, and
// reports through Fail. Nothing here is process-wide: two importers may run
// at once, one inside the other or on two threads.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "MathMLConvert/core/MlAttribute.h"
#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/core/MlInformation.h"
#include "MathMLConvert/core/MlParam.h"
#include "MathMLConvert/core/MlTemplate.h"

// What one import may make: every text that converts loads in the model.
struct MlImportBudget {
  std::size_t textBytes = std::size_t(16) << 20;
  // Levels of nesting of the source (groups, arguments, environments). Each
  // becomes at most a few levels of the model's tree, far below its limit.
  int depth = 200;
  long nodes = 250000;
  // Colours added to the settings; the model takes no more from one text.
  int colours = 4096;
  // The largest shift either way, in nudge units (220 to the em).
  long nudge = 65536;
  // Warnings one import records.
  int warnings = 1000;
};

// What a reader of an exchange format (LaTeX, MathML, AsciiMath, MTEF) may make: fewer
// nodes than the model takes. Each node of such a text costs, beyond its
// reading, a node of the conversion tree, its KVF text, a model node and its
// layout when the text opens; a quarter of a million took over a second to
// open from a text under a megabyte.
inline constexpr long kMlExchangeNodes = 100000;
inline MlImportBudget MlExchangeBudget() {
  MlImportBudget budget;
  budget.nodes = kMlExchangeNodes;
  return budget;
}

// The two-letter language of the environment (LC_ALL, LC_CTYPE, then LANG,
// as the C library would choose): "ja" for "ja_JP.UTF-8"; empty for "C",
// "POSIX" and none.
std::string MlLanguageOfEnvironment();

// The warning of a command a text reader skips.
inline constexpr char kMlCommandIgnored[] = "The Command was ignored";

class CMlImportReader {
 public:
  // className names the reader in error details ("CMlLatex");
  // formatError is the code of malformed input of its format, which a text
  // past the budget is too.
  CMlImportReader(const char* className, int formatError, const st_import_param& params, std::string language,
                  const MlImportBudget& budget = MlImportBudget());
  virtual ~CMlImportReader();
  CMlImportReader(const CMlImportReader&) = delete;
  CMlImportReader& operator=(const CMlImportReader&) = delete;

  // The KVF text of the tree read last: header, settings and content (an
  // empty box when nothing was read).
  bool OutputKvf(std::string& out);

  CMlTopEquation* Root() const { return m_pRoot.get(); }
  CMlContext& Context() { return m_Context; }
  // What the reading reported: its error and warnings.
  CMlReport& Report() const { return m_Context.Report(); }
  const st_import_param& Params() const { return m_Params; }
  int Platform() const { return m_Params.nPlatform; }
  int Version() const { return m_Params.nVersion; }
  const MlImportBudget& Budget() const { return m_Budget; }
  // The attribute of style n (0 to 10): the style's font and face, the
  // base size and colour; unset for a style the settings lack.
  const CMlAttribute& StyleAttribute(int n) const;

  // Records error code with the detail "<class>::<where>"; false.
  bool Fail(int code, std::string_view where) const;
  // Records the format's error for a text past a limit: the detail is
  // "<class>: <what>"; false.
  bool FailOverBudget(const std::string& what) const;
  // The same for a text that makes more nodes than the budget allows.
  bool FailOverNodeBudget() const;
  // Adds a warning whose detail is the text given; past the budget's
  // warnings the rest are dropped, so a text of a million stray characters
  // cannot fill the list.
  void Warn(const std::string& message, std::string_view detail);

  // Appends the node to the parent, counted against the budget: the node,
  // or null (the error recorded) past it.
  template <class Node>
  Node* Append(CMlTemplate& parent, std::unique_ptr<Node> node) {
    if (!ChargeNode()) return nullptr;
    return parent.AddChild(std::move(node));
  }
  bool ChargeNode();

  // Makes the node, appends it to the parent and gives it the attribute
  // (none for null); null, the error recorded, past the budget or, with
  // error 1 and the detail, without memory.
  template <class Node, class... Args>
  Node* Make(const char* detail, CMlTemplate& parent, const CMlAttribute* attribute, Args&&... args) {
    std::unique_ptr<Node> node;
    try {
      node = std::make_unique<Node>(std::forward<Args>(args)...);
    } catch (const std::bad_alloc&) {
      RecordNoMemory(detail);
      return nullptr;
    }
    Node* made = Append(parent, std::move(node));
    if (made && attribute) made->SetAttribute(*attribute);
    return made;
  }
  // Error 1 with the detail as given (a routine's qualified name).
  void RecordNoMemory(const char* detail) const;

  // Appends the character as two-byte text (MlTwoByteText.h) in its
  // encoding's font over the attribute; made is false, and nothing
  // appended, for a character with no two-byte form. False past the budget.
  bool AppendTwoByteCharacter(char32_t code, const CMlAttribute& attribute, CMlTemplate& parent, bool& made);

  // One level deeper for as long as it lives; ok() is false past the
  // budget's depth, with the error recorded.
  class Level {
   public:
    explicit Level(CMlImportReader& reader);
    ~Level() { --m_Reader.m_iDepth; }
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;
    bool ok() const { return m_bOk; }

   private:
    CMlImportReader& m_Reader;
    bool m_bOk;
  };

  // The bytes of text cut into tokens since Begin: the work the text made
  // the reader do. A nested text (a group, an argument) is cut again one
  // level down, which the budget's depth bounds.
  long long BytesTokenised() const { return m_llBytesTokenised; }

  // The number of the colour in the settings, added when missing; -1 past
  // the budget's colours, with the error recorded.
  int ColourIndex(unsigned rgb);
  // The node fills the colour behind its content (a box's background, a
  // framed box's fill); false past the budget's colours (error recorded).
  bool SetBackground(CMlTemplate& node, unsigned rgb);
  // False, with the error, for a shift outside the budget's either way.
  bool CheckNudge(long nudge) const;

 protected:
  // Counts a text the reader cuts into tokens.
  void ChargeTokenised(std::size_t bytes) { m_llBytesTokenised += static_cast<long long>(bytes); }
  // A new tree: new information and default settings for the parameters'
  // platform and version (error 7 with the detail "<class>::<where>" when
  // the engine lacks them), the style attributes and the context's error
  // colour, highest symbol id and character set.
  bool Begin(std::string_view where);
  // Gives the root the look of style 2 and returns what its content
  // inherits: that look, unset, with no face and no letter style of its own.
  CMlAttribute SetRootStyle();

 private:
  const char* m_szClassName;
  int m_iFormatError;
  st_import_param m_Params;
  MlImportBudget m_Budget;
  CMlContext m_Context;
  // The settings the import began from and their KVF text (shared by the
  // thread's imports of the same platform and version).
  std::shared_ptr<const struct MlDefaultSettings> m_pDefaults;
  CMlInformation m_Information;
  std::unique_ptr<CMlTopEquation> m_pRoot;
  CMlAttribute m_aStyles[11];
  int m_iDepth = 0;
  long m_lNodes = 0;
  long long m_llBytesTokenised = 0;
  int m_iColoursAdded = 0;
  int m_iWarnings = 0;
};
