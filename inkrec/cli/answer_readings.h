// The readings whose answers the answer rules and the answer table watch:
// every sample ink at its own size, at 4 and 8 times its points and drawn
// pixel by pixel, under the language lists of the reference, as one
// character and as a line.
#pragma once
#include <string>
#include <vector>
#include "cli/ink_file.h"

// A language list as inkrec-cli's --lang words give it: "101:0x110 130".
struct LanguageList {
  std::string name;
  std::vector<QHWRMode> modes;
};

// A sample ink drawn at one size, with a writing area that holds it.
struct DrawnInk {
  std::string ink;   // the sample's file name, or the gesture's name
  std::string size;  // "x1", "x4", "x8" (its points so many times the file's) or "px" (pixel by pixel)
  std::vector<Stroke> strokes;
  i32 area[4];  // left, top, right, bottom
};

struct Answer {
  u32 result = 0;
  std::vector<std::u16string> candidates;  // as many as the call delivered
};

// The candidates the table's readings ask for, and the most an answer holds.
constexpr i32 kAnswerCands = 10;
constexpr i32 kMostCands = 20;

std::vector<LanguageList> AnswerLists();

// Every .ink file of `sampleDir` in name order, then a few gestures of the
// reference's table, each drawn at every size; "" and the drawn inks, or
// what could not be read.
std::string DrawSamples(const std::string& sampleDir, std::vector<DrawnInk>* out);

// Reads the ink with the list as one character (type 0) or a line (type 1)
// in a fresh engine, `asked` candidates asked.
Answer ReadInk(const DrawnInk& ink, const LanguageList& list, i32 type, i32 asked);
