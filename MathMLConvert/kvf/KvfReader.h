// The engine's reader of KVF text: it turns one KVF text into a conversion
// tree under a CMlTopEquation, for a writer to put out in another format.
//
// One reader serves every export. What differs between the formats' readers
// is gathered in a policy (KvfReaderPolicy), never in copies of the code.
// The reader is the reader context of the conversion: the depth budget, the
// style attributes and the creator's platform and version live in it, and
// every element reader receives it by reference. Errors and warnings go to
// the thread's records (MlError.h) with the policy's class name in front of
// the detail.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "MathMLConvert/core/MlAttribute.h"
#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/core/MlInformation.h"
#include "MathMLConvert/core/MlTemplate.h"
#include "MathMLConvert/kvf/KvfScan.h"

struct KvfReaderPolicy {
  const char* className;  // the first part of error details: "CMlKvf", ...
  // Attribute lists give nudges; a template's own list lends its nudges to
  // its sign (the LaTeX and text writers place by them, MathML moves the
  // whole template), and a box's or a script template's list to the items
  // it holds.
  bool readsNudges;
  // A letter (style 2) whose face is taken from a style and is none
  // becomes plain; an unstyled Greek symbol becomes italic when the text
  // came from Windows and plain from the Mac.
  bool textFaces;
  // Template 60 is read as its left-hand twin 54; numbers above 62 are
  // unsupported (and 63 has no warning of its own).
  bool foldsRightHandTemplates;
  // Size 0's unit goes to the root, and sizes 1 and 2 to every leaf inside
  // scripts (MathML); the others only check that sizes 1 and 2 exist.
  bool setsScriptSizes;
  // The settings' LaTeX size commands are set up for the base size.
  bool latexFontSizes;
  // Error details name the step: "ReadKvf 1" and "ReadKvf 2" for the two
  // version errors, "ReadTemplate - Parameter size", ...
  bool detailedErrors;
  // A stacked fraction's bar is read from its sign item (which must be
  // there); the others leave the bar to the fraction node's default.
  bool readsFractionBar;
  // Where a matrix item with fewer than five parameters is refused (the
  // detail after the class name).
  const char* matrixSizeWhere;
  // An item's own font (a number into the "\FONT" lines) is read; the
  // others write the font of the item's style and name the loss.
  bool readsItemFonts = false;
  // The format written, as a warning of what it cannot carry names it.
  const char* formatName = "";
  // An item's own spacing class is written (LaTeX's \mathbin and the
  // like); the others space the item as its kind and name the loss.
  bool writesSpacingClass = false;
};

extern const KvfReaderPolicy kKvfMathMLPolicy;
// The detail of the warning for nudges a policy does not read.
inline constexpr char kKvfNudgeDetail[] = "nudge";
extern const KvfReaderPolicy kKvfLatexPolicy;
extern const KvfReaderPolicy kKvfAsciiMathPolicy;
extern const KvfReaderPolicy kKvfMathSpeechPolicy;

// What one text may make the reader build: the budget of the model's own
// reader, so that every document the program writes converts. A text past
// any limit is refused whole (error 3), with a detail that names the limit
// and where it was met.
struct KvfReadBudget {
  std::size_t textBytes = std::size_t(16) << 20;
  // Items read: character runs, symbols, spaces, templates, boxes ...
  long nodes = 250000;
  // Levels of nesting, counted as the model counts them: every box is a
  // level, and so is the template, accent or multi-line box around boxes
  // (its slots are read as content of their own).
  int depth = 3000;
};

class CMlKvfReader {
 public:

  // warningComments: an unsupported command leaves a comment node in the
  // tree (a MathML option). The settings are read under their long and
  // short names alike, whatever the compact option says.
  CMlKvfReader(const KvfReaderPolicy& policy, CMlContext& context, bool warningComments,
               const KvfReadBudget& budget = KvfReadBudget());
  ~CMlKvfReader();
  CMlKvfReader(const CMlKvfReader&) = delete;
  CMlKvfReader& operator=(const CMlKvfReader&) = delete;

  // Reads the text into a new tree (replacing an earlier one). False with
  // the error recorded.
  bool ReadKvf(std::string_view text);
  CMlTopEquation* Root() const { return m_pRoot.get(); }
  const CMlInformation& Information() const { return m_Information; }
  int Platform() const { return m_iPlatform; }
  int Version() const { return m_iVersion; }

