/*
 * Builds result records from typed lines and reads their text back.
 */
#include "support/result_lines.h"

std::unique_ptr<ResultText> MakeResult(const std::vector<TestLine>& lines) {
  auto r = std::make_unique<ResultText>();
  *r = ResultText{};
  r->lineNum = static_cast<i32>(lines.size());
  for (size_t i = 0; i < lines.size(); i++) {
    r->itemType[i] = lines[i].type;
    // The cleared record supplies the closing zero, so a text must be shorter than
    // KRD_RESULT_LINE_UNITS.
    std::copy(lines[i].text.begin(), lines[i].text.end(), r->itemText[i]);
    r->itemPos[i][0] = static_cast<i32>(10 * i);
    r->itemAltTypes[i][0] = static_cast<i32>(i);
  }
  return r;
}

std::u16string LineText(const ResultText& r, i32 index) {
  std::u16string s;
  for (i32 i = 0; i < KRD_RESULT_LINE_UNITS && r.itemText[index][i] != 0; i++) s += r.itemText[index][i];
  return s;
}
