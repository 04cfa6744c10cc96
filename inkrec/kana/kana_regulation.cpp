// Per-kana structural rules on the reading of a run of blocks: how the
// blocks of a segment lie tells whether it really is that kana, or a piece
// of one, or two kana read as one.
#include "core/int_math.h"
#include "kana/kana_blocks.h"
#include "kana/kana_sentence.h"

namespace {

// Corrects the candidate distances of a run of blocks read as one kana, where a lower distance is
// the better reading. KANA_DistRegulation first scales the list by the stroke count, then hands
// the top code, stroke count and updated distance to Apply. Apply picks the clause for that code
// and asks a Rule how the blocks lie. A layout that fits the kana divides the distance, one that
// contradicts it adds a penalty, and a code without a clause stays as it is. Rule only binds the
// ink, form, size, block range and list, so the list it changes belongs to the caller.
class Rule {
 public:
  Rule(const InkC* ink, const CFORM* cform, i32 size, i32 first, i32 last, RCRESULT* list)
      : ink_(ink), cform_(cform), S(size), first_(first), last_(last), list_(list) {}

  bool Conn(i32 g, i32 side) const { return KANA_IsConnectedBlk(cform_, first_, last_, g, side) != 0; }
  bool Gap(i32 g) const { return KANA_IsGappedBlk(cform_, first_, last_, g) != 0; }
  bool Conf(i32 side) const { return KANA_Confirm_MultiGapChar(cform_, first_, last_, S, side) != 0; }
  bool Over() const { return KANA_IsOverlapBlks(ink_, cform_, S, first_, last_) != 0; }
  bool Merged() const { return KANA_IsOverMergedBlk(cform_, first_, last_, 25) != 0; }
  bool Side(i32 t) const { return KANA_IsSideLinkedBlks(ink_, cform_, t, first_, last_) != 0; }
  void Divide(i32 m) const { WORD_DivideDistance(list_, m); }
  void Add(i32 x) const { zelAddResScore(list_, x); }
  // Rewards overlapping blocks only up to 665; a weaker reading keeps its distance even when its
  // blocks overlap.
  void OverlapEnding(i32 d) const {
    if (Over() && d <= 665) Divide(2);
  }

 private:
  const InkC* ink_;
  const CFORM* cform_;

 public:
  const i32 S;

