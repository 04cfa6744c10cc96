#include "flag_words.h"

namespace strokes {
namespace {

// Nearest template of any look-alike code with the same stroke count,
// over every table of the library; -1 when there is none.
int NearestLookalike(const Template& t, const std::vector<uint16_t>& lookalikes, const std::vector<BuiltTable>& tables,
                     const std::string& library) {
  int best = -1;
  for (const BuiltTable& table : tables) {
    if (table.spec.library != library) continue;
    for (const Template& other : table.templates) {
      if (other.strokes != t.strokes || other.code == t.code) continue;
      bool wanted = false;
      for (uint16_t c : lookalikes) wanted = wanted || c == other.code;
      if (!wanted) continue;
      int d = TemplateDistance(t, other);
      if (best < 0 || d < best) best = d;
    }
  }
  return best;
}

}  // namespace

void SetFlagWords(const FlagRules& rules, std::vector<BuiltTable>* tables) {
  for (BuiltTable& table : *tables) {
    for (Template& t : table.templates) {
      uint16_t flags = 0;
      for (const MarkRule& r : rules.shared) {
        if (RuleMatches(r.codes, r.strokes, t.code, t.strokes)) flags |= 0x80;
      }
      for (const MarkRule& r : rules.penalty) {
        if (RuleMatches(r.codes, r.strokes, t.code, t.strokes)) flags |= 0x40;
      }
      for (const SelectorRule& r : rules.selectors) {
        if (!RuleMatches(r.codes, r.strokes, t.code, t.strokes)) continue;
        bool near = r.lookalikes.empty();
        if (!near) {
          int d = NearestLookalike(t, r.lookalikes, *tables, table.spec.library);
          // A look-alike that has no template of this stroke count can still
          // be confused through the other tables' passes; keep the rule on.
          near = d < 0 || d <= rules.threshold;
        }
        if (near) flags |= static_cast<uint16_t>(1u << r.bit);
      }
      t.flags = flags;
    }
  }
}

}  // namespace strokes