  // ---- for the readers of content, leaves and templates

  const KvfReaderPolicy& Policy() const { return m_Policy; }
  CMlContext& Context() { return m_Context; }
  bool WarningComments() const { return m_bWarningComments; }
  // The document's "\NOUCVAR" switch: a word of letters that begins with a
  // capital is drawn upright, no variable.
  bool CapitalWordsUpright() const { return m_bCapitalWordsUpright; }

  // The items of an item's body, cut when the content was.
  std::span<const kvfscan::Item> Children(const kvfscan::Item& item) const { return m_Items.Children(item); }
  // Reads items as content into the container (recursing through the
  // element readers); false when a reader failed or the text is past the
  // budget. where is the text they were cut from, which an error names.
  bool ReadContent(std::span<const kvfscan::Item> items, std::string_view where, CMlTemplate& container);
  // The items of the item's body as content: a box's, a line's.
  bool ReadBody(const kvfscan::Item& item, CMlTemplate& container) {
    return ReadContent(Children(item), item.body, container);
  }
  // The item itself as content: a template's slot item.
  bool ReadItem(const kvfscan::Item& item, CMlTemplate& container) {
    return ReadContent({&item, 1}, item.text, container);
  }
  // Counts the items read against the budget; false, with the error at the
  // first item past it.
  bool ChargeNodes(std::span<const kvfscan::Item> items) {
    const std::size_t room = m_lNodes < m_Budget.nodes ? static_cast<std::size_t>(m_Budget.nodes - m_lNodes) : 0;
    if (items.size() > room) return FailOverNodes(items[room]);
    m_lNodes += static_cast<long>(items.size());
    return true;
  }

  // Records error code with the detail "<class>::<where>"; false.
  bool Fail(int code, std::string_view where) const;
  // Records error 3 for a text past a limit of the budget: the detail is
  // "<class>: <what> (at byte n of the text)", with the place of the item,
  // a view into the text being read; false.
  bool FailOverBudget(const std::string& what, std::string_view item) const;
  // Adds a warning whose detail is "<class>::<where>".
  void Warn(const std::string& message, std::string_view where) const;

  // The number of styles an item can name (0 to 32).
  static constexpr int kStyleCount = 33;
  using Styles = std::array<CMlAttribute, kStyleCount>;
  // The attribute of style n, numbered as items name styles; an unset one
  // outside them. Asked for most characters read: inline, the unset record
  // a plain static with no guard.
  const CMlAttribute& StyleAttribute(int n) const {
    return m_pStyles && n >= 0 && n < kStyleCount ? (*m_pStyles)[static_cast<std::size_t>(n)] : kUnsetStyle;
  }
  // An attribute list read on top of style attribute 2; unset when the
  // list is empty. Style index, size (its own or a size index), face and
  // colour number by position, and the nudges when the policy reads them.
  // The record is the reader's: good until the next list is read.
  const CMlAttribute& GetAttribute(std::string_view list) const { return ReadList(list).attribute; }
  // What an attribute list gives, read once for all the items that carry
  // the same list in a row (most boxes of a text carry one list).
  struct ListReading {
    std::string_view text;  // the list's bytes, in the text being read
    bool known = false;
    CMlAttribute attribute;
    CMlTemplate::Background background;
    int nudgeX = 0, nudgeY = 0;  // the list's first two places
  };
  // The reading of the list: the last one when the bytes are the same.
  // What reading a list warns of is warned once a text anyway.
  const ListReading& ReadList(std::string_view list) const {
    // Most items carry no list: they leave the last one in place.
    if (list.empty()) return kNoList;
    // The same item's list is asked for again (a frame's style and
    // background): the same bytes need no comparing.
    if (m_LastList.known && list.size() == m_LastList.text.size() &&
        (list.data() == m_LastList.text.data() || list == m_LastList.text))
      return m_LastList;
    return ReadNewList(list);
  }
  // The size, in points, of the settings' size index (a character's own
  // size: subscript, symbol, user sizes ...); false when the settings lack it.
  bool SizeOfIndex(int index, double& points) const;
  // The attribute list of a template's sign item ("\V", "\I", "\L", and
  // the accents' "\A" and "\VS"); unset for any other item. The template's
  // own list lends its nudges when the policy reads them; a sign without a
  // list of its own then keeps the style it inherits in the container.
  void GetAttributeIfExist(std::string_view templateList, const kvfscan::Item& item, const CMlTemplate& container,
                           CMlAttribute& out) const;
  // The nudges of a box's list or of a script template's list move what the
  // box holds: added to every item read into it, under a policy that reads
  // nudges (the items' nudges add up as the program's do).
  void NudgeItems(std::string_view list, CMlTemplate& box) const {
    if (!m_Policy.readsNudges || list.empty()) return;
    const ListReading& reading = ReadList(list);
    NudgeItems(reading.nudgeX, reading.nudgeY, box);
  }
  // The same with the list's nudges taken before the box's content was read
  // (which reads lists of its own).
  void NudgeItems(int x, int y, CMlTemplate& box) const;
  // The background of an attribute list (its eleventh place): a box's, or a
  // framed box's fill on the frame's sign; none when the place is empty or 0.
  CMlTemplate::Background GetBackground(std::string_view list) const { return ReadList(list).background; }