 private:
  i32 first_, last_;
  RCRESULT* list_;
};

// The rows of the rule table; each returns once a clause has acted.
void Apply(const Rule& r, u16 c, i32 s, i32 d) {
  const i32 S = r.S;
  switch (c) {
    case 0x3044:  // い
      if (s != 2) return;
      // A wide, confirmed gap settles the clause even above 221, where nothing changes. The
      // penalty below is for strokes not even gapped at two thirds of the size, 66 for S = 100.
      if (r.Gap(S / 2) && r.Conf(0)) {
        if (d <= 221) r.Divide(2);
        return;
      }
      if (!r.Gap(2 * S / 3)) r.Add(100);
      return;
    case 0x304E:
    case 0x30DC:
      if (s == 6) r.OverlapEnding(d);
      return;
    case 0x304F:
    case 0x3057:
      // The two tests are independent, so a segment failing both is charged 250 + 300 = 550.
      if (r.Conn(S / 5, 1)) r.Add(250);
      if (r.Conn(-(S / 5), 2)) r.Add(300);
      return;
    case 0x3051:
    case 0x306F:
    case 0x307B:
      if (s < 2 || d > 221 || r.Conn(-(S / 4), 2)) return;
      // Adding d to itself doubles the top distance, so a merged reading at 200 goes to 400. This
      // must precede the gap test, which could otherwise halve it.
      if (r.Merged()) return r.Add(d);
      if (r.Conn(S / 5, 1)) return;
      if (r.Gap(S / 5)) r.Divide(2);
      return;
    case 0x3052:
    case 0x3070:
    case 0x3071:
    case 0x307C:
    case 0x307D:
      // Same clause as the group above, but without its exit on Conn(S / 5, 1).
      if (s < 2 || d > 221 || r.Conn(-(S / 4), 2)) return;
      if (r.Merged()) return r.Add(d);
      if (r.Gap(S / 5)) r.Divide(2);
      return;
    case 0x3053:
    case 0x3054:
    case 0x30CA:
      if (r.Conn(S / 14, 2)) r.Add(180);
      return;
    case 0x3055:
      if (r.Conn(-(S / 6), 2)) r.Add(200);
      return;
    case 0x3068:
      if (r.Conn(-(S / 6), 2)) return r.Add(200);
      if (!r.Conf(2)) r.Add(300);
      return;
    case 0x3069:
    case 0x306A:
      // Above 666 the distance doubles and up to 665 overlap may halve it, so exactly 666 is left
      // alone.
      if (d > 666) return r.Add(d);
      r.OverlapEnding(d);
      return;
    case 0x306B:  // に
      if (s < 2) return;
      // Tests run from worst to best: a poor or connected reading doubles, two strokes without a
      // gap cost 200, and only a reading of at most 221 goes on to the gap test. There a missing
      // gap adds a third, so 210 becomes 280, and a present one halves.
      if (d > 498 || r.Conn(-(S / 4), 1)) return r.Add(d);
      if (s == 2 && !r.Gap(-(S / 5))) return r.Add(200);
      if (d > 221 || r.Conn(-(S / 8), 2)) return;
      if (!r.Gap(S / 5)) return r.Add(d / 3);
      r.Divide(2);
      return;
    case 0x3082:
    case 0x3092:
    case 0x30E2:
      if (s == 3) r.OverlapEnding(d);
      return;
    case 0x30AF:
    case 0x30C8:
      if (s == 2 && r.Side(S) && !r.Conn(S / 9, 1) && d <= 665) r.Divide(2);
      return;
    case 0x30B0:
    case 0x30B2:
    case 0x30C0:
    case 0x30C9:
    case 0x30ED:
      if (r.Side(S) && d <= 665) r.Divide(2);
      return;
    case 0x30B1:
    case 0x30BF:
      if (s == 3 && r.Side(S) && !r.Conn(S / 9, 1) && d <= 665) r.Divide(2);
      return;
    case 0x30B7:
      if (s < 2 || d > 166 || r.Conn(S / 5, 1)) return;
      if (r.Conf(2)) r.Divide(2);
      return;
    case 0x30B9:
      if (s == 2 && r.Over() && !r.Conn(S / 9, 1) && d <= 665) r.Divide(2);
      return;
    case 0x30C4:
      if (s < 2 || d > 221 || r.Conn(S / 5, 1)) return;
      if (r.Conf(2)) r.Divide(2);
      return;
    case 0x30C5:
      if (s < 2) return;
      // Three bands: above 444 costs 100, 222 to 444 is unchanged, and 221 or less is halved if
      // the gaps are confirmed.
      if (d > 444) return r.Add(100);
      if (d > 221) return;
      if (r.Conf(2)) r.Divide(2);
      return;
    case 0x30CE:
      if (r.Conn(S / 9, 1)) r.Add(400);
      return;
    case 0x30CF:  // ハ
      if (s != 2) return;
      // The two strokes must be side by side and unconnected; otherwise the distance doubles
      // whatever its value.
      if (!r.Side(to_i16(4 * S)) || r.Conn(S / 9, 1)) return r.Add(d);
      if (d <= 332) r.Divide(2);
      return;
    case 0x30D0:
      if (d <= 221 && !r.Conn(-(S / 4), 2)) r.Divide(3);
      return;
    case 0x30D8:
    case 0x30FC:
      if (r.Conn(-(S / 5), 0)) r.Add(400);
      return;
    case 0x30DD:
      if (s == 5) r.OverlapEnding(d);
      return;
    case 0x30E0:
    case 0x30F3:
      if (s == 2 && r.Over() && !r.Conn(S / 7, 2) && d <= 665) r.Divide(2);
      return;
    case 0x30E9:
      if (r.Conn(0, 1)) r.Add(100);
      return;
    case 0x30EB:  // ル
      if (s != 2) return;
      if (!r.Side(to_i16(3 * S))) return r.Add(d);
      if (d <= 332) r.Divide(2);
      return;
    case 0x30EC:
      if (r.Conn(-(S / 5), 2)) r.Add(300);
      return;
    case 0x30EF:
      // By far the strongest reward here: a distance of 600 falls to about 12, so this reading
      // beats nearly any rival cut.
      if (s == 2 && r.Side(S) && d <= 665) r.Divide(50);
      return;
    case 0x30FD:
    case 0x30FE:
      if (r.Conn(S / 15, 0)) r.Add(400);
      return;
    default: return;
  }
}

}  // namespace

void KANA_DistRegulation(const InkC* inkC, const CFORM* cform, i32 size, i32 first, i32 last, RCRESULT* list) {
  if (inkC == nullptr || cform == nullptr || list == nullptr || list->nCand < 1) return;
  if (first < 0 || last >= cform->nBlock || first > last) return;
  const i32 s = inkC->nStrokes;
  // Applies to any top code, including those the range check below turns away. The distance passed
  // to Apply is read afterwards, so its thresholds refer to the scaled value.
  if (s > 1) WORD_DivideDistance(list, s);
  const u16 c = list->cand[0].code;
  if (c < 0x3044 || c > 0x30FE) return;
  Apply(Rule(inkC, cform, size, first, last, list), c, s, list->cand[0].distance);
}
