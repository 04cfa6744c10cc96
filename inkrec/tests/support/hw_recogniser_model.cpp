/*
 * Derives templates from sample inks by running the engine's own feature extraction on them. A
 * model holding just the projection is built first and opened to extract each sample's 16 bytes; a
 * second writer with the same projection then receives those bytes as prototypes. An ink seen
 * again therefore yields the features stored for it. StoreFor arranges the bytes, and adds the
 * tables, that the chosen back-end reads.
 */
#include "hw_recogniser_model.h"

#include "template/hw_features.h"
#include "template/hw_model.h"

namespace {

constexpr i16 kDims = 16;
constexpr u32 kRawDims = 1284;

HWModelWriter Projected(void (*edit)(HWModelWriter&)) {
  HWModelWriter w(kDims);
  std::vector<std::vector<i8>> rows(kRawDims, std::vector<i8>(kDims));
  // The fixed seed makes the matrix identical in both writers; prototypes extracted under one
  // projection would not match features made under another.
  u32 seed = 12345;
  for (auto& row : rows) {
    for (i8& v : row) {
      seed = seed * 1103515245u + 12345u;
      // The remainder 0..254 is shifted to -127..127, so the weights are balanced around zero.
      v = static_cast<i8>(static_cast<i32>((seed >> 16) % 255) - 127);
    }
  }
  w.Projection(rows);
  w.U16(606, 8);
  // Runs last, so it can override the settings above. It is called once for each of the two
  // writers and has to do the same both times.
  if (edit != nullptr) edit(w);
  return w;
}

std::vector<u8> Features(const std::vector<u8>& blob, const std::vector<u16>& ink) {
  HWTemplateModel model{};
  if (HWX_OpenModel(blob.data(), static_cast<u32>(blob.size()), &model) != 0) return {};
  // Words rather than bytes, so that the buffer is aligned for 32-bit access.
  std::vector<u32> work(36864 / 4, 0);
  i32 strokes = 0;
  u8* bytes = reinterpret_cast<u8*>(work.data());
  if (HWX_ExtractFeatures(ink.data(), &model, bytes, 36384, &strokes) == 0) return {};
  return std::vector<u8>(bytes, bytes + kDims);
}

// Prototype rows of the back-end, and its own tables.
std::vector<u8> StoreFor(HWModelWriter& w, HWBackEnd backEnd, const std::vector<std::vector<u8>>& features) {
  const u32 n = static_cast<u32>(features.size());
  const bool fourBit = backEnd == HWBackEnd::kFourBit;
  // Four-bit codes pack two features into each byte, so 16 features need 8 segments.
  const u32 segments = fourBit ? kDims / 2 : kDims;
  std::vector<u8> rows(segments * n, 0);
  for (u32 p = 0; p < n; ++p) {
    for (u32 s = 0; s < segments && !features[p].empty(); ++s) {
      // Stored segment by segment, all templates side by side. For four bits the high halves are
      // joined: 0xAB and 0xCD give 0xAC. A sample without features keeps a zero row.
      rows[s * n + p] =
          fourBit ? static_cast<u8>((features[p][2 * s] & 0xF0) | (features[p][2 * s + 1] >> 4)) : features[p][s];
    }
  }
  if (backEnd == HWBackEnd::kSegmentQuantised) {
    w.U8(60, 8);
    std::vector<u8> layout = {kDims, 0, 0, 0};
    for (u32 s = 0; s < kDims; ++s) layout.push_back(1);
    for (u32 s = 0; s < kDims; ++s) {
      layout.push_back(0);
      layout.push_back(1);  // 256 codes
    }
    w.Table(HW_SLOT_SEG_LAYOUT, layout);
    std::vector<u8> books(256 * kDims);
    // Code v stands for the value v, so the feature bytes serve as codes unchanged.
    for (u32 i = 0; i < books.size(); ++i) books[i] = static_cast<u8>(i % 256);
    w.Table(HW_SLOT_CODEBOOKS, books);
  } else if (fourBit) {
    w.U8(60, 4);
    std::vector<u8> packing(256 * segments);
    for (u32 i = 0; i < packing.size(); ++i) packing[i] = static_cast<u8>(((i % 256) & 0xF0) | ((i % 256) >> 4));
    w.Table(HW_SLOT_SEG_LAYOUT, packing);
    std::vector<u8> levels(32 * segments);
    // Each level is the middle of its 16 values: level 3 covers 48..63 and is stored as 56.
    for (u32 i = 0; i < levels.size(); ++i) levels[i] = static_cast<u8>(16 * (i % 16) + 8);
    w.Table(HW_SLOT_CODEBOOKS, levels);
  }
  return rows;
}

}  // namespace

std::vector<u8> HWRecogniserModel(const std::vector<HWSample>& samples, void (*edit)(HWModelWriter&),
                                  HWBackEnd backEnd) {
  const std::vector<u8> projectionOnly = Projected(edit).Build();
  HWModelWriter w = Projected(edit);
  const u32 n = static_cast<u32>(samples.size());
  std::vector<std::vector<u8>> features;
  std::vector<u16> codes;
  for (const HWSample& s : samples) {
    features.push_back(Features(projectionOnly, s.ink));
    codes.push_back(s.code);
  }
  w.U32(76, n);
  // StoreFor runs before Table is entered, so the back-end's own tables come ahead of the
  // prototypes in the data area.
  w.Table(HW_SLOT_PROTO_CODES, StoreFor(w, backEnd, features));
  w.Table(HW_SLOT_TEMPLATE_CODE, U16Bytes(codes));
  w.RangeC({{0x1, 0, n}});
  w.Stages({2, 4, 8, 16}, 32);
  return w.Build();
}
