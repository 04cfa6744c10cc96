// A card's text lines made by hand, laid out as line recognition leaves
// them, for the field finders and the result clean-up.
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "records/card_records.h"

struct FieldLine {
  std::u16string text;  // words separated by single blanks; empty: no text
  i32 tag = FIELD_OTHER;
  i32 height = 30;
  bool chinese = false;
  BoundBox box{};  // all 0: stacked below the line before
};

struct FieldBlock {
  std::vector<FieldLine> lines;
  BoundBox box{};  // all 0: the union of its lines
};

class FieldCard {
 public:
  explicit FieldCard(const std::vector<FieldBlock>& blocks, bool chineseCard = false);

  LayoutContext& Context() { return *ctx_; }
  ResultText& Result() { return *result_; }
  KeywordTable& Keywords() { return *keywords_; }
  LayoutNode& Line(i32 index) { return *lines_[index]; }
  i32 Categorize();
  // Categorizes and cleans, as the engine does.
  i32 Run();
  // "type:text" of every result line in slot order.
  std::vector<std::string> Lines() const;

 private:
  std::unique_ptr<LayoutContext> ctx_;
  std::unique_ptr<ResultText> result_;
  std::unique_ptr<KeywordTable> keywords_;
  std::unique_ptr<TemplateCard> card_;
  std::deque<TextBlock> blocks_;
  std::deque<LayoutNode> nodes_;
  std::vector<LayoutNode*> lines_;
};

// UTF-8 of a UTF-16 text, for messages and comparisons.
std::string Utf8(const std::u16string& s);
std::string Utf8(const u16* s);
std::u16string Text16(const u16* s);
