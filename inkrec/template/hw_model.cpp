// Reading and checking the template model's header and tables, once per
// recognition, so that every later read stays inside the model.
#include "template/hw_model.h"

#include <cstring>

#include "core/le_read.h"
#include "template/hw_features.h"

namespace {

using Reader = StickyLeReader;

// Turns a model blob into a checked HWTemplateModel view. HWX_OpenModel reads the header into a
// local copy, then checks the counts, the projection sizes and the tables in that order, since the
// later checks cast the counts to unsigned and use them as sizes. TableCheck does the bounds
// arithmetic for the table checks, and the range tables are walked before the cluster tables
// because they alone tell how many clusters are needed. The view reaches the caller only when all
// checks pass; it points into the blob, which must outlive it.
void ReadHeader(Reader& r, HWTemplateModel* m) {
  m->size = r.U32(0);
  m->version = r.U32(4);
  m->featureType = r.U8(56);
  m->distTableKind = r.U8(57);
  m->rerankMode = r.U8(59);
  m->quantMode = r.U8(60);
  m->projFlags = r.U8(61);
  m->minWorkSize = r.U32(64);
  m->modeMask = r.U32(68);
  m->defaultRange = r.U32(72);
  m->nProto = r.U32(76);
  m->nTemplate = r.U32(80);
  m->extModeMask = r.U32(84);
  for (u32 k = 0; k < HW_MODEL_SLOTS; ++k) m->offsets[k] = r.U32(88 + 4 * k);
  m->rawDims = r.I16(600);
  m->dims = r.I16(602);
  m->projScale = r.I16(604);
  m->projShift = r.I16(606);
  m->nRangeA = r.I16(610);
  m->nRangeB = r.I16(612);
  m->nRangeC = r.I16(618);
  m->nRangeD = r.I16(620);
  m->nConvert = r.I16(628);
  m->convertWidth = r.I16(630);
  m->nSpecial = r.I16(632);
  for (u32 k = 0; k < 4; ++k) m->segEnd[k] = r.I16(634 + 2 * k);
  // The schedule is stored row by row, 8 bytes a row: row 4 starts at 642 + 32 = 674 and ends at
  // 682, where the thresholds begin.
  for (u32 row = 0; row < 5; ++row) {
    for (u32 k = 0; k < 4; ++k) m->schedule[row][k] = r.I16(642 + 8 * row + 2 * k);
  }
  for (u32 k = 0; k < 4; ++k) m->scheduleThresh[k] = r.I16(682 + 2 * k);
  // The last value sits at 690 + 6 and ends at 698, exactly the header size.
  for (u32 k = 0; k < 4; ++k) m->clusterKeep[k] = r.I16(690 + 2 * k);
}

// Checks against the model's own extent; absent tables always pass.
class TableCheck {
 public:
  explicit TableCheck(const HWTemplateModel* m) : m_(m) {}
  // The table at slot holds at least n bytes inside the model.
  bool Fits(u32 slot, u64 n) const {
    const u32 off = m_->offsets[slot];
    if (off == 0) return true;
    const u64 start = static_cast<u64>(HW_MODEL_HEADER_BYTES) + off;
    // Testing start first keeps the subtraction from wrapping. With size 1000 and offset 200,
    // start is 898, so a table of 102 bytes fits and one of 103 does not.
    return start <= m_->size && m_->size - start >= n;
  }
  // Fits passes an absent table, so a check that requires the table must ask this as well.
  bool Present(u32 slot) const { return m_->offsets[slot] != 0; }
  // Call this for a present table only: a zero offset would give the first byte after the header.
  const u8* At(u32 slot) const { return m_->base + HW_MODEL_HEADER_BYTES + m_->offsets[slot]; }

