// Builds the English classifier's tables from rendered samples, running
// them through the engine's own preprocessing and feature code.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "samples.h"

struct TemplateCard;

namespace cardtrain {

struct Features {
  int cls;
  char character;
  uint8_t zone[17];
  uint8_t dir[64];
  uint8_t notch[4];  // up, down, left, right
};

// False when the engine finds no usable features (a dot-like or empty
// image); those are read by the shape rules, not by the tables.
bool Extract(const CharImage& image, TemplateCard* scratch, Features* out);

struct EnglishModel {
  std::vector<uint8_t> first;                            // 720 records of 20 bytes
  std::vector<uint8_t> second;                           // 480 records of 32 bytes
  std::vector<uint8_t> lda;                              // 28 x 64 i8
  std::vector<uint8_t> pre;                              // 64 centres of 20 bytes, padded members
  std::array<std::array<uint8_t, 8>, kClasses> notch{};  // min/max up, down, left, right
  std::array<std::string, kClasses> confusion;
};

// extra: samples that shape their classes' prototypes and radii but not the
// projection or the pre-classifier's centres shared by all classes.
// touching: features of touching pairs (cls -1); a prototype's radius is
// held below the scores with which they are read as its class, so that such
// boxes come out unsure and go to the splitter.
EnglishModel Train(const std::vector<Features>& samples, const std::vector<Features>& extra,
                   const std::vector<Features>& touching);

// A TemplateCard that reads a model in memory (no classifier file needed);
// it points into model, which must outlive it.
std::unique_ptr<TemplateCard> CardFor(const EnglishModel& model);

// The class the tables read first for a sample's features, or -1 for none.
int ReadClass(TemplateCard* card, const Features& f);

// Writes eng_classes.txt, notch.txt, confusion.txt and models/eng_*.bin,
// each whole or not at all; "" or the message of the first that fails.
std::string WriteModel(const EnglishModel& model, const std::string& folder);

}  // namespace cardtrain
