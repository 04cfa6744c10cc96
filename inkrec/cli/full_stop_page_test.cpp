// The reference's paragraph on the full stop holds for every id: a dot read
// as one character beside letters, digits or symbols answers '.' unless the
// paragraph names an id of the list as one that reads it otherwise, and
// every id it names so does.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/rel/source/wrapper/qhwr_main.h"

namespace {

// The paragraph of the page that starts with `lead`, up to its blank line.
std::string Paragraph(const std::string& page, const std::string& lead) {
  std::ifstream in(page);
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  const size_t at = all.find(lead);
  if (at == std::string::npos) return "";
  return all.substr(at, all.find("\n\n", at) - at);
}

// The sentence of `text` that holds `words`: from the end of the sentence
// before it (". ", a quoted '.' aside) to its own end.
std::string Sentence(const std::string& text, const std::string& words) {
  const size_t at = text.find(words);
  if (at == std::string::npos) return "";
  const size_t before = text.rfind(". ", at);
  const size_t begin = before == std::string::npos ? 0 : before + 2;
  const size_t end = text.find(". ", at);
  return text.substr(begin, end == std::string::npos ? end : end - begin);
}

// The whole numbers the text names (not a hex flag's digits, nor those
// after a point).
std::set<int> Numbers(const std::string& text) {
  std::set<int> out;
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  for (size_t i = 0; i < text.size(); ++i) {
    if (!digit(text[i]) || (i > 0 && (digit(text[i - 1]) || text[i - 1] == 'x' || text[i - 1] == '.'))) continue;
    size_t end = i;
    while (end < text.size() && digit(text[end])) ++end;
    out.insert(std::stoi(text.substr(i, end - i)));
  }
  return out;
}

using Strokes = std::vector<std::vector<InkPoint>>;

// A dot written low in the default 100 x 100 area, and the same between
// two bars.
const Strokes kDot = {{{32, 76}, {34, 78}, {35, 80}}};
const Strokes kBarDotBar = {{{10, 20}, {10, 80}}, {{50, 76}, {52, 79}}, {{80, 20}, {80, 80}}};

// The first candidate of the ink read as one character (type 0) or a line.
std::u16string ReadFirst(const Strokes& ink, std::vector<QHWRMode> modes, i32 type) {
  std::u16string first;
  if (QHWRCreate() != QHWR_OK) return first;
  i32 cands = 5;
  QHWRSetAttribute(&type, modes.data(), static_cast<i32>(modes.size()), &cands);
  for (const auto& stroke : ink) {
    for (const InkPoint& p : stroke) QHWRAddPoint(p.x, p.y);
    QHWREndStroke();
  }
  u16* result = nullptr;
  if (QHWRecognize(&result) == QHWR_OK && result != nullptr) {
    for (const u16* c = result; *c != 0; c += type == 0 ? 2 : 1) {
      first += static_cast<char16_t>(*c);
      if (type == 0) break;
    }
  }
  QHWRClose();
  return first;
}

std::u16string ReadDot(std::vector<QHWRMode> modes) { return ReadFirst(kDot, std::move(modes), 0); }

// The ids the paragraph names as reading one dot by its shape instead:
// those of its sentence that says so (not its measures, nor the ids it
// names for other readings).
std::set<int> NamedOtherwise() {
  const std::string paragraph = Paragraph(DOCS_DIR "/interfaces.md", "A stroke of dot size");
  return Numbers(Sentence(paragraph, "by its shape instead"));
}

// Every id of the stroke-model engine that inkrec-cli takes, beside letters,
// digits and symbols.
TEST(FullStopPage, EveryIdThatReadsADotOtherwiseIsNamed) {
  const std::set<int> named = NamedOtherwise();
  ASSERT_FALSE(named.empty()) << "interfaces.md names no id that reads a dot by its shape";
  const std::vector<QHWRMode> bases[] = {{{0, 0xC}}, {{130, 0}}, {{132, 0}}};
  std::vector<int> ids;
  for (int id = 0; id <= 101; ++id) ids.push_back(id);
  for (const int id : {115, 116, 117, 118, 119, 122, 127, 129, 130, 131, 132, 133, 134, 136, 137, 138, 150, 151}) {
    ids.push_back(id);
  }
  for (const std::vector<QHWRMode>& base : bases) {
    ASSERT_TRUE(ReadDot(base) == u".") << "list " << base[0].lang;
    for (const int id : ids) {
      std::vector<QHWRMode> modes = base;
      modes.push_back({id, id <= 100 || id == 150 ? 0xC : 0});
      if (ReadDot(modes) == u"." || named.count(id) > 0) continue;
      ADD_FAILURE() << "beside " << base[0].lang << ", id " << id
                    << " reads a dot as no full stop, and the paragraph does not name it";
    }
  }
}

// And every id it names so does read it otherwise beside digits.
TEST(FullStopPage, EveryIdNamedReadsADotOtherwise) {
  const std::set<int> named = NamedOtherwise();
  EXPECT_EQ(named.count(7), 0u) << "a measure taken for an id";
  EXPECT_EQ(named.count(132), 0u) << "the symbols, which read the dot as '.', taken for an id that does not";
  for (const int id : named) {
    EXPECT_FALSE(ReadDot({{130, 0}, {id, 0}}) == u".") << "id " << id << " is named, yet reads a dot as '.'";
  }
}

// The lists that read one dot otherwise read it in a line; Hangul and
// gesture lists read it in neither.
TEST(FullStopPage, ALineReadsTheFullStopWhereOneCharacterDoesNot) {
  const struct {
    std::vector<QHWRMode> modes;
    bool fullStop;
  } rows[] = {
      {{{136, 0}}, true},           {{{130, 0}, {118, 0}}, true}, {{{130, 0}, {116, 0}}, true},
      {{{0, 0xC}, {137, 0}}, true}, {{{0, 0xC}, {138, 0}}, true}, {{{101, 0x100}}, false},
      {{{101, 0x1510}}, false},     {{{127, 0}}, false},
  };
  for (const auto& row : rows) {
    const std::u16string line = ReadFirst(kBarDotBar, row.modes, 1);
    EXPECT_EQ(line.find(u'.') != std::u16string::npos, row.fullStop) << "list " << row.modes[0].lang;
    if (!row.fullStop) {
      EXPECT_FALSE(ReadDot(row.modes) == u".") << "list " << row.modes[0].lang;
    }
  }
}

}  // namespace
