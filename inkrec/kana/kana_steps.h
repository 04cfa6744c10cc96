// The running decision of a kana dispatch: a step runs when its selector
// bit is set and nothing was decided yet; a follow-up runs whenever the
// decision so far is its code.
#pragma once
#include "core/kana_tables.h"
#include "kana/kana_discrim.h"
#include "kana/kana_recog.h"

namespace kana {

using Discriminator = u32 (*)(const InkCInd*, const CvtData*, const FetStroke*, u32);

class Steps {
 public:
  Steps(const InkCInd* ink, const CvtData* cvt, const FetStroke* fet, u16 t, u16 bits)
      : ink_(ink), cvt_(cvt), fet_(fet), t_(t), bits_(bits) {}

  bool Open(u16 bit) const { return (bits_ & bit) && (r == 0 || r == t_); }
  u32 Call(Discriminator d, u32 code) const { return d(ink_, cvt_, fet_, code); }
  void Step(u16 bit, Discriminator d, u32 code) {
    if (Open(bit)) r = Call(d, code);
  }
  template <class F>
  void Inline(u16 bit, F test) {
    if (Open(bit)) r = test();
  }
  void Then(u32 x, Discriminator d, u32 code) {
    if (r == x) r = Call(d, code);
  }

  const FetStroke& S(i32 k) const { return fet_[k]; }
  i32 Low() const { return static_cast<i32>(KANAPAIR_GetMaxYStroke(cvt_)); }
  const CvtData* cvt() const { return cvt_; }
  const InkCInd* ink() const { return ink_; }

  u32 r = 0;

 private:
  const InkCInd* ink_;
  const CvtData* cvt_;
  const FetStroke* fet_;
  u16 t_;
  u16 bits_;
};

}  // namespace kana
