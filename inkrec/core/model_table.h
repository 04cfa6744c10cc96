// Access to the built-in template tables by kind, validated once before use.
#pragma once
#include "core/rc_context.h"
#include "core/types.h"

// Template kinds the matcher reads through GetCurModelInfo.
constexpr i32 kKindAlnum = 0;
constexpr i32 kKindLatinExA = 1;
constexpr i32 kKindCyrillic = 3;
constexpr i32 kKindVietTone = 4;
constexpr i32 kKindKana = 8;
constexpr i32 kKindKanaDak = 9;

constexpr u32 kStrokeBlockBytes = 28;

struct ModelTable {
  const u8* data;
  u32 size;
  const u16* counts;
  const u16* bases;
  bool wide;
};

// Null for a kind without a table.
const ModelTable* GetModelTable(i32 kind);
const ModelTable* GestureModelTable();
// The gesture table once it passed validation, else null.
const ModelTable* ValidGestureModelTable();

inline u32 ModelRecordSize(bool wide, u32 strokes) { return (wide ? 6u : 4u) + kStrokeBlockBytes * strokes; }

// Every section's count word matches the count array, every record lies
// inside the table and each stroke block holds 24 coordinate bytes.
bool ModelTableValid(const ModelTable& t);

// Table, byte offset of the first record with that stroke count, and the
// number of such records. A table that fails validation yields no records.
i32 GetCurModelInfo(i32 kind, const RCCONTEXT* ctx, const u8** table, u32* offset, u16* count, u8 strokes);
