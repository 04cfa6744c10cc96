#include "core/model_table.h"

#include "core/le_read.h"
#include "core/template_tables.h"

namespace {

const ModelTable kAlnum{_ucAlnumModel, _ucAlnumModelSize, _unAlnumModels, _unAlnumModelbase, false};
const ModelTable kLatinExA{_ucLatinExAModel, _ucLatinExAModelSize, _unLatinExAModels,
                           _unLatinExAModelbase, true};
const ModelTable kCyrillic{_ucCyrillicModel, _ucCyrillicModelSize, _unCyrillicModels,
                           _unCyrillicModelbase, true};
const ModelTable kVietTone{_ucVietToneModel, _ucVietToneModelSize, _unVietToneModels,
                           _unVietToneModelbase, true};
const ModelTable kKana{_ucKanaModel, _ucKanaModelSize, _unKanaModels, _unKanaModelbase, true};
const ModelTable kKanaDak{_ucKanaDakModel, _ucKanaDakModelSize, _unKanaDakModels,
                          _unKanaDakModelbase, true};
const ModelTable kGesture{_ucGestureModel, _ucGestureModelSize, _unGestureModels,
                          _unGestureModelbase, false};

}  // namespace

const ModelTable* GetModelTable(i32 kind) {
  switch (kind) {
    case kKindAlnum: return &kAlnum;
    case kKindLatinExA: return &kLatinExA;
    case kKindCyrillic: return &kCyrillic;
    case kKindVietTone: return &kVietTone;
    case kKindKana: return &kKana;
    case kKindKanaDak: return &kKanaDak;
    default: return nullptr;
  }
}

const ModelTable* GestureModelTable() { return &kGesture; }

bool ModelTableValid(const ModelTable& t) {
  const LeReader in(t.data, t.size);
  for (u32 n = 1; n <= 6; ++n) {
    const u32 at = 2u * t.bases[n - 1];
    u16 count = 0;
    if (!in.U16(at, &count) || count != t.counts[n - 1]) return false;
    const u32 recSize = ModelRecordSize(t.wide, n);
    const u32 first = at + 2;
    if (!in.Has(first, recSize * count)) return false;
    for (u32 r = 0; r < count; ++r) {
      const u32 blocks = first + r * recSize + (t.wide ? 6u : 4u);
      for (u32 s = 0; s < n; ++s) {
        u16 nBytes = 0;
        if (!in.U16(blocks + s * kStrokeBlockBytes, &nBytes) || nBytes != 24) return false;
      }
    }
  }
  return true;
}

i32 GetCurModelInfo(i32 kind, const RCCONTEXT* ctx, const u8** table, u32* offset, u16* count,
                    u8 strokes) {
  const ModelTable* t = GetModelTable(kind);
  if (!t) return 1;
  // The tables are compiled in; checking each once is enough.
  static int valid[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  if (valid[kind] < 0) valid[kind] = ModelTableValid(*t) ? 1 : 0;
  *table = t->data;
  if (strokes < 1 || strokes > 6 || !valid[kind]) {
    *offset = 0;
    *count = 0;
    return 1;
  }
  *offset = 2u * (t->bases[strokes - 1] + 1u);
  *count = t->counts[strokes - 1];
  return 1;
}
