// Lays out small template models for tests: the 698-byte header, the offset
// table and the tables appended to the data area.
#pragma once
#include <vector>

#include "core/types.h"

struct HWSpecialRowSpec {
  u32 code;
  u32 mask;
  u32 subId;
};

struct HWRangeRowSpec {
  u32 mask;
  u32 first;
  u32 count;
};

// Zeros behind a model built without an HMM model.
constexpr u32 kNoHmmBytes = 16;

class HWModelWriter {
 public:
  // A version 3 header with feature type 5, 1284 raw dimensions projected
  // to `dims`, a minimum work size of 12,288 and an all-ones mode mask.
  explicit HWModelWriter(i16 dims = 4);

  void U8(u32 at, u8 v) { header_[at] = v; }
  void U16(u32 at, u16 v);
  void U32(u32 at, u32 v);

  // Appends a table and points the slot at it; answers its offset.
  u32 Table(u32 slot, const std::vector<u8>& bytes);
  void SpecialRows(const std::vector<HWSpecialRowSpec>& rows);
  // Rows of code-range table C, every sub-id -1.
  void RangeC(const std::vector<HWRangeRowSpec>& rows);
  // Stage ends, the same count kept at every stage of every schedule row,
  // and the schedule thresholds 10, 20, 30 and 40.
  void Stages(const std::vector<i16>& ends, i16 keep);
  // Projection matrix rows: raw dimension i gets row[i] (dims bytes each),
  // zero rows for the rest.
  void Projection(const std::vector<std::vector<i8>>& rows);

  // The model with its size field set to the bytes written, followed by the
  // HMM model given, or by kNoHmmBytes zeros that no verifier takes for one.
  std::vector<u8> Build() const;
  std::vector<u8> BuildWithHmm(const std::vector<u8>& hmm) const;

 private:
  std::vector<u8> header_;
  std::vector<u8> data_;
  i16 dims_;
};

// A model whose templates carry the codes given (at most 16), every ink
// finding them in that order: template p's distance grows with p.
std::vector<u8> RankedCodesModel(const std::vector<u16>& codes, const std::vector<u8>& hmm = {});

std::vector<u8> U16Bytes(const std::vector<u16>& values);
std::vector<u8> U32Bytes(const std::vector<u32>& values);
