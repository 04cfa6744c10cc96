// Writes template tables in the built-in byte layout, for tests.
#pragma once
#include <array>
#include <vector>

#include "core/features.h"
#include "core/model_table.h"
#include "core/types.h"

struct TemplateStroke {
  u16 preMask;
  std::array<BytePoint, 12> pts;
};

struct Template {
  u16 code;
  u16 flags;
  std::vector<TemplateStroke> strokes;
};

struct BuiltTable {
  std::vector<u8> bytes;
  u16 counts[6];
  u16 bases[6];
  bool wide;
  ModelTable View() const { return {bytes.data(), static_cast<u32>(bytes.size()), counts, bases, wide}; }
  // Byte offset of the first record with that stroke count.
  u32 Offset(int strokes) const { return 2u * (bases[strokes - 1] + 1u); }
};

BuiltTable BuildTable(const std::vector<Template>& templates, bool wide);

// A template stroke equal to a feature stroke moved by (dx, dy).
TemplateStroke Shifted(const FetStroke& f, int dx, int dy, u16 preMask = 0xFFFF);
