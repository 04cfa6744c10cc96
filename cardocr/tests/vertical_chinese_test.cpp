#include <gtest/gtest.h>

#include "linerec/vertical_chinese.h"
#include "support/text_lines.h"

namespace {

// One binarized block of 100 x 200 pixels at the card's origin.
struct InkBlock {
    std::vector<u8> pixels = std::vector<u8>(100 * 200, 255);
    BlockRect rect{nullptr, BoundBox{0, 101, 0, 201}, 0};

    explicit InkBlock(TextLines& card)
    {
        rect.pixels = pixels.data();
        card.Ctx()->blocks[0] = &rect;
        card.Ctx()->blockCount = 1;
    }
    void Fill(i32 x0, i32 x1, i32 y0, i32 y1)
    {
        for (i32 y = y0; y < y1; y++)
            for (i32 x = x0; x < x1; x++) pixels[y * 100 + x] = 0;
    }
};

TEST(VerticalLine, CutsByRowsAndReadsNarrowPiecesAsMarks)
{
    TextLines card;
    card.AddLine(u"ab");
    LayoutNode* line = card.Line(0);
    line->box = BoundBox{10, 50, 10, 150};
    InkBlock block(card);
    block.Fill(28, 31, 100, 103);  // a dot, read first: the scan runs up
    block.Fill(28, 31, 40, 61);    // a dash along the line
    block.Fill(28, 31, 20, 23);
    i32 end = 2;

    RecogVertLine(card.para.get(), line, 0, &end);

    EXPECT_EQ(end, 3);
    EXPECT_EQ(card.Ctx()->cellCount, 3);
    EXPECT_EQ(Ascii(card.Codes(0, 3)), ".-.");
    EXPECT_EQ(card.cells[1].box.top, 39);
    EXPECT_EQ(card.cells[1].box.bottom, 61);
    EXPECT_EQ(line->count, 1);
    EXPECT_EQ(line->child[0]->count, 3);
}

TEST(VerticalLine, FewerPiecesThanCellsChangeNothing)
{
    TextLines card;
    card.AddLine(u"abc");
    LayoutNode* line = card.Line(0);
    line->box = BoundBox{10, 50, 10, 150};
    InkBlock block(card);
    block.Fill(28, 31, 100, 103);
    i32 end = 3;
    RecogVertLine(card.para.get(), line, 0, &end);
    EXPECT_EQ(end, 3);
    EXPECT_EQ(Ascii(card.Codes(0, 3)), "abc");
}

TEST(VerticalLine, ALineOutsideEveryBlockLosesItsCharacters)
{
    TextLines card;
    card.AddLine(u"abc");
    i32 end = 3;
    RecogVertLine(card.para.get(), card.Line(0), 0, &end);
    EXPECT_EQ(Ascii(card.Codes(0, 3)), "###");
    EXPECT_EQ(card.cells[0].conf, 0);
}

TEST(ChineseName, RefusesWhatCannotBeAName)
{
    const struct {
        std::u16string_view text;
        bool touching;
    } cases[] = {
        {u"\u738B", false},                    // one character
        {u"\u738B\u5C0F\u660E\u5C0F\u660E", false},  // five
        {u"\u738Bx\u660E", false},              // not all Chinese
        {u"\u738B\u5C0F\u660E", true},          // one character cut in two
    };
    for (const auto& c : cases) {
        TextLines card;
        card.AddLine(c.text);
        for (auto& cell : card.cells) cell.box.bottom = static_cast<i16>(cell.box.top + 32);
        if (c.touching) card.cells[1].box.left = card.cells[0].box.right;
        i32 weak = 7;
        EXPECT_EQ(PossibleChineseName(card.para.get(), 0, &weak), 0) << Ascii(c.text);
    }
    TextLines card;
    i32 weak = 0;
    EXPECT_EQ(PossibleChineseName(card.para.get(), -1, &weak), 0);
    EXPECT_EQ(PossibleChineseName(card.para.get(), 0, nullptr), 0);
}

}  // namespace
