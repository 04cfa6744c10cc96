/*
 * Lays the model out as one block of little-endian bytes: a fixed header followed by tables
 * aligned to 4 bytes. Each table is opened with a call that records its offset in a header slot,
 * and its values are then appended, so tables must be written one after another. Segment geometry
 * and the distance curve are defined here too, and the builder uses the same functions when it
 * picks codes. The total size goes into the first field at the end.
 */
#include "model_writer.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "engine_features.h"
#include "template/hw_model.h"

namespace hwmodel {
namespace {

constexpr uint32_t kAnySubId = 0xFFFFFFFFu;
constexpr int kSquareUpTo = 21;
constexpr int kLinearStep = 42;

// Codes whose handling the mode bits switch, with their masks.
struct SpecialRow {
  uint16_t code;
  uint32_t mask;
};
const SpecialRow kSpecialRows[] = {{0x56FD, 0x1},        {0x4E8D, 0x2},        {0x570B, 0x4},        {0x4E42, 0x8},
                                   {0x0030, 0x100},      {0x0061, 0x400},      {0x0041, 0x200},      {0x0008, 0x8000},
                                   {0x001A, 0x8000000},  {0x9AD8, 0x10000},    {0x002E, 0x2000},     {0x002C, 0x800},
                                   {0x0063, 0x20000000}, {0x0043, 0x40000000}, {0xFF26, 0x80000000}, {0x6F22, 0x400000},
                                   {0x6C49, 0x800000}};

const int16_t kSegEnd[4] = {8, 16, 32, 64};
const int16_t kSchedule[5][4] = {
    {256, 128, 64, 32}, {1024, 512, 128, 32}, {2048, 512, 256, 32}, {3072, 768, 192, 32}, {3072, 1024, 256, 32}};
const int16_t kScheduleThresh[4] = {2000, 10000, 15000, 20000};
const int16_t kClusterKeep[4] = {64, 96, 128, 160};
constexpr uint32_t kMinWorkSize = 12288;
constexpr uint32_t kDefaultRange = 3;
constexpr uint8_t kDistTableFromModel = 2;
constexpr uint8_t kSegmentQuantised = 8;
constexpr uint8_t kProjFlags = 4;
const char kVendorText[] = "Halcyon_hwmodel";
const char kVersionText[] = "1.0.0.1";

class Blob {
 public:
  // The Put methods write in place and do not grow the buffer, so the header must reach past
  // offset 697, the last byte WriteHeader sets. The 2 extra bytes keep the first table's offset
  // above 0, which leaves 0 to mean that a slot has no table.
  Blob() : b_(HW_MODEL_HEADER_BYTES + 2, 0) {}
  void Put8(size_t at, uint8_t v) { b_[at] = v; }
  void Put16(size_t at, uint16_t v) {
    // Written byte by byte, low byte first, so the result does not depend on the host's byte
    // order.
    b_[at] = static_cast<uint8_t>(v);
    b_[at + 1] = static_cast<uint8_t>(v >> 8);
  }
  void Put32(size_t at, uint32_t v) {
    Put16(at, static_cast<uint16_t>(v));
    Put16(at + 2, static_cast<uint16_t>(v >> 16));
  }
  // Starts a table at a 4-byte boundary and records it in the slot.
  void Begin(uint32_t slot) {
    while (b_.size() % 4 != 0) b_.push_back(0);
    // Offsets count from the end of the header, not from the start of the block.
    Put32(88 + 4 * slot, static_cast<uint32_t>(b_.size() - HW_MODEL_HEADER_BYTES));
  }
  void Add8(uint8_t v) { b_.push_back(v); }
  void Add16(uint16_t v) {
    b_.push_back(static_cast<uint8_t>(v));
    b_.push_back(static_cast<uint8_t>(v >> 8));
  }
  void Add32(uint32_t v) {
    Add16(static_cast<uint16_t>(v));
    Add16(static_cast<uint16_t>(v >> 16));
  }
  std::vector<uint8_t>& bytes() { return b_; }

