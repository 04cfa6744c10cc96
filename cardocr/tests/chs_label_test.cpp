// Chinese field labels: repair of the two label characters and the type
// they give the line.
#include <gtest/gtest.h>

#include "linerec/chs_label.h"
#include "support/cell_card.h"

namespace {

TEST(ChsKeyword, LabelsAreRepairedAndTypeTheLine) {
  const struct {
    const char* what;
    std::u16string_view text;
    // The confidence given to the cells of the line. A recognised label sets both label cells to
    // 80, which raises 50 and lowers 90 alike; the name read at 20 matches no label and keeps its
    // 20.
    u16 conf;
    std::u16string_view after;
    u16 confAfter;
    i32 tag;
  } cases[] = {
      {"telephone", u"电话:", 90, u"电话", 80, 3},
      {"a weak first character before 话", u"中话:", 50, u"电话", 80, 3},
      {"a confident first character is kept", u"家电:", 90, u"家电", 80, 4},
      {"postcode", u"邮编:", 90, u"邮编", 80, 12},
      {"e-mail", u"邮件:", 90, u"邮件", 80, 7},
      {"web", u"网址:", 90, u"网址", 80, 8},
      {"address", u"地址:", 90, u"地址", 80, 11},
      {"fax", u"传真:", 90, u"传真", 80, 5},
      {"two weak characters of a name", u"张三:", 20, u"张三", 20, 13},
      // The test card has no block image, so every re-read finds nothing.
      {"a weak character re-read to nothing before 线 is erased", u"一线:", 50, u"#线", 80, 3},
      {"a weak character re-read to nothing after 编 is erased", u"编一:", 50, u"编#", 80, 13},
  };
  for (const auto& c : cases) {
    CellCard card;
    CellCard::Look look;
    look.conf = c.conf;
    LayoutNode* line = card.AddLine(0, c.text, look);
    // The 2 is the cell index of the colon, right behind the two label characters.
    FindChsKeyword(card.para(), line, 2);
    EXPECT_EQ(card.Text(0, 2), c.after) << c.what;
    EXPECT_EQ(card.cell(0).conf, c.confAfter) << c.what;
    EXPECT_EQ(card.cell(1).conf, c.confAfter) << c.what;
    EXPECT_EQ(line->tag, c.tag) << c.what;
  }
  // Null arguments must be put up with, and so must positions that leave no room for two
  // characters (1) or lie far outside the line (900). The line then keeps 13, the tag of a line
  // without a type.
  FindChsKeyword(nullptr, nullptr, 2);
  CellCard card;
  LayoutNode* line = card.AddLine(0, u"电话", {});
  FindChsKeyword(card.para(), line, 1);
  FindChsKeyword(card.para(), line, 900);
  EXPECT_EQ(line->tag, 13);
}

// The pair test depends on the order and also takes the traditional form of 机. NotChsKeyWordChar
// answers the opposite question, so 0 means that the character can belong to a label.
TEST(ChsKeyword, CharacterAndPairTests) {
  EXPECT_EQ(IsChsKeyWord(u'电', u'话'), 1);
  EXPECT_EQ(IsChsKeyWord(u'手', u'機'), 1);
  EXPECT_EQ(IsChsKeyWord(u'话', u'电'), 0);
  EXPECT_EQ(IsChsKeyWord('a', 'b'), 0);
  EXPECT_EQ(NotChsKeyWordChar(u'直'), 0);
  EXPECT_EQ(NotChsKeyWordChar(u'页'), 0);
  EXPECT_EQ(NotChsKeyWordChar(u'张'), 1);
  EXPECT_EQ(NotChsKeyWordChar(':'), 1);
}

}  // namespace
