/*
 * Writes templates as six consecutive groups by stroke count, each a 16-bit record count followed
 * by its records. Templates may come in any order; those with no strokes or more than six are left
 * out.
 */
#include "table_builder.h"

#include <cstddef>

namespace {
void Put16(std::vector<u8>& b, u16 v) {
  b.push_back(static_cast<u8>(v & 0xFF));
  b.push_back(static_cast<u8>(v >> 8));
}
}  // namespace

BuiltTable BuildTable(const std::vector<Template>& templates, bool wide) {
  BuiltTable t{};
  t.wide = wide;
  u16 serial = 0;
  for (int n = 1; n <= 6; ++n) {
    // Bases count 16-bit units, which works because narrow and wide records both have an even
    // length. With base 0, Offset gives 2 * (0 + 1) = 2, the byte just after the group's count.
    t.bases[n - 1] = static_cast<u16>(t.bytes.size() / 2);
    u16 count = 0;
    for (const Template& m : templates) count += m.strokes.size() == static_cast<std::size_t>(n);
    t.counts[n - 1] = count;
    Put16(t.bytes, count);
    for (const Template& m : templates) {
      if (m.strokes.size() != static_cast<std::size_t>(n)) continue;
      // Serials follow the order of writing, not the order of the caller's list.
      Put16(t.bytes, serial++);
      if (wide) {
        Put16(t.bytes, m.code);
        Put16(t.bytes, m.flags);
      } else {
        t.bytes.push_back(static_cast<u8>(m.code));
        t.bytes.push_back(static_cast<u8>(m.flags));
      }
      for (const TemplateStroke& s : m.strokes) {
        Put16(t.bytes, 24);
        Put16(t.bytes, s.preMask);
        for (const BytePoint& p : s.pts) {
          t.bytes.push_back(p.x);
          t.bytes.push_back(p.y);
        }
      }
    }
  }
  return t;
}

TemplateStroke Shifted(const FetStroke& f, int dx, int dy, u16 preMask) {
  TemplateStroke s{preMask, {}};
  for (int i = 0; i < 12; ++i) {
    s.pts[i] = {static_cast<u8>(f.xy[i].x + dx), static_cast<u8>(f.xy[i].y + dy)};
  }
  return s;
}
