/*
 * Lays given text lines out as a layout context and runs the field finder and the clean-up on it.
 * The constructor writes the card text, the line starts and a tree of blocks, lines and words, and
 * points the context at records the object owns. Run works on that context, and Lines prints the
 * result record attached to it.
 */
#include "support/field_card.h"

#include <algorithm>
#include <cstring>

#include "fields/fields.h"
#include "linerec/keyword_words.h"

namespace {

constexpr i32 kTextRoom = 985;

bool IsZero(const BoundBox& b) { return b.left == 0 && b.right == 0 && b.top == 0 && b.bottom == 0; }

}  // namespace

// Encodes each unit on its own in one to three bytes; 0xE9, for instance, becomes C3 A9.
std::string Utf8(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Stops at the first zero unit, or at KRD_RESULT_LINE_UNITS when a full line has no terminator.
std::u16string Text16(const u16* s) {
  std::u16string out;
  for (i32 k = 0; k < KRD_RESULT_LINE_UNITS && s[k] != 0; k++) out += static_cast<char16_t>(s[k]);
  return out;
}

std::string Utf8(const u16* s) { return Utf8(Text16(s)); }

FieldCard::FieldCard(const std::vector<FieldBlock>& blocks, bool chineseCard)
    : ctx_(std::make_unique<LayoutContext>()),
      result_(std::make_unique<ResultText>()),
      keywords_(std::make_unique<KeywordTable>()),
      card_(std::make_unique<TemplateCard>()) {
  *ctx_ = LayoutContext{};
  *result_ = ResultText{};
  *keywords_ = KeywordTable{};
  *card_ = TemplateCard{};
  SetKeyWord(keywords_.get());
  for (i32 i = 0; i < KRD_RESULT_LINES; i++) result_->itemType[i] = FIELD_OTHER;
  LayoutContext& c = *ctx_;
  c.resultText = result_.get();
  c.templateCard = card_.get();
  c.chineseCard = chineseCard ? 1 : 0;
  i32 p = 0;
  i32 index = 0;
  for (const FieldBlock& fb : blocks) {
    // Blocks and nodes live in deques because appending to a deque leaves earlier elements in
    // place; the context and the parent nodes hold their addresses.
    TextBlock& block = blocks_.emplace_back();
    block = TextBlock{};
    block.lineCount = static_cast<i32>(fb.lines.size());
    BoundBox all{32767, -32768, 32767, -32768};
    for (size_t l = 0; l < fb.lines.size(); l++) {
      const FieldLine& fl = fb.lines[l];
      LayoutNode& line = nodes_.emplace_back();
      line = LayoutNode{};
      line.tag = fl.tag;
      line.box = fl.box;
      if (IsZero(line.box)) {
        const i32 top = 1000 - 50 * index;
        line.box = {100, static_cast<i16>(100 + 20 * fl.text.size()), static_cast<i16>(top),
                    static_cast<i16>(top + fl.height)};
      }
      all = {std::min(all.left, line.box.left), std::max(all.right, line.box.right), std::min(all.top, line.box.top),
             std::max(all.bottom, line.box.bottom)};
      c.lineStart[index] = p;
      c.lineHeight[index] = fl.height;
      c.isChineseLine[index] = fl.chinese ? 1 : 0;
      if (!fl.text.empty()) {
        size_t w0 = 0;
        // "AB CD" gives the words [0, 2) and [3, 5), then w0 is 6 and the loop ends. An empty text
        // would get one empty word here, hence the test before the loop.
        while (w0 <= fl.text.size()) {
          size_t w1 = fl.text.find(u' ', w0);
          if (w1 == std::u16string::npos) w1 = fl.text.size();
          LayoutNode& word = nodes_.emplace_back();
          word = LayoutNode{};
          word.count = static_cast<i32>(w1 - w0);
          line.child[line.count++] = &word;
          // Text past the card's room is left out, as the
          // assembly of the card text would refuse it.
          for (size_t k = w0; k < w1 && p < kTextRoom; k++) c.cardText[p++] = fl.text[k];
          // The last word gets its blank too, so "AB CD" takes seven units with the line end.
          if (p < kTextRoom) c.cardText[p++] = u' ';
          w0 = w1 + 1;
        }
        // The limit is two higher than for the text, so a text that just fills the room still gets
        // its line end.
        if (p < kTextRoom + 2) c.cardText[p++] = u'\n';
      }
      block.line[l] = &line;
      lines_.push_back(&line);
      index++;
    }
    block.box = IsZero(fb.box) ? all : fb.box;
    c.textBlocks[c.textBlockCount++] = &block;
  }
  // This extra entry closes the last line: line i covers lineStart[i] up to lineStart[i + 1].
  c.lineStart[index] = p;
  c.cardTextLength = p;
  c.lineCount = index;
}

i32 FieldCard::Categorize() { return TextCategorize(ctx_.get(), keywords_.get()); }

i32 FieldCard::Run() {
  const i32 rc = Categorize();
  if (rc >= 0) ExaminateResultText(ctx_.get());
  return rc;
}

std::vector<std::string> FieldCard::Lines() const {
  std::vector<std::string> out;
  for (i32 i = 0; i < result_->lineNum && i < KRD_RESULT_LINES; i++) {
    out.push_back(std::to_string(result_->itemType[i]) + ":" + Utf8(result_->itemText[i]));
  }
  return out;
}
