// The template writers read each template's children by index; the model
// describes each kind's slots once. This holds the two together: every
// piece names a child of the role it reads, and every box slot is written.
#include <gtest/gtest.h>

#include <set>

#include "model/EqTemplateKinds.h"
#include "texdialect/TexTemplates.h"

namespace {

// The slot roles a piece may read.
std::set<SlotRole> roles_read(TexPieceKind kind) {
  using K = TexPieceKind;
  using R = SlotRole;
  // A piece kind that is not named here gets the empty set. If a row gives such a piece a child
  // index, the role check fails, so a new kind that reads a child needs its case here.
  switch (kind) {
    case K::kSlot:
    case K::kRootIndex: return {R::kBody, R::kLower, R::kUpper, R::kOperatorBox};
    case K::kSign: return {R::kIntegralSign};
    case K::kOperator: return {R::kLargeOperator};
    case K::kAccentBefore:
    case K::kAccentAfter: return {R::kAccent};
    case K::kWide: return {R::kWideSymbol};
    case K::kLongArrow:
    case K::kUnderArrow:
    case K::kOverArrow:
    case K::kUnderMark:
    case K::kOverMark:
    case K::kFence:
    case K::kSeparator:
    case K::kFractionBar:
    case K::kNegation:
    case K::kBracket: return {R::kStretchy};
    default: return {};
  }
}

TEST(TexTemplateTable, EveryPieceReadsAChildOfItsRoleAndEveryBoxSlotIsWritten) {
  for (SInt32 kind = 0; kind < kTemplateKindCount; ++kind) {
    const TemplateKind* model = eq_template_kind(kind);
    const TexTemplateRow* row = tex_save_type_template(kind);
    ASSERT_NE(model, nullptr);
    ASSERT_NE(row, nullptr);
    SCOPED_TRACE(row->writer);
    std::set<SInt32> written;
    // Set for rows with an unsupported or a matrix piece, which do not name their slots piece by
    // piece. Their roles are still checked; only the search for unwritten slots is skipped.
    bool unsupported = false;
    for (const TexPiece& piece : row->pieces) {
      if (piece.kind == TexPieceKind::kEnd) break;
      unsupported |= piece.kind == TexPieceKind::kUnsupported || piece.kind == TexPieceKind::kMatrix;
      // A fence piece's own indices name the delimiters, so slot 0 has to be entered by hand or it
      // would be reported as unwritten.
      if (piece.kind == TexPieceKind::kFence) written.insert(0);  // the body between the delimiters
      const std::set<SlotRole> roles = roles_read(piece.kind);
      for (const SInt8 child : {piece.child, piece.other}) {
        if (child < 0) continue;
        // A negative index means no child and is passed over above. The upper bound is an ASSERT
        // because the next line indexes the slots with it.
        ASSERT_LT(child, model->slot_count) << "kind " << kind;
        EXPECT_TRUE(roles.count(model->slots[child].role)) << "kind " << kind << " child " << int(child);
        written.insert(child);
      }
      if (piece.kind == TexPieceKind::kText) {
        EXPECT_NE(piece.text, nullptr);
      }
    }
    if (unsupported) {
      if (kind == EQTEMP_MATRIX) {
        EXPECT_EQ(model->slot_count, 0);
      }
      continue;
    }
    // Only box slots have to be written, since they hold the user's content. A symbol slot may
    // stay unread.
    for (SInt32 slot = 0; slot < model->slot_count; ++slot)
      if (model->slots[slot].is_box()) {
        EXPECT_TRUE(written.count(slot)) << "kind " << kind << " slot " << slot;
      }
  }
}

TEST(TexTemplateTable, HasSixtySevenRowsTheLastThreeUnsupported) {
  // Row 66 is the last one. The index just past it and a negative index both have to give null.
  for (SInt32 row : {64, 65, 66}) {
    ASSERT_NE(tex_save_type_template(row), nullptr);
    EXPECT_EQ(tex_save_type_template(row)->pieces[0].kind, TexPieceKind::kUnsupported) << row;
  }
  EXPECT_EQ(tex_save_type_template(67), nullptr);
  EXPECT_EQ(tex_save_type_template(-1), nullptr);
}

}  // namespace
