// Lays the built tables out in the template model's binary format: the
// 698-byte header with its offset table, then every table 4-byte aligned.
#pragma once
#include <cstdint>
#include <vector>

#include "trad_simp.h"

namespace hwmodel {

constexpr int kSegments = 64;
constexpr int kCodesPerSeg = 256;
// Segments 0..47 cover two dimensions each, 48..63 four.
constexpr int kNarrowSegments = 48;
int DimsOfSegment(int s);
int FirstDimOfSegment(int s);

// The format's own bound on the template part of the model.
constexpr uint32_t kTemplateModelBound = 2415296;

struct RangeRowData {
  uint32_t mask;
  uint32_t first;
  uint32_t count;
};

struct TemplateModelData {
  std::vector<int8_t> projection;  // raw dimension by projected dimension
  std::vector<uint8_t> codebooks;  // per segment, per dimension, kCodesPerSeg values
  uint32_t nProto = 0;
  std::vector<uint8_t> protoCodes;  // kSegments rows of nProto codebook indices
  std::vector<uint16_t> templateProto;
  std::vector<uint16_t> templateCode;
  std::vector<RangeRowData> rows;
  std::vector<TradSimpPair> pairs;  // ascending
};

std::vector<uint8_t> WriteTemplateModel(const TemplateModelData& data);

// The per-difference distance of the segment search: the square up to a
// difference of 21, then rising by 42 a step.
uint16_t DistanceOfDifference(int d);

}  // namespace hwmodel
