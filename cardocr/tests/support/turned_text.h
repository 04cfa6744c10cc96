// Rendered text laid into a character block, upright or turned by a
// quarter-turn multiple the way a card lies turned in the picture, with the
// English classifier's trained tables to read it.
#pragma once
#include <string>
#include <vector>

#include "records/card_records.h"
#include "support/char_drawing.h"

// The classifier file's tables with the trained English classes; loaded
// once and kept for the process.
TemplateCard* TrainedCard();
// The same with the English tables of another folder, laid out as the
// trainer writes them; built anew on each call and kept for the process.
TemplateCard* CardWithEnglish(const char* folder);

// A line of DejaVu Sans capitals (a space parts words), row 0 the printed
// lower edge, with each character's ink box (exclusive edges).
struct TextLine {
  Drawing picture;
  std::vector<std::vector<BoundBox>> words;
};
TextLine RenderLine(const std::string& text, int pixelSize);

// The picture as it lies turned so that reading it at angle brings it
// upright again, and where a box of the upright picture lies in it.
Drawing Turn(const Drawing& upright, int angle);
BoundBox TurnBox(const BoundBox& box, int width, int height, int angle);
