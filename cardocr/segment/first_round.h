// The first rule the dispatcher offers a small box with notches: its state
// and the three parts of its decision list (narrow boxes, the cases of the
// first downward notch, the later cases).
#pragma once
#include "segment/seg_frame.h"

struct FirstRound {
  const SegFrame& f;
  u16 X;  // the item's best code
  i32 confX;
  i32 w, h, E;
  i32 r34;                  // lastInkCol[3h/4] as the dispatcher's reading left it
  i32 d0, d1, u0, u1, u2;   // missing positions count as 0
  CharCell DL, DR, UL, UR;  // the cuts at d0 and u0, unread until read

  explicit FirstRound(const SegFrame& frame);

  // A standing piece: a copy of the item with code and confidence cleared.
  CharCell Standing(i32 a, i32 b) const;
  static void Set(CharCell& p, u16 code, i32 conf) {
    p.code[0] = code;
    p.conf = static_cast<u16>(conf);
  }
  // accept P | Q, pass Q on
  i32 PassQ(const CharCell& p, const CharCell& q, i32 code) const { return f.StorePassOn({p, q}), code; }
  // accept P, pass P on, then Q
  i32 PassP(const CharCell& p, const CharCell& q, i32 code) const { return f.StorePassLeft(p, q), code; }
  i32 Accept(std::initializer_list<CharCell> pieces, i32 code) const { return f.Store(pieces), code; }

  i32 Narrow();
  i32 FirstDownNotch();  // 0: go on with the later cases
  i32 Later();

 private:
  i32 GroupB();
  i32 GroupT();
  i32 GroupOtherCapital();
  i32 GroupR();
  i32 GroupSmall();
  i32 GroupE();
  i32 GroupsFToH();
  i32 SectionU();
  i32 SectionZ();
  i32 SectionZLine4();
  i32 SectionM();
};