 private:
  const HWTemplateModel* m_;
};

// A negative count would turn into a huge unsigned size in the later checks. The shift limit keeps
// projShift valid for a 32-bit value.
bool CountsSound(const HWTemplateModel* m) {
  return m->nRangeA >= 0 && m->nRangeB >= 0 && m->nRangeC >= 0 && m->nRangeD >= 0 && m->nConvert >= 0 &&
         m->nSpecial >= 0 && m->rawDims >= 0 && m->dims >= 0 && m->projShift >= 0 && m->projShift < 32;
}

// The raw features, the projection's accumulators and the packed nibbles
// all stay inside the feature area.
bool ProjectionSound(const HWTemplateModel* m) {
  const u32 feature = HWX_FeatureSize(m->featureType);
  if (feature == 0) return true;  // features fail before any projection
  const u32 raw = static_cast<u32>(m->rawDims);
  const u32 dims = static_cast<u32>(m->dims);
  if (dims < 1 || raw < dims || raw > feature) return false;
  // The accumulators take 4 bytes per dimension and start at the next multiple of 4 after the raw
  // features: 130 raw bytes and 64 dimensions need 132 + 256 = 388 bytes.
  if (((raw + 3) & ~3u) + 4 * dims > feature + HW_FEATURE_SCRATCH_BYTES) return false;
  // One byte per dimension plus one per packed pair: 64 dimensions need 64 + 32 = 96 bytes.
  return dims + dims / 2 <= feature;
}

// A code-range table of `columns` parallel u32 arrays; the template (and
// cluster) ranges it names must lie inside the model.
bool RangeTableSound(const TableCheck& t, const HWTemplateModel* m, u32 slot, i16 rows, u32 columns, u32* clusters) {
  const u32 n = static_cast<u32>(rows);
  for (u32 c = 0; c < columns; ++c) {
    // A table without rows may be absent; with rows, all its columns are needed because the loop
    // below reads them through At.
    if (n > 0 && !t.Present(slot + c)) return false;
    if (!t.Fits(slot + c, 4ull * n)) return false;
  }
  const u32 templates = HWX_TemplateCount(m);
  for (u32 i = 0; i < n; ++i) {
    // Four-column tables hold the template start and count in columns 2 and 3. Six-column tables
    // hold the cluster start and count there and move the template pair to columns 4 and 5.
    const u32 firstCol = columns == 6 ? 4 : 2;
    // The 64-bit sum cannot wrap, so a large start plus a large count cannot pass as a small end.
    const u64 first = HWX_TableU32(t.At(slot + firstCol), i);
    const u64 count = HWX_TableU32(t.At(slot + firstCol + 1), i);
    if (first + count > templates) return false;
    if (columns == 6) {
      const u64 end = static_cast<u64>(HWX_TableU32(t.At(slot + 2), i)) + HWX_TableU32(t.At(slot + 3), i);
      if (end > 0xFFFFFFFFull) return false;
      // The largest end seen over the range tables becomes the number of clusters that
      // ClustersSound requires.
      if (end > *clusters) *clusters = static_cast<u32>(end);
    }
  }
  return true;
}

constexpr u32 kMaxClusters = 0x10000;  // candidates name a cluster in 16 bits

bool ClustersSound(const TableCheck& t, const HWTemplateModel* m, u32 clusters) {
  // No range names a cluster, so the cluster tables may be absent.
  if (clusters == 0) return true;
  if (clusters > kMaxClusters) return false;
  // The loop relies on the three cluster slots having consecutive numbers.
  for (u32 slot = HW_SLOT_CLUSTER_FIRST; slot <= HW_SLOT_CLUSTER_CENTROID; ++slot) {
    if (!t.Present(slot)) return false;
  }
  if (!t.Fits(HW_SLOT_CLUSTER_FIRST, 2ull * clusters) || !t.Fits(HW_SLOT_CLUSTER_COUNT, clusters) ||
      !t.Fits(HW_SLOT_CLUSTER_CENTROID, static_cast<u64>(HW_CLUSTER_CENTROID_BYTES) * clusters)) {
    return false;
  }
  const u32 templates = HWX_TemplateCount(m);
  for (u32 i = 0; i < clusters; ++i) {
    const u32 first = HWX_TableU16(t.At(HW_SLOT_CLUSTER_FIRST), i);
    // A 16-bit start plus an 8-bit count cannot overflow u32.
    if (first + static_cast<u32>(t.At(HW_SLOT_CLUSTER_COUNT)[i]) > templates) return false;
  }
  return true;
}

// Every template names a prototype the model holds.
bool TemplateProtosSound(const TableCheck& t, const HWTemplateModel* m) {
  // Without a template table the prototypes themselves serve as templates, as in
  // HWX_TemplateCount, so there is no mapping to check.
  if (m->nTemplate == 0) return true;
  if (!t.Present(HW_SLOT_TEMPLATE_PROTO) || !t.Fits(HW_SLOT_TEMPLATE_PROTO, 2ull * m->nTemplate)) return false;
  const u8* protos = t.At(HW_SLOT_TEMPLATE_PROTO);
  for (u32 i = 0; i < m->nTemplate; ++i) {
    if (HWX_TableU16(protos, i) >= m->nProto) return false;
  }
  return true;
}

// Tables that carry their own count word.
bool CountedTableSound(const TableCheck& t, u32 slot, u32 bytesPerEntry) {
  if (!t.Present(slot)) return true;
  // The count word must lie inside the model before it is read. A count of 10 with 8-byte entries
  // then needs 4 + 80 = 84 bytes.
  if (!t.Fits(slot, 4)) return false;
  return t.Fits(slot, 4 + static_cast<u64>(bytesPerEntry) * HWX_TableU32(t.At(slot), 0));
}

bool QuantTablesSound(const TableCheck& t, const HWTemplateModel* m) {
  const u32 dims = static_cast<u32>(m->dims);
  // Prototype rows: one per packed pair (4-bit) or per dimension (plain).
  if (HWX_ConfigIsQuant(m) != 0) {
    // 64 dimensions pack into 32 bytes per prototype, so 100 prototypes need 3200 bytes. The
    // layout takes 256 bytes per pair and the codebooks 32.
    const u64 rows = static_cast<u64>(dims / 2) * m->nProto;
    return t.Present(HW_SLOT_SEG_LAYOUT) && t.Present(HW_SLOT_CODEBOOKS) &&
           (rows == 0 || t.Present(HW_SLOT_PROTO_CODES)) && t.Fits(HW_SLOT_SEG_LAYOUT, 256ull * (dims / 2)) &&
           t.Fits(HW_SLOT_CODEBOOKS, 32ull * (dims / 2)) && t.Fits(HW_SLOT_PROTO_CODES, rows);
  }
  const bool segQuant = HWX_ConfigIsSegQuant(m) != 0;
  if (!segQuant) {
    const u64 rows = static_cast<u64>(dims) * m->nProto;
    return (rows == 0 || t.Present(HW_SLOT_PROTO_CODES)) && t.Fits(HW_SLOT_PROTO_CODES, rows);
  }
  if (segQuant &&
      (!t.Present(HW_SLOT_SEG_LAYOUT) || !t.Present(HW_SLOT_CODEBOOKS) || !t.Present(HW_SLOT_PROTO_CODES))) {
    return false;
  }
  if (!t.Fits(HW_SLOT_SEG_LAYOUT, 4)) return false;
  const u8* layout = t.At(HW_SLOT_SEG_LAYOUT);
  const u32 nSeg = HWX_TableU32(layout, 0);
  // The layout is a 4-byte segment count, one byte per segment for its dimensions, then a 16-bit
  // code count per segment. The full 64 segments take 4 + 192 = 196 bytes.
  if (nSeg > HW_SEGMENTS || !t.Fits(HW_SLOT_SEG_LAYOUT, 4ull + 3ull * nSeg)) return false;
  // Sums dimensions times codes over the segments. Segments of 4 dimensions with 256 codes and 2
  // dimensions with 16 codes give 1024 + 32, plus 256 - 16 for the last one: 1296 bytes.
  u64 codebook = 0;
  u32 dimsCovered = 0;
  for (u32 s = 0; s < nSeg; ++s) {
    const u32 perSeg = layout[4 + s];
    const u16 codes = HWX_TableU16(layout + 4 + nSeg, s);
    if (codes > 256) return false;  // codebook indices are bytes
    dimsCovered += perSeg;
    codebook += static_cast<u64>(perSeg) * codes;
    // A prototype's byte code may name any of 256 entries, so reading the
    // last segment's last dimension may run 256 - codes bytes further.
    if (s + 1 == nSeg) codebook += 256u - codes;
  }
  if (dimsCovered > dims) return false;
  // A prototype stores one code byte per segment here, not one per dimension.
  return t.Fits(HW_SLOT_CODEBOOKS, codebook) && t.Fits(HW_SLOT_PROTO_CODES, static_cast<u64>(nSeg) * m->nProto);
}

bool TablesSound(const HWTemplateModel* m) {
  const TableCheck t(m);
  const u64 raw = static_cast<u64>(m->rawDims);
  const u64 dims = static_cast<u64>(m->dims);
  // Projection entries take two bytes when either of these mode bits is set, otherwise one.
  const u64 entry = (m->quantMode & 0x30) != 0 ? 2 : 1;
  if (!t.Fits(HW_SLOT_PROJECTION, raw * dims * entry)) return false;
  if (HWX_ConfigProjVariant(m) != 0 && !t.Fits(HW_SLOT_PROJ_PRODUCTS, 255ull * 256 * 2)) return false;
  if (!QuantTablesSound(t, m)) return false;
  if (!t.Fits(HW_SLOT_DIST_TABLE, 2ull * HW_DIST_TABLE_ENTRIES)) return false;
  // Shared by the four range checks and read by ClustersSound, which therefore has to run last in
  // the condition. Only the six-column tables A and B raise it.
  u32 clusters = 0;
  if (!RangeTableSound(t, m, HW_SLOT_RANGE_C, m->nRangeC, 4, &clusters) ||
      !RangeTableSound(t, m, HW_SLOT_RANGE_D, m->nRangeD, 4, &clusters) ||
      !RangeTableSound(t, m, HW_SLOT_RANGE_A, m->nRangeA, 6, &clusters) ||
      !RangeTableSound(t, m, HW_SLOT_RANGE_B, m->nRangeB, 6, &clusters) || !ClustersSound(t, m, clusters)) {
    return false;
  }
  // Cluster centroids are compared with the first 16 projected bytes.
  if (m->nRangeA + m->nRangeB > 0 && dims < HW_CLUSTER_CENTROID_BYTES) return false;
  if (!TemplateProtosSound(t, m)) return false;
  if (HWX_ConfigIsDistTable(m) != 0 && !t.Present(HW_SLOT_DIST_TABLE)) return false;
  if (HWX_TemplateCount(m) > 0 && !t.Present(HW_SLOT_TEMPLATE_CODE)) return false;
  if (!t.Fits(HW_SLOT_TEMPLATE_CODE, 2ull * HWX_TemplateCount(m))) return false;
  const u64 nConvert = static_cast<u64>(m->nConvert);
  // A width other than 2 is sized as 4 bytes per value.
  const u64 width = m->convertWidth == 2 ? 2 : 4;
  if (nConvert > 0 && (!t.Present(HW_SLOT_CONVERT_KEYS) || !t.Present(HW_SLOT_CONVERT_VALUES))) return false;
  if (!t.Fits(HW_SLOT_CONVERT_KEYS, 2 * nConvert) || !t.Fits(HW_SLOT_CONVERT_VALUES, width * nConvert)) {
    return false;
  }
  // The special table is three parallel u32 columns in consecutive slots, and rows are read across
  // all three.
  for (u32 c = 0; c < 3; ++c) {
    if (m->nSpecial > 0 && !t.Present(HW_SLOT_SPECIAL + c)) return false;
    if (!t.Fits(HW_SLOT_SPECIAL + c, 4ull * static_cast<u64>(m->nSpecial))) return false;
  }
  return t.Fits(HW_SLOT_SHAPE_DATA, HW_SHAPE_DATA_BYTES) && t.Fits(HW_SLOT_SHAPE_DATA2, HW_SHAPE_DATA2_BYTES) &&
         t.Fits(HW_SLOT_SHAPE_CODES, 2ull * 3 * HW_SHAPE_LIST_CODES) && CountedTableSound(t, HW_SLOT_TRAD_SIMP, 4) &&
         CountedTableSound(t, HW_SLOT_RERANK_EXCLUDE, 8);
}

}  // namespace

