// Linear projection of the raw feature vector to the model's dimensions.
// Accumulators wrap as 32-bit values, as the model was built for.
#include <cstring>

#include "template/hw_features.h"

namespace {

// Multiplies the raw feature bytes by the model's matrix and writes the results over the head of
// the same vector. The matrix is walked either input by input, with 32-bit sums kept in the buffer
// behind the raw features, or output by output with a single sum. Both ways end in Finish, and
// quantised models then get packed pairs appended after the projected bytes.
u32 LoadAcc(const u8* at, i32 j) {
  u32 v = 0;
  std::memcpy(&v, at + 4 * j, 4);
  return v;
}
void StoreAcc(u8* at, i32 j, u32 v) { std::memcpy(at + 4 * j, &v, 4); }

i32 Entry(const u8* matrix, u32 index, bool wide) {
  if (!wide) return static_cast<i8>(matrix[index]);
  return static_cast<i16>(HWX_TableU16(matrix, index));
}

u8 Finish(u32 acc, const HWTemplateModel* m) {
  if (m->projScale != 1) acc *= static_cast<u32>(static_cast<i32>(m->projScale));
  // Centres the result on 128 and clamps it to a byte: with scale 1 and shift 3, a sum of -1000
  // gives 3, while 2000 gives 378 and is cut to 255.
  const i32 v = (static_cast<i32>(acc) >> m->projShift) + 128;
  if (v < 0) return 0;
  return static_cast<u8>(v > 255 ? 255 : v);
}

void ProjectByRows(u8* vector, u8* acc, const HWTemplateModel* m, bool wide) {
  const u8* matrix = HWX_ModelTable(m, HW_SLOT_PROJECTION);
  const u8* products = HWX_ConfigProjVariant(m) != 0 ? HWX_ModelTable(m, HW_SLOT_PROJ_PRODUCTS) : nullptr;
  const i32 raw = m->rawDims;
  const i32 dims = m->dims;
  for (i32 j = 0; j < dims; ++j) StoreAcc(acc, j, 0);
  for (i32 i = 0; i < raw; ++i) {
    const u8 x = vector[i];
    // Besides saving work, this guards the product table, which has no row for zero: rows start at
    // x = 1, so x = 3 with code 10 reads entry 522.
    if (x == 0) continue;
    const u32 row = static_cast<u32>(i) * static_cast<u32>(dims);
    for (i32 j = 0; j < dims; ++j) {
      u32 add = 0;
      if (products != nullptr) {
        const u32 code = matrix[row + static_cast<u32>(j)];
        add = static_cast<u32>(static_cast<i32>(static_cast<i16>(HWX_TableU16(products, (x - 1u) * 256u + code))));
      } else {
        add = static_cast<u32>(x) * static_cast<u32>(Entry(matrix, row + static_cast<u32>(j), wide));
      }
      StoreAcc(acc, j, LoadAcc(acc, j) + add);
    }
  }
  // Written only after the last input is read, since the outputs overwrite the inputs.
  for (i32 j = 0; j < dims; ++j) vector[j] = Finish(LoadAcc(acc, j), m);
}

// One matrix row per output; each output replaces its byte at once, so
// later outputs read the replaced leading bytes.
void ProjectByOutputs(u8* vector, const HWTemplateModel* m, bool wide) {
  const u8* matrix = HWX_ModelTable(m, HW_SLOT_PROJECTION);
  const i32 raw = m->rawDims;
  for (i32 j = 0; j < m->dims; ++j) {
    u32 acc = 0;
    const u32 row = static_cast<u32>(j) * static_cast<u32>(raw);
    for (i32 i = 0; i < raw; ++i) {
      // Features count as signed here, whereas ProjectByRows takes them as 0..255.
      const i32 x = static_cast<i8>(vector[i]);
      acc += static_cast<u32>(x) * static_cast<u32>(Entry(matrix, row + static_cast<u32>(i), wide));
    }
    vector[j] = Finish(acc, m);
  }
}

void PackNibbles(u8* vector, const HWTemplateModel* m) {
  const u8* tables = HWX_ModelTable(m, HW_SLOT_SEG_LAYOUT);
  if (tables == nullptr) return;
  const i32 dims = m->dims;
  for (i32 p = 0; p < dims / 2; ++p) {
    const u8* t = tables + 256 * p;
    vector[dims + p] = static_cast<u8>((t[vector[2 * p]] & 0xF0) | (t[vector[2 * p + 1]] & 0x0F));
  }
}

}  // namespace

void HWX_ProjectFeatures(u8* vector, const HWTemplateModel* m) {
  if (vector == nullptr || m == nullptr || HWX_ModelTable(m, HW_SLOT_PROJECTION) == nullptr) return;
  const bool wide = HWX_ConfigProjRows(m) == 0;
  if (HWX_ConfigProjPlain(m) == 0) {
    ProjectByOutputs(vector, m, wide);
  } else {
    // The sums start at the next multiple of four, 512 for 510 raw dimensions, so the caller's
    // buffer needs 4 * dims bytes beyond that point.
    u8* acc = vector + ((static_cast<u32>(m->rawDims) + 3u) & ~3u);
    ProjectByRows(vector, acc, m, wide);
  }
  if (HWX_ConfigIsQuant(m) != 0) PackNibbles(vector, m);
}
