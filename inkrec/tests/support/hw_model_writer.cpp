/*
 * Assembles a template model from two buffers, a fixed header and a growing data area, which are
 * joined only when the model is built. Table appends bytes and records their offset in the header;
 * the other table methods turn rows into bytes, pass them to it and, where the format has a row
 * count, set that too. RankedCodesModel uses the same calls to make a complete model with a known
 * order of results.
 */
#include "hw_model_writer.h"

#include <cstddef>

#include "template/hw_model.h"

namespace {

// Lowest byte first, whatever the host's byte order; b must already reach at + 1.
void Put16(std::vector<u8>& b, u32 at, u16 v) {
  b[at] = static_cast<u8>(v);
  b[at + 1] = static_cast<u8>(v >> 8);
}

void Put32(std::vector<u8>& b, u32 at, u32 v) {
  Put16(b, at, static_cast<u16>(v));
  Put16(b, at + 2, static_cast<u16>(v >> 16));
}

}  // namespace

HWModelWriter::HWModelWriter(i16 dims) : header_(HW_MODEL_HEADER_BYTES, 0), data_(2, 0), dims_(dims) {
  U32(4, HW_MODEL_VERSION);
  U8(56, 5);
  U32(64, 12288);
  U32(68, 0xFFFFFFFFu);
  U16(600, 1284);
  U16(602, static_cast<u16>(dims));
  U16(604, 1);
  U16(606, 0);
}

void HWModelWriter::U16(u32 at, u16 v) { Put16(header_, at, v); }
void HWModelWriter::U32(u32 at, u32 v) { Put32(header_, at, v); }

u32 HWModelWriter::Table(u32 slot, const std::vector<u8>& bytes) {
  // Counted from the start of the data area, not of the file.
  const u32 offset = static_cast<u32>(data_.size());
  data_.insert(data_.end(), bytes.begin(), bytes.end());
  while (data_.size() % 4 != 0) data_.push_back(0);
  U32(88 + 4 * slot, offset);
  return offset;
}

void HWModelWriter::SpecialRows(const std::vector<HWSpecialRowSpec>& rows) {
  std::vector<u32> codes;
  std::vector<u32> masks;
  std::vector<u32> subIds;
  for (const HWSpecialRowSpec& r : rows) {
    codes.push_back(r.code);
    masks.push_back(r.mask);
    subIds.push_back(r.subId);
  }
  // The format keeps rows as columns: one table per field in neighbouring slots, with entry i of
  // each belonging to row i.
  Table(HW_SLOT_SPECIAL, U32Bytes(codes));
  Table(HW_SLOT_SPECIAL + 1, U32Bytes(masks));
  Table(HW_SLOT_SPECIAL + 2, U32Bytes(subIds));
  U16(632, static_cast<u16>(rows.size()));
}

void HWModelWriter::RangeC(const std::vector<HWRangeRowSpec>& rows) {
  std::vector<u32> columns[4];
  for (const HWRangeRowSpec& r : rows) {
    columns[0].push_back(r.mask);
    columns[1].push_back(0xFFFFFFFFu);
    columns[2].push_back(r.first);
    columns[3].push_back(r.count);
  }
  for (u32 c = 0; c < 4; ++c) Table(HW_SLOT_RANGE_C + c, U32Bytes(columns[c]));
  U16(618, static_cast<u16>(rows.size()));
}

// Needs at least four ends.
void HWModelWriter::Stages(const std::vector<i16>& ends, i16 keep) {
  for (u32 k = 0; k < 4; ++k) {
    U16(634 + 2 * k, static_cast<u16>(ends[k]));
    U16(682 + 2 * k, static_cast<u16>(10 * (k + 1)));
    // Five rows of four 16-bit counts: row 1, stage 2 lies at 642 + 8 + 4 = 654. The last count
    // ends at 681, just before the thresholds.
    for (u32 row = 0; row < 5; ++row) U16(642 + 8 * row + 2 * k, static_cast<u16>(keep));
  }
}