 private:
  using AttributeList = kvfscan::FirstFields<11>;
  // ReadList of a list other than the last one.
  const ListReading& ReadNewList(std::string_view list) const;
  static const ListReading kNoList;
  static const CMlAttribute kUnsetStyle;
  CMlAttribute ReadAttribute(const AttributeList& fields) const;
  CMlTemplate::Background ReadBackground(const AttributeList& fields) const;

  // The bytes of a reader's copy of its text.
  struct TextCopy {
    std::unique_ptr<char[]> bytes;
    std::size_t capacity = 0;
  };
  // The copy a reader of this thread gave back, for the next one: a copy of
  // the whole text allocated and freed for every read cost more than copying
  // it. Copies of large texts are not kept.
  static thread_local TextCopy t_spareTextCopy;
  // The same for the array of the content's items.
  static thread_local kvfscan::ItemTree t_spareItems;
  // The last settings a reader of this thread read, and what follows from
  // them alone, for a text with the very same settings group.
  struct LastSettings {
    std::string text;  // the group's bytes; empty unless the group closed
    int platform = -1;
    int version = -1;  // the creator's: the defaults of missing tables depend on it
    std::shared_ptr<const CMlPreference> settings;
    bool capitalWordsUpright = false;
    bool contentKeywordInGroup = false;  // "\\CONTENT" stands in the group's text
    // The styles PrepareStyles made of them, once it has.
    std::shared_ptr<const Styles> styles;
    unsigned baseColor = 0;
  };
  static thread_local LastSettings t_lastSettings;

  bool ReadCreator();
  bool ReadSettings(std::string_view group);
  bool ReadSettingsOrReuse();
  // The text after the first "\\CONTENT" (empty without one).
  std::string_view AfterContentKeyword() const;
  bool PrepareStyles();
  // The style attributes and the base colour, from the settings.
  void MakeStyles();
  bool FinishSizes();

  // ChargeNodes past the budget: the error at the first item past it.
  bool FailOverNodes(const kvfscan::Item& first);
  // Makes room for a copy of the text of that many bytes.
  void ReserveTextCopy(std::size_t bytes);
  // The byte of the text read where a view into m_strText starts.
  std::size_t OffsetInText(std::string_view item) const;

  const KvfReaderPolicy& m_Policy;
  CMlContext& m_Context;
  bool m_bWarningComments;
  KvfReadBudget m_Budget;
  TextCopy m_TextBytes;  // m_strText's bytes, with the copy's slack after them
  std::string_view m_strText;            // the text read, without CR and LF
  std::string_view m_strGiven;  // the text of the read in progress, breaks and all, for the places errors name
  kvfscan::ItemTree m_Items;             // the content's items
  CMlInformation m_Information;
  std::unique_ptr<CMlTopEquation> m_pRoot;
  // The numbered styles, shared with the thread's last settings when they
  // are the same (a reader of other settings, even one this read starts,
  // makes its own and leaves these alone); null before they are made.
  std::shared_ptr<const Styles> m_pStyles;
  unsigned m_uiBaseColor = 0;
  int m_iPlatform = 0;  // 0 Windows, 1 Mac
  bool m_bCapitalWordsUpright = false;
  bool m_bLastSettings = false;  // the text's settings are the thread's last ones
  std::string_view m_SharedGroup;  // the settings group, in m_strText, when shared with the last text's
  int m_iVersion = 0;
  int m_iDepth = 0;
  long m_lNodes = 0;
  mutable ListReading m_LastList;  // a cache of ReadList, emptied for every text
};
