/*
 * Serialises a ModelSpec into one little-endian byte image: a fixed header, then tables of varying
 * length. WriteModel fills the header fields at set offsets, builds each table in a buffer of its
 * own and appends it, noting where it landed. The table offsets and total size go into the header
 * last, once nothing more will be appended.
 */
#include "hmm_format.h"

#include <cmath>
#include <cstring>

namespace hwhmm {

namespace {

// The U8, U16 and U32 setters overwrite bytes that must already exist, while Append grows the
// image. Header fields can therefore still be set after tables have been added.
class Bytes {
 public:
  explicit Bytes(u32 size) : b_(size, 0) {}
  void U8(u32 at, u8 v) { b_[at] = v; }
  // Low byte first whatever the host's byte order: 0x1234 is stored as 34 12.
  void U16(u32 at, u16 v) {
    b_[at] = static_cast<u8>(v);
    b_[at + 1] = static_cast<u8>(v >> 8);
  }
  void U32(u32 at, u32 v) {
    U16(at, static_cast<u16>(v));
    U16(at + 2, static_cast<u16>(v >> 16));
  }
  // Returns where the block starts, counted from the start of the image. An empty block gets the
  // current end and adds nothing.
  u32 Append(const std::vector<u8>& bytes) {
    const u32 at = static_cast<u32>(b_.size());
    b_.insert(b_.end(), bytes.begin(), bytes.end());
    return at;
  }
  std::vector<u8>& data() { return b_; }

