/*
 * Prepares classifier tables and rendered lines for reading tests. CardWithEnglish builds a card
 * from a folder of English tables, and TrainedCard keeps one such card for repeated use.
 * RenderLine draws upright text and measures a box for each character; Turn and TurnBox then carry
 * picture and boxes through the same quarter turns, so both must be given the same angle.
 */
#include "support/turned_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>

#include "carddata_writer.h"
#include "classify/classifier_file.h"
#include "render.h"
#include "support/card_fixtures.h"
#include "synthetic_card.h"

// Puts the folder's English tables over the placeholder inputs, writes them as a card file in
// memory and loads that. A folder that cannot be loaded gives null; refused tables fail the test,
// but the card is still returned.
TemplateCard* CardWithEnglish(const char* folder) {
  carddata::Inputs inputs = PlaceholderInputs();
  std::string error;
  if (!carddata::LoadEnglish(folder, &inputs, &error)) {
    ADD_FAILURE() << error;
    return nullptr;
  }
  // The card points into its file, so both live as long as the process.
  static std::list<std::vector<u8>> files;
  // A list leaves earlier elements in place when it grows, so the files behind older cards stay
  // where they are.
  std::vector<u8>& file = files.emplace_back(WriteCardFile(inputs));
  auto* card = new TemplateCard();
  if (GetTempCard(card, file.data(), static_cast<i32>(file.size())) != 1) ADD_FAILURE() << "tables refused";
  return card;
}

TemplateCard* TrainedCard() {
  // Runs on the first call only, so a null from a failed load is kept as well.
  static TemplateCard* card = CardWithEnglish(CARDTRAIN_ENGLISH_DIR);
  return card;
}

// Works in two passes: the first renders the glyphs and fixes their columns, which settles the
// picture's size; the second draws them and measures their ink.
TextLine RenderLine(const std::string& text, int pixelSize) {
  constexpr int kMargin = 4;
  constexpr int kWordGap = 14;
  cardtrain::GlyphRenderer renderer;
  TextLine line;
  if (!renderer.Open(kDejaVuSans)) {
    ADD_FAILURE() << "no " << kDejaVuSans;
    return line;
  }
  cardtrain::GlyphStyle style;
  style.pixelSize = pixelSize;
  std::vector<cardtrain::CharImage> glyphs;
  std::vector<int> at;
  int x = kMargin, height = 0;
  bool newWord = true;
  for (char ch : text) {
    if (ch == ' ') {
      x += kWordGap;
      newWord = true;
      continue;
    }
    cardtrain::CharImage g;
    if (!renderer.Render(static_cast<u8>(ch), style, &g)) {
      ADD_FAILURE() << "cannot render " << ch;
      continue;
    }
    if (newWord) line.words.emplace_back();
    newWord = false;
    at.push_back(x);
    x += g.width;
    height = std::max(height, g.height);
    glyphs.push_back(g);
    // An empty box holds the character's place until the second pass. Boxes, glyphs and columns
    // grow together, and a character that fails to render adds to none of them, so k can walk all
    // three in step.
    line.words.back().push_back({});
  }
  Drawing& p = line.picture;
  p.width = x + kMargin;
  p.height = height + 2 * kMargin;
  p.pixels.assign(static_cast<size_t>(p.width * p.height), 255);
  size_t k = 0;
  for (auto& word : line.words) {
    for (BoundBox& box : word) {
      const cardtrain::CharImage& g = glyphs[k];
      int left = p.width, right = -1, top = p.height, bottom = -1;
      for (int r = 0; r < g.height; r++) {
        for (int c = 0; c < g.width; c++) {
          if (g.pixels[static_cast<size_t>(r * g.width + c)] != 0) continue;
          const int pr = r + kMargin, pc = c + at[k];
          p.pixels[static_cast<size_t>(pr * p.width + pc)] = 0;
          left = std::min(left, pc), right = std::max(right, pc);
          top = std::min(top, pr), bottom = std::max(bottom, pr);
        }
      }
      // The edges lie one pixel outside the ink: ink in columns 10 to 15 gives left 9 and right
      // 16.
      box = BoundBox{static_cast<i16>(left - 1), static_cast<i16>(right + 1), static_cast<i16>(top - 1),
                     static_cast<i16>(bottom + 1)};
      k++;
    }
  }
  return line;
}

// Each result pixel is fetched from its upright place. At 90, upright (row, col) lands at row W -
// 1 - col, column row, so the last column becomes the top row.
Drawing Turn(const Drawing& p, int angle) {
  const int W = p.width, H = p.height;
  auto P = [&](int row, int col) { return p.pixels[static_cast<size_t>(row * W + col)]; };
  Drawing b;
  const bool across = angle == 90 || angle == 270;
  b.width = across ? H : W;
  b.height = across ? W : H;
  b.pixels.resize(p.pixels.size());
  for (int r = 0; r < b.height; r++) {
    for (int c = 0; c < b.width; c++) {
      u8 v = 0;
      switch (angle) {
        case 90: v = P(c, W - 1 - r); break;
        case 180: v = P(H - 1 - r, W - 1 - c); break;
        case 270: v = P(H - 1 - c, r); break;
        default: v = P(r, c); break;
      }
      b.pixels[static_cast<size_t>(r * b.width + c)] = v;
    }
  }
  return b;
}

// W and H are the upright picture's size. Mirroring swaps the two edges of an axis, which keeps
// them outside the ink: at 90 with W 100, left 9 and right 16 become top 83 and bottom 90, around
// ink rows 84 to 89.
BoundBox TurnBox(const BoundBox& b, int W, int H, int angle) {
  auto box = [](int l, int r, int t, int bo) {
    return BoundBox{static_cast<i16>(l), static_cast<i16>(r), static_cast<i16>(t), static_cast<i16>(bo)};
  };
  switch (angle) {
    case 180: return box(W - 1 - b.right, W - 1 - b.left, H - 1 - b.bottom, H - 1 - b.top);
    case 90: return box(b.top, b.bottom, W - 1 - b.right, W - 1 - b.left);
    case 270: return box(H - 1 - b.bottom, H - 1 - b.top, b.left, b.right);
    default: return b;
  }
}
