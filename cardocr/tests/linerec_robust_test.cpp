// Random lines of labels, digits, marks and Chinese characters through every
// line operation of the first pass: no fault, and the records stay in step.
#include <gtest/gtest.h>

#include <string>

#include "linerec/case_fixes.h"
#include "linerec/chs_box.h"
#include "linerec/chs_line.h"
#include "linerec/colon_split.h"
#include "support/cell_card.h"

namespace {

// Repeated characters are drawn more often: the colon appears three times, which raises the odds
// of label splits, and the doubled space raises the odds of word breaks.
constexpr char16_t kAlphabet[] = u":::@.,-_/1234567890lIiOTtFfaexXwWcomnrv\\电话邮编分机路号中区市传真一三九口()  \t";

// A linear congruential generator that relies on unsigned wrap-around. Its low bits repeat with
// short periods, so the result is taken from bit 8 upwards. n must be positive because it is the
// divisor, and the result lies in 0..n-1.
struct Random {
  u32 seed;
  i32 operator()(i32 n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<i32>((seed >> 8) % static_cast<u32>(n));
  }
};

std::u16string RandomLine(Random& next) {
  std::u16string text;
  const i32 n = 1 + next(30);
  // std::size counts the closing zero of the literal, and the - 1 keeps it from being drawn.
  for (i32 k = 0; k < n; k++) text += kAlphabet[next(static_cast<i32>(std::size(kAlphabet)) - 1)];
  return text;
}

// Checks that blocks and lines agree: the blocks' line counts add up to lineCount, and line starts
// do not decrease. Reading lineStart[l + 1] reaches index lineCount, one past the last line. A
// failed ASSERT leaves this helper but not the test that called it.
void ExpectInStep(const LayoutContext& ctx, i32 round) {
  ASSERT_LE(ctx.cellCount, kMaxCells) << round;
  ASSERT_LT(ctx.lineCount, kMaxLines) << round;
  i32 inBlocks = 0;
  for (i32 b = 0; b < ctx.textBlockCount; b++) inBlocks += ctx.textBlocks[b]->lineCount;
  EXPECT_EQ(inBlocks, ctx.lineCount) << round;
  for (i32 l = 0; l < ctx.lineCount; l++) EXPECT_LE(ctx.lineStart[l], ctx.lineStart[l + 1]) << round;
}

TEST(LineOperations, RandomLinesKeepTheRecordsInStep) {
  // One generator runs through the whole loop, so a failing round can be repeated only by
  // replaying the rounds before it.
  Random next{2024};
  for (i32 round = 0; round < 1000; round++) {
    CellCard card;
    CellCard::Look look;
    look.conf = static_cast<u16>(next(101));
    look.width = 4 + next(30);
    look.pitch = look.width + next(4);
    look.height = 8 + next(60);
    const std::u16string text = RandomLine(next);
    LayoutNode* line = card.AddLine(0, text, look);
    // Text made of nothing but blanks has no words, and the operations are not tried on such a
    // line.
    if (line->count == 0) continue;
    LayoutContext& ctx = card.ctx();
    EnginePara* para = card.para();
    ctx.chsCharNum = next(10);
    switch (round % 5) {
      case 0: SeparateLineByColon(para); break;
      case 1: {
        // The end is passed by pointer because merges and splits move it. It must finish equal to
        // cellCount, or a caller would go on with a stale range.
        i32 end = ctx.cellCount;
        GetChsLine(para, line, 0, &end);
        EXPECT_EQ(end, ctx.cellCount) << round;
        break;
      }
      case 2: ProcessChineseLine(para, line, 0); break;
      case 3: {
        // Both steps share one end, so the second works on the range the first one left behind.
        i32 end = ctx.cellCount;
        CombineChsChar(para, line, 0, &end);
        BreakAdheredChsChar(para, line, 0, &end);
        EXPECT_EQ(end, ctx.cellCount) << round;
        break;
      }
      default:
        // The bound is read again on every pass, so a merge that changes cellCount cannot leave k
        // running over cells that are gone.
        for (i32 k = 0; k < ctx.cellCount; k++) {
          ChangePunc(para, k, k + 1 == ctx.cellCount);
          CombineChar(para, k);
        }
        ChangeToCharacter(para, 0, 0, ctx.cellCount, next(2));
        AdjustInsideWord(para, 0, 0, ctx.cellCount);
        IsInvalidLine(&ctx, 0, ctx.cellCount);
        break;
    }
    ExpectInStep(ctx, round);
    i32 words = 0;
    // The operation may have split the one line that was added, so the words of every line in
    // block 0 are summed before comparing with the cell count.
    for (i32 l = 0; l < ctx.textBlocks[0]->lineCount; l++) {
      const LayoutNode* piece = ctx.textBlocks[0]->line[l];
      for (i32 w = 0; w < piece->count; w++) words += piece->child[w]->count;
    }
    EXPECT_EQ(words, ctx.cellCount) << round;
  }
}

}  // namespace