 private:
  std::vector<u8> b_;
};

void Put16(std::vector<u8>& out, u16 v) {
  out.push_back(static_cast<u8>(v));
  out.push_back(static_cast<u8>(v >> 8));
}

void Put32(std::vector<u8>& out, u32 v) {
  Put16(out, static_cast<u16>(v));
  Put16(out, static_cast<u16>(v >> 16));
}

// A row takes 6 bytes, so 76 rows fill 456: the block at 68 ends before 524 and the one at 576
// before 1032.
void PutNorm(Bytes& head, u32 at, const std::array<NormRow, 76>& rows) {
  for (u32 k = 0; k < rows.size(); ++k) {
    head.U16(at + 6 * k, rows[k].mean);
    head.U16(at + 6 * k + 2, rows[k].offset);
    head.U16(at + 6 * k + 4, rows[k].scale);
  }
}

// Writes both ids, the state count and one transition class per state into the header, whose room
// limits the number of states. Emission tables follow, each cut or zero-padded to emissionLength,
// so table j starts at kComponentHeaderBytes + j * emissionLength.
std::vector<u8> ComponentRecord(const Component& c, u32 emissionLength) {
  std::vector<u8> r(kComponentHeaderBytes, 0);
  r[0] = static_cast<u8>(c.a);
  r[1] = static_cast<u8>(c.a >> 8);
  r[2] = static_cast<u8>(c.b);
  r[3] = static_cast<u8>(c.b >> 8);
  r[4] = static_cast<u8>(c.transitionClass.size());
  for (std::size_t j = 0; j < c.transitionClass.size(); ++j) r[5 + j] = c.transitionClass[j];
  for (const std::vector<u8>& e : c.emission) {
    std::vector<u8> table(emissionLength, 0);
    std::memcpy(table.data(), e.data(), e.size() < emissionLength ? e.size() : emissionLength);
    r.insert(r.end(), table.begin(), table.end());
  }
  return r;
}

// A variant as the record layout stores it: ids, then the connector bytes
// padded to the layout's room.
void PutVariant(std::vector<u8>& out, const Variant& v, const ModelSpec& spec) {
  const u32 n = static_cast<u32>(v.components.size());
  u32 states = 0;
  // Component ids are indices into spec.components, so they must be below its size.
  for (const u16 id : v.components) states += static_cast<u32>(spec.components[id].transitionClass.size());
  out.push_back(static_cast<u8>(states));
  out.push_back(static_cast<u8>(n));
  for (const u16 id : v.components) Put16(out, id);
  u32 room = 0;
  // The room depends on the layout and the component count, not on how many connector bytes the
  // variant has. Five components get 2 * 4 = 8 bytes in layout 3, 2 * 2 = 4 in layouts 1 and 2,
  // and none otherwise. Missing bytes become zero and surplus ones are dropped.
  if (spec.variantLayout == 3) room = 2 * (n & 0xFEu);
  if (spec.variantLayout == 1 || spec.variantLayout == 2) room = 2 * (n / 2);
  for (u32 k = 0; k < room; ++k) out.push_back(k < v.connectors.size() ? v.connectors[k] : 0);
}

}  // namespace

std::array<u8, 129> ArctangentTable() {
  std::array<u8, 129> t{};
  const double pi = std::acos(-1.0);
  // Entry k is the angle in whole degrees for a slope of k/128: 64 gives 26.57, stored as 27, and
  // 128 gives 45.
  for (u32 k = 0; k <= 128; ++k) t[k] = static_cast<u8>(std::lround(std::atan(k / 128.0) * 180.0 / pi));
  return t;
}

std::vector<u8> WriteModel(const ModelSpec& spec) {
  Bytes m(kHeaderBytes);
  std::memcpy(m.data().data() + kMagic, "HWDHMM", 6);
  for (u32 k = 0; k < spec.text.size(); ++k) m.U8(10 + k, static_cast<u8>(spec.text[k]));
  m.U32(kComponentCount, static_cast<u32>(spec.components.size()));
  m.U32(kCharCount, static_cast<u32>(spec.characters.size()));
  m.U32(kComponentBits, spec.componentBits);
  m.U32(kVerifyBits, spec.verifyBits);
  for (u32 k = 0; k < 3; ++k) m.U32(kShapeScales + 4 * k, spec.shapeScales[k]);
  m.U32(kPenaltyWeight, spec.penaltyWeight);
  PutNorm(m, 68, spec.normalisation);
  m.U32(kCurvatureWeight, spec.curvatureWeight);
  m.U32(kHasConnectors, spec.hasConnectors);
  m.U32(kVariantLayout, spec.variantLayout);
  m.U32(kDeviationMode, spec.deviationMode);
  m.U32(kComponentFrameBytes, spec.componentFrameBytes);
  m.U32(kVerifyFrameBytes, spec.verifyFrameBytes);
  m.U32(kEmissionLength, spec.emissionLength);
  m.U32(kConnectorEmissionLength, spec.connectorEmissionLength);
  PutNorm(m, 576, spec.fill);
  m.U32(kVerifyAnswer, spec.verifyAnswer);
  m.U32(1044, spec.costFloor);
  m.U32(1048, spec.groupStep);
  for (u32 k = 0; k < 360; ++k) m.U8(kAngleMap + k, spec.angleMap[k]);
  const std::array<u8, 129> atan = ArctangentTable();
  for (u32 k = 0; k < atan.size(); ++k) m.U8(kArctangent + k, atan[k]);
  // Sixteen 2-byte entries take 32 bytes, so the length thresholds at 1840 directly follow the
  // angle thresholds at 1808.
  for (u32 k = 0; k < 16; ++k) {
    m.U16(1808 + 2 * k, spec.angleThresholds[k]);
    m.U16(1840 + 2 * k, spec.lengthThresholds[k]);
  }
  m.U8(kHasSites, spec.sites.empty() ? 0 : 1);
  m.U8(kHasRadicals, 0);

  // Starts at zero, so entries 5 to 7 stay zero when the spec has no characters.
  u32 t[kTableCount] = {};
  std::vector<u8> codebook;
  for (const auto& e : spec.codebook) {
    Put16(codebook, static_cast<u16>(e[0]));
    Put16(codebook, static_cast<u16>(e[1]));
  }
  t[0] = m.Append(codebook);
  std::vector<u8> records;
  std::vector<u8> offsets;
  for (const Component& c : spec.components) {
    // Counted from the start of the records table, not of the image. Records vary in length with
    // their emission tables, so the extra offset after the loop lets a reader find where the last
    // one ends.
    Put32(offsets, static_cast<u32>(records.size()));
    const std::vector<u8> r = ComponentRecord(c, spec.emissionLength);
    records.insert(records.end(), r.begin(), r.end());
  }
  Put32(offsets, static_cast<u32>(records.size()));
  t[1] = m.Append(records);
  t[2] = m.Append(offsets);
  std::vector<u8> connectors;
  // Writes kConnectorTables tables of equal length whatever the spec holds; those it lacks are all
  // zero.
  for (u32 k = 0; k < kConnectorTables; ++k) {
    std::vector<u8> table(spec.connectorEmissionLength, 0);
    if (k < spec.connectorTables.size()) {
      const std::vector<u8>& src = spec.connectorTables[k];
      std::memcpy(table.data(), src.data(), src.size() < table.size() ? src.size() : table.size());
    }
    connectors.insert(connectors.end(), table.begin(), table.end());
  }
  t[3] = m.Append(connectors);
  std::vector<u8> transitions;
  for (const auto& p : spec.transitions) {
    transitions.push_back(p[0]);
    transitions.push_back(p[1]);
  }
  t[4] = m.Append(transitions);
  if (!spec.characters.empty()) {
    std::vector<u8> charOffsets;
    std::vector<u8> codes;
    std::vector<u8> chars;
    // Offsets and codes run in parallel: entry k of both belongs to character k, in the order of
    // the spec. The offsets count from the start of the chars table and end with its size.
    for (const Character& c : spec.characters) {
      Put32(charOffsets, static_cast<u32>(chars.size()));
      Put16(codes, c.code);
      chars.push_back(0);
      chars.push_back(static_cast<u8>(c.variants.size()));
      for (const Variant& v : c.variants) PutVariant(chars, v, spec);
    }
    Put32(charOffsets, static_cast<u32>(chars.size()));
    t[5] = m.Append(charOffsets);
    t[6] = m.Append(codes);
    t[7] = m.Append(chars);
  }
  t[8] = spec.sites.empty() ? 0 : m.Append(spec.sites);
  std::vector<u8> shapes;
  for (const auto& e : spec.shapeCodebook) {
    for (const i16 v : e) Put16(shapes, static_cast<u16>(v));
  }
  const u32 shapeAt = shapes.empty() ? 0 : m.Append(shapes);
  const u32 size = static_cast<u32>(m.data().size());
  // Entries 9 to 13 point at the end of the image. The shape codebook's position is kept in
  // shapeAt until this loop is done, because the loop would overwrite t[13].
  for (u32 k = 9; k <= 13; ++k) t[k] = size;
  if (shapeAt != 0) t[13] = shapeAt;
  for (u32 k = 0; k < kTableCount; ++k) m.U32(kTableOffsets + 4 * k, t[k]);
  m.U32(kSize, size);
  return m.data();
}

}  // namespace hwhmm
