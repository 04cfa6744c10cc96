/*
 * Maps a template kind to its table of stroke records and tells where the records with a given
 * stroke count begin. Lookups go from the kind to the built-in table's address, from there to its
 * slot in g_slots, and then to the replacement if one is set. A replacement is validated before it
 * enters a slot, a built-in table at its first checked use, and the slot keeps that verdict.
 * GetModelTable and GestureModelTable hand out the table in use without asking for the verdict.
 */
#include "core/model_table.h"

#include "core/le_read.h"
#include "core/model_table_seam.h"
#include "core/template_tables.h"

namespace {

const ModelTable kAlnum{_ucAlnumModel, _ucAlnumModelSize, _unAlnumModels, _unAlnumModelbase, false};
const ModelTable kLatinExA{_ucLatinExAModel, _ucLatinExAModelSize, _unLatinExAModels, _unLatinExAModelbase, true};
const ModelTable kCyrillic{_ucCyrillicModel, _ucCyrillicModelSize, _unCyrillicModels, _unCyrillicModelbase, true};
const ModelTable kVietTone{_ucVietToneModel, _ucVietToneModelSize, _unVietToneModels, _unVietToneModelbase, true};
const ModelTable kKana{_ucKanaModel, _ucKanaModelSize, _unKanaModels, _unKanaModelbase, true};
const ModelTable kKanaDak{_ucKanaDakModel, _ucKanaDakModelSize, _unKanaDakModels, _unKanaDakModelbase, true};
const ModelTable kGesture{_ucGestureModel, _ucGestureModelSize, _unGestureModels, _unGestureModelbase, false};

// A built-in table, the table a tool put in its place, and whether the
// built-in one passed validation (-1 until checked).
struct Slot {
  const ModelTable* builtIn;
  const ModelTable* replacement;
  int builtInValid;
};

Slot g_slots[] = {{&kAlnum, nullptr, -1},    {&kLatinExA, nullptr, -1}, {&kCyrillic, nullptr, -1},
                  {&kVietTone, nullptr, -1}, {&kKana, nullptr, -1},     {&kKanaDak, nullptr, -1},
                  {&kGesture, nullptr, -1}};

const ModelTable* BuiltInTable(i32 kind) {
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

// Matches by address, so a copy of a built-in table with equal contents finds no slot. Null, which
// BuiltInTable gives for an unknown kind, matches nothing and comes back as null.
Slot* SlotOf(const ModelTable* builtIn) {
  for (Slot& s : g_slots) {
    if (s.builtIn == builtIn) return &s;
  }
  return nullptr;
}

const ModelTable* InUse(const Slot& s) { return s.replacement != nullptr ? s.replacement : s.builtIn; }

// The table in use when it may be read: a replacement was validated when it
// was put in place, a built-in table is checked once.
const ModelTable* Usable(Slot& s) {
  if (s.replacement != nullptr) return s.replacement;
  if (s.builtInValid < 0) s.builtInValid = ModelTableValid(*s.builtIn) ? 1 : 0;
  return s.builtInValid == 1 ? s.builtIn : nullptr;
}

}  // namespace

const ModelTable* GetModelTable(i32 kind) {
  const Slot* s = SlotOf(BuiltInTable(kind));
  return s != nullptr ? InUse(*s) : nullptr;
}

const ModelTable* GestureModelTable() { return InUse(*SlotOf(&kGesture)); }

const ModelTable* ValidGestureModelTable() { return Usable(*SlotOf(&kGesture)); }

bool ReplaceModelTable(const ModelTable* builtIn, const ModelTable* table) {
  Slot* s = SlotOf(builtIn);
  if (s == nullptr || (table != nullptr && !ModelTableValid(*table))) return false;
  s->replacement = table;
  return true;
}

bool ModelTableValid(const ModelTable& t) {
  const LeReader in(t.data, t.size);
  for (u32 n = 1; n <= 6; ++n) {
    // Bases count 16-bit words: base 10 puts the section's count word at byte 20 and its first
    // record at byte 22.
    const u32 at = 2u * t.bases[n - 1];
    u16 count = 0;
    if (!in.U16(at, &count) || count != t.counts[n - 1]) return false;
    // A narrow two-stroke record takes 4 + 2 * 28 = 60 bytes, so three of them need 180 bytes
    // after the count word.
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

// The answer is 1 in every case, so a caller has to go by *count. For a kind without a table the
// three outputs keep what the caller had in them.
i32 GetCurModelInfo(i32 kind, const RCCONTEXT* ctx, const u8** table, u32* offset, u16* count, u8 strokes) {
  Slot* s = SlotOf(BuiltInTable(kind));
  if (s == nullptr) return 1;
  const ModelTable* t = Usable(*s);
  *table = InUse(*s)->data;
  // The table pointer is already written here; only the offset and count are zeroed for a bad
  // stroke count or a table that failed validation.
  if (strokes < 1 || strokes > 6 || t == nullptr) {
    *offset = 0;
    *count = 0;
    return 1;
  }
  *offset = 2u * (t->bases[strokes - 1] + 1u);
  *count = t->counts[strokes - 1];
  return 1;
}