void HWModelWriter::Projection(const std::vector<std::vector<i8>>& rows) {
  std::vector<u8> matrix(1284u * static_cast<u32>(dims_), 0);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Row i starts at i * dims_, so a row longer than dims_ would spill into the next. Negative
    // weights keep their bit pattern: -1 is stored as 255.
    for (std::size_t j = 0; j < rows[i].size(); ++j) matrix[i * dims_ + j] = static_cast<u8>(rows[i][j]);
  }
  Table(HW_SLOT_PROJECTION, matrix);
}

std::vector<u8> HWModelWriter::Build() const { return BuildWithHmm({}); }

std::vector<u8> HWModelWriter::BuildWithHmm(const std::vector<u8>& hmm) const {
  std::vector<u8> out(header_);
  out.insert(out.end(), data_.begin(), data_.end());
  // Set before anything is appended behind, so the size covers the template model alone.
  Put32(out, 0, static_cast<u32>(out.size()));
  // The verifier reads the HMM model's size and magic behind the template model.
  if (hmm.empty()) {
    out.resize(out.size() + kNoHmmBytes, 0);
  } else {
    out.insert(out.end(), hmm.begin(), hmm.end());
  }
  return out;
}

std::vector<u8> RankedCodesModel(const std::vector<u16>& codes, const std::vector<u8>& hmm) {
  // Four features in four one-byte segments give each template a four-bit pattern, its own index.
  // That is why 16 codes are the limit: template 16 would repeat the pattern of template 0.
  HWModelWriter w(4);
  const u32 n = static_cast<u32>(codes.size());
  w.U8(60, 8);
  w.U32(76, n);
  // With no rows the matrix is all zero, which makes the features independent of the ink.
  w.Projection({});
  w.Table(HW_SLOT_SEG_LAYOUT, {4, 0, 0, 0, 1, 1, 1, 1, 2, 0, 2, 0, 2, 0, 2, 0});
  // Every projected feature is 128; centroid 1 of segment s lies s + 1 above.
  std::vector<u8> books(262, 0);
  for (u32 s = 0; s < 4; ++s) {
    books[2 * s] = 128;
    books[2 * s + 1] = static_cast<u8>(128 + s + 1);
  }
  w.Table(HW_SLOT_CODEBOOKS, books);
  std::vector<u8> protos(4 * n);
  for (u32 p = 0; p < n; ++p) {
    // Bit s of p picks the centroid, 0 exact and 1 off by s + 1. In squared differences template 5
    // is 1 + 9 = 10 away and template 6 is 4 + 9 = 13, so the order follows p.
    for (u32 s = 0; s < 4; ++s) protos[s * n + p] = static_cast<u8>((p >> s) & 1);
  }
  w.Table(HW_SLOT_PROTO_CODES, protos);
  w.Table(HW_SLOT_TEMPLATE_CODE, U16Bytes(codes));
  w.Table(HW_SLOT_RANGE_C, U32Bytes({0xFFFFFFFFu}));
  w.Table(HW_SLOT_RANGE_C + 1, U32Bytes({0xFFFFFFFFu}));
  w.Table(HW_SLOT_RANGE_C + 2, U32Bytes({0}));
  w.Table(HW_SLOT_RANGE_C + 3, U32Bytes({n}));
  w.U16(618, 1);
  for (u32 k = 0; k < 4; ++k) {
    w.U16(634 + 2 * k, static_cast<u16>(k + 1));
    // Keeping 16 at each stage leaves room for every template.
    for (u32 row = 0; row < 5; ++row) w.U16(642 + 8 * row + 2 * k, 16);
  }
  return w.BuildWithHmm(hmm);
}

std::vector<u8> U16Bytes(const std::vector<u16>& values) {
  std::vector<u8> b(2 * values.size());
  for (std::size_t i = 0; i < values.size(); ++i) Put16(b, static_cast<u32>(2 * i), values[i]);
  return b;
}

std::vector<u8> U32Bytes(const std::vector<u32>& values) {
  std::vector<u8> b(4 * values.size());
  for (std::size_t i = 0; i < values.size(); ++i) Put32(b, static_cast<u32>(4 * i), values[i]);
  return b;
}
