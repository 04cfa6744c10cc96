#include "hw_recogniser_model.h"

#include "template/hw_features.h"
#include "template/hw_model.h"

namespace {

constexpr i16 kDims = 16;
constexpr u32 kRawDims = 1284;
constexpr u32 kAny = 0xFFFFFFFFu;

HWModelWriter Projected(void (*edit)(HWModelWriter&)) {
  HWModelWriter w(kDims);
  std::vector<std::vector<i8>> rows(kRawDims, std::vector<i8>(kDims));
  u32 seed = 12345;
  for (auto& row : rows) {
    for (i8& v : row) {
      seed = seed * 1103515245u + 12345u;
      v = static_cast<i8>(static_cast<i32>((seed >> 16) % 255) - 127);
    }
  }
  w.Projection(rows);
  w.U16(606, 8);
  if (edit != nullptr) edit(w);
  return w;
}

std::vector<u8> Features(const std::vector<u8>& blob, const std::vector<u16>& ink) {
  HWTemplateModel model{};
  if (HWX_OpenModel(blob.data(), static_cast<u32>(blob.size()), &model) != 0) return {};
  std::vector<u32> work(36864 / 4, 0);
  i32 strokes = 0;
  u8* bytes = reinterpret_cast<u8*>(work.data());
  if (HWX_ExtractFeatures(ink.data(), &model, bytes, 36384, &strokes) == 0) return {};
  return std::vector<u8>(bytes, bytes + kDims);
}

}  // namespace

std::vector<u8> HWRecogniserModel(const std::vector<HWSample>& samples, void (*edit)(HWModelWriter&)) {
  const std::vector<u8> projectionOnly = Projected(edit).Build();
  HWModelWriter w = Projected(edit);
  const u32 n = static_cast<u32>(samples.size());
  std::vector<u8> rows(kDims * n, 0);
  std::vector<u16> codes;
  for (u32 p = 0; p < n; ++p) {
    const std::vector<u8> f = Features(projectionOnly, samples[p].ink);
    for (u32 j = 0; j < f.size(); ++j) rows[j * n + p] = f[j];
    codes.push_back(samples[p].code);
  }
  w.U32(76, n);
  w.Table(HW_SLOT_PROTO_CODES, rows);
  w.Table(HW_SLOT_TEMPLATE_CODE, U16Bytes(codes));
  w.Table(HW_SLOT_RANGE_C, U32Bytes({0x1}));
  w.Table(HW_SLOT_RANGE_C + 1, U32Bytes({kAny}));
  w.Table(HW_SLOT_RANGE_C + 2, U32Bytes({0}));
  w.Table(HW_SLOT_RANGE_C + 3, U32Bytes({n}));
  w.U16(618, 1);
  for (u32 k = 0; k < 4; ++k) {
    w.U16(634 + 2 * k, static_cast<u16>(2 << k));
    w.U16(682 + 2 * k, static_cast<u16>(2000 * (k + 1)));
    for (u32 row = 0; row < 5; ++row) w.U16(642 + 8 * row + 2 * k, 32);
  }
  return w.Build();
}