 private:
  std::vector<uint8_t> b_;
};

void WriteHeader(Blob& b, const TemplateModelData& d) {
  b.Put32(4, HW_MODEL_VERSION);
  // sizeof takes in the closing zero. The text must fit the 32 bytes before the next field at 40,
  // and the version the 16 bytes before 56.
  std::memcpy(b.bytes().data() + 8, kVendorText, sizeof kVendorText);
  std::memcpy(b.bytes().data() + 40, kVersionText, sizeof kVersionText);
  b.Put8(56, kFeatureType);
  b.Put8(57, kDistTableFromModel);
  b.Put8(60, kSegmentQuantised);
  b.Put8(61, kProjFlags);
  b.Put32(64, kMinWorkSize);
  b.Put32(68, 0xFFFFFFFFu);
  b.Put32(72, kDefaultRange);
  b.Put32(76, d.nProto);
  b.Put32(80, static_cast<uint32_t>(d.templateProto.size()));
  b.Put16(600, kRawDims);
  b.Put16(602, kDims);
  b.Put16(604, static_cast<uint16_t>(kProjScale));
  b.Put16(606, static_cast<uint16_t>(kProjShift));
  b.Put16(618, static_cast<uint16_t>(d.rows.size()));
  b.Put16(632, static_cast<uint16_t>(std::size(kSpecialRows)));
  for (int k = 0; k < 4; ++k) b.Put16(634 + 2 * k, static_cast<uint16_t>(kSegEnd[k]));
  for (int r = 0; r < 5; ++r) {
    for (int k = 0; k < 4; ++k) b.Put16(642 + 8 * r + 2 * k, static_cast<uint16_t>(kSchedule[r][k]));
  }
  for (int k = 0; k < 4; ++k) b.Put16(682 + 2 * k, static_cast<uint16_t>(kScheduleThresh[k]));
  for (int k = 0; k < 4; ++k) b.Put16(690 + 2 * k, static_cast<uint16_t>(kClusterKeep[k]));
}

}  // namespace

int DimsOfSegment(int s) { return s < kNarrowSegments ? 2 : 4; }

// Two-dimensional segments come first, then four-dimensional ones. With N narrow segments, segment
// N starts at 2N and the next at 2N + 4.
int FirstDimOfSegment(int s) { return s < kNarrowSegments ? 2 * s : 2 * kNarrowSegments + 4 * (s - kNarrowSegments); }

uint16_t DistanceOfDifference(int d) {
  const int a = std::abs(d);
  // Squares up to 21, then a straight line of slope 42, which is the slope of the square at 21, so
  // the curve has no kink. Differences of 21, 22 and 255 give 441, 483 and 10269, all within 16
  // bits.
  return static_cast<uint16_t>(a <= kSquareUpTo ? a * a : kSquareUpTo * kSquareUpTo + kLinearStep * (a - kSquareUpTo));
}

std::vector<uint8_t> WriteTemplateModel(const TemplateModelData& d) {
  const size_t nTemplate = d.templateProto.size();
  // Checked before anything is written, because the tables carry no lengths of their own here.
  // Template and prototype counts must also fit the 16-bit indices.
  if (d.projection.size() != static_cast<size_t>(kRawDims) * kDims ||
      d.codebooks.size() != static_cast<size_t>(kDims) * kCodesPerSeg ||
      d.protoCodes.size() != static_cast<size_t>(kSegments) * d.nProto || d.templateCode.size() != nTemplate ||
      nTemplate > 0xFFFF || d.nProto > 0xFFFF) {
    throw std::runtime_error("model tables of the wrong size");
  }
  Blob b;
  WriteHeader(b, d);
  b.Begin(HW_SLOT_PROJECTION);
  for (int8_t v : d.projection) b.Add8(static_cast<uint8_t>(v));
  b.Begin(HW_SLOT_SEG_LAYOUT);
  b.Add32(kSegments);
  for (int s = 0; s < kSegments; ++s) b.Add8(static_cast<uint8_t>(DimsOfSegment(s)));
  for (int s = 0; s < kSegments; ++s) b.Add16(kCodesPerSeg);
  b.Begin(HW_SLOT_CODEBOOKS);
  for (uint8_t v : d.codebooks) b.Add8(v);
  b.Begin(HW_SLOT_DIST_TABLE);
  // Entry i stands for the difference i - 256. Entry 0 would be -256, which two bytes cannot
  // produce, so it is filled with 0.
  b.Add16(0);
  for (int i = 1; i < static_cast<int>(HW_DIST_TABLE_ENTRIES); ++i) b.Add16(DistanceOfDifference(i - 256));
  // Rows are stored by column, each field in its own table, so row r is entry r of four
  // consecutive slots.
  for (uint32_t column = 0; column < 4; ++column) {
    b.Begin(HW_SLOT_RANGE_C + column);
    for (const RangeRowData& r : d.rows) {
      const uint32_t values[4] = {r.mask, kAnySubId, r.first, r.count};
      b.Add32(values[column]);
    }
  }
  b.Begin(HW_SLOT_PROTO_CODES);
  for (uint8_t v : d.protoCodes) b.Add8(v);
  b.Begin(HW_SLOT_TEMPLATE_PROTO);
  for (uint16_t v : d.templateProto) b.Add16(v);
  b.Begin(HW_SLOT_TEMPLATE_CODE);
  for (uint16_t v : d.templateCode) b.Add16(v);
  for (uint32_t column = 0; column < 3; ++column) {
    b.Begin(HW_SLOT_SPECIAL + column);
    for (const SpecialRow& r : kSpecialRows) {
      const uint32_t values[3] = {r.code, r.mask, kAnySubId};
      b.Add32(values[column]);
    }
  }
  // Without pairs the slot keeps its initial 0. Otherwise the count comes first, then all first
  // codes, then all second codes in the same order.
  if (!d.pairs.empty()) {
    b.Begin(HW_SLOT_TRAD_SIMP);
    b.Add32(static_cast<uint32_t>(d.pairs.size()));
    for (const TradSimpPair& p : d.pairs) b.Add16(p.trad);
    for (const TradSimpPair& p : d.pairs) b.Add16(p.simp);
  }
  while (b.bytes().size() % 4 != 0) b.Add8(0);
  // Set last, since the size is known only after the final padding.
  b.Put32(0, static_cast<uint32_t>(b.bytes().size()));
  // bytes() returns a reference, so without the move the whole block would be copied.
  return std::move(b.bytes());
}

}  // namespace hwmodel