u32 HWX_DeclaredModelSize(const void* blob) {
  if (blob == nullptr) return 0;
  // Needs just four readable bytes. The answer is the declared size, not yet compared with the
  // length of the blob.
  Reader r{LeReader(static_cast<const u8*>(blob), 4)};
  return r.U32(0);
}

i32 HWX_OpenModel(const void* blob, u32 length, HWTemplateModel* model) {
  if (model == nullptr) return -3;
  // Clearing the view first means a failure leaves base null, which HWX_ModelTable answers with
  // null.
  std::memset(model, 0, sizeof *model);
  if (blob == nullptr || length < HW_MODEL_HEADER_BYTES) return -3;
  Reader r{LeReader(static_cast<const u8*>(blob), HW_MODEL_HEADER_BYTES)};
  HWTemplateModel m{};
  m.base = static_cast<const u8*>(blob);
  ReadHeader(r, &m);
  if (!r.ok || m.version != HW_MODEL_VERSION) return -3;
  // The blob may be longer than the model, as other data can follow it. Because size stays within
  // length, a table that fits the model also lies in the readable bytes.
  if (m.size < HW_MODEL_HEADER_BYTES || m.size > length) return -3;
  if (!CountsSound(&m) || !ProjectionSound(&m) || !TablesSound(&m)) return -3;
  *model = m;
  return 0;
}

const u8* HWX_ModelTable(const HWTemplateModel* model, u32 slot) {
  if (model == nullptr || model->base == nullptr || slot >= HW_MODEL_SLOTS || model->offsets[slot] == 0) {
    return nullptr;
  }
  return model->base + HW_MODEL_HEADER_BYTES + model->offsets[slot];
}

// Widening the index before multiplying keeps a large i from wrapping in 32 bits.
u16 HWX_TableU16(const u8* table, u32 i) { return ReadU16LE(table + 2 * static_cast<size_t>(i)); }

u32 HWX_TableU32(const u8* table, u32 i) {
  const u8* p = table + 4 * static_cast<size_t>(i);
  // The low half comes first: bytes 01 00 02 00 give 0x00020001.
  return static_cast<u32>(ReadU16LE(p)) | (static_cast<u32>(ReadU16LE(p + 2)) << 16);
}

u32 HWX_TemplateCount(const HWTemplateModel* model) { return model->nTemplate != 0 ? model->nTemplate : model->nProto; }
