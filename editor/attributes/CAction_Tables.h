// The actions that replace the document's tables the layout reads: sizes,
// spacing with the gaps, styles, or a whole style set. Each keeps the
// tables it replaced inside itself and exchanges them on undo and redo;
// the tables are values, so the actions stay valid whatever the tree does.
#pragma once

#include "editor/core/CAction.h"
#include "foundation/HUnit.h"
#include "model/EqTables.h"
#include "model/StyleSetSettings.h"

class CAction_DefineTables : public CAction {
 public:
  UInt8 UnDo() override;
  UInt8 ReDo() override;

  // Which tables an action covers.
  enum : unsigned { kSizes = 1, kSpacing = 2, kGaps = 4, kStyles = 8 };
  // The tables not in the document now (the previous ones after Do).
  struct Tables {
    HUnit sizes[kSizeTableCount];
    HUnit spacing[kSpacingTableCount];
    UInt8 gaps[kGapTableSize] = {};
    STYLE_TABLE styles[kStyleTableCount] = {};
  };
  Tables m_Kept;

 protected:
  // strictUndo, strictRedo: "asrt" when undone (redone) out of turn.
  CAction_DefineTables(CEqEdit* edit, ACTION_TYPE type, unsigned covers, bool strictUndo, bool strictRedo)
      : CAction(edit, type, 1), m_Covers(covers), m_StrictUndo(strictUndo), m_StrictRedo(strictRedo) {}
  // Keeps the covered tables, puts the given ones (null: kept as they are)
  // in the document and lays everything out.
  UInt8 Replace(const HUnit* sizes, const HUnit* spacing, const char* gaps, const STYLE_TABLE* styles);
  // After an undo or redo: what the toolbars show of the tables.
  virtual void Shown() {}

 private:
  UInt8 Again(SInt32 from, SInt32 to, bool strict);

  unsigned m_Covers;
  bool m_StrictUndo;
  bool m_StrictRedo;
};

class CAction_Define_Size : public CAction_DefineTables {
 public:
  explicit CAction_Define_Size(CEqEdit* edit);
  UInt8 Do() override;
  // sizes: 11 entries, or null to keep them (still recorded).
  UInt8 Do(const HUnit* sizes);
};

class CAction_Define_Spacing : public CAction_DefineTables {
 public:
  explicit CAction_Define_Spacing(CEqEdit* edit);
  UInt8 Do() override { return 0; }
  // 146 entries and 132 gap bytes; either null: refused.
  UInt8 Do(const HUnit* spacing, const char* gaps);

 private:
  void Shown() override;
};

class CAction_Define_Style : public CAction_DefineTables {
 public:
  explicit CAction_Define_Style(CEqEdit* edit);
  UInt8 Do() override;
  UInt8 Do(const STYLE_TABLE* styles);
};

// A style set put on the document as one step: the four tables, the font
// table, the symbol choices, the accent switch, the upright switch when the
// set has one, and the arrows. Undo puts all of them back together.
class CAction_Define_StyleSet : public CAction {
 public:
  explicit CAction_Define_StyleSet(CEqEdit* edit);
  UInt8 Do() override;
  UInt8 Do(const StyleSetSettings& settings);
  // The four tables alone: null sizes, spacing or styles keep those
  // tables; the gaps are always replaced.
  UInt8 Do(const HUnit* sizes, const HUnit* spacing, const STYLE_TABLE* styles, const char* gaps);
  UInt8 UnDo() override;
  UInt8 ReDo() override;

 private:
  UInt8 Again(SInt32 from, const StyleSetSettings& settings, SInt32 to);
  // Puts the settings on the document and lays it out.
  void Put(const StyleSetSettings& settings);

  StyleSetSettings m_Before;
  StyleSetSettings m_After;
};
