// What every cutting rule shares: the dispatched item as the dispatcher read
// it, its notch positions, and the piece operations (make, re-read, store,
// hand back). Writes never pass the last of the kSplitItemCapacity slots: an
// outcome that would need more is not stored.
#pragma once
#include <initializer_list>

#include "classify/char_recog.h"
#include "segment/split_context.h"

struct SegFrame {
  SplitContext* ctx;
  i32 index;
  CharCell item;  // the dispatched item as the dispatcher's re-reading left it
  i32 L, R;       // its left and right bound
  i32 w, h;
  i32 E;     // the item's right bound as a position relative to L
  i32 T, B;  // downCount, upCount
  i16 down[8];
  i16 up[8];

  SegFrame(SplitContext* ctx, i32 index);

  // downPos[k] / upPos[k], or missing when the record holds fewer.
  i32 Down(i32 k, i32 missing = -1) const { return k < T && k < 8 ? down[k] : missing; }
  i32 Up(i32 k, i32 missing = -1) const { return k < B && k < 8 ? up[k] : missing; }

  struct Pair {
    CharCell P, Q;
  };
  // The cut at position p: both pieces re-read, the left first.
  Pair Cut(i32 p) const { return Pair{Read(0, p), Read(p, E)}; }
  bool Accept(const Pair& c) const { return Store({c.P, c.Q}); }

  // A copy of the item from L + a to L + b, first code and confidence kept.
  CharCell Piece(i32 a, i32 b) const;
  // The same, re-read.
  CharCell Read(i32 a, i32 b) const;
  // A piece from absolute column x0 to x1, re-read.
  CharCell ReadAbs(i32 x0, i32 x1) const;
  void Reread(CharCell& piece) const;
  // Piece with a code of the rule's own: confidence 100 and one candidate.
  CharCell Fixed(i32 a, i32 b, u16 code) const;
  // The far quarter (rows from top + 3h/4 on) dropped, re-read.
  void CutFarQuarter(CharCell& piece) const;
  // Piece's top raised by k rows, re-read.
  void LowerTop(CharCell& piece, i32 k) const;

  // Stores the pieces from index on and sets count after them; false (and
  // nothing written) when they do not fit.
  bool Store(std::initializer_list<CharCell> pieces) const;
  // Dispatches the last item in use again when it reads weakly.
  void PassLastOn() const;
  // Stores pieces, then hands the last one back when it is weak.
  bool StorePassOn(std::initializer_list<CharCell> pieces) const;
  // Stores left at index, dispatches it when weak (always, when asked),
  // then appends right. A left piece whose pieces would leave no slot for
  // right stays whole; one no narrower than the item is not dispatched.
  bool StorePassLeft(const CharCell& left, const CharCell& right, bool always = false) const;
  // Pieces between consecutive positions (relative to L), each re-read and
  // stored from index on; the last is handed back when weak and followUp.
  bool StoreCuts(std::initializer_list<i32> at, bool followUp = true) const;
  // The right bound of a piece as a position relative to L.
  i32 Rel(const CharCell& piece) const { return piece.box.right - L; }
  // m(x): the column halfway between L + x and R, relative to L.
  i32 Mid(i32 x) const { return static_cast<u16>(static_cast<u16>(L + x + R) / 2) - L; }
};

// First code tests; code 0 is in no set.
bool Reads(const CharCell& piece, const char* codes);
bool ReadsIn(const CharCell& piece, char first, char last);
inline bool Digit(const CharCell& piece) { return ReadsIn(piece, '0', '9'); }
inline bool Digit29(const CharCell& piece) { return ReadsIn(piece, '2', '9'); }
inline bool Capital(const CharCell& piece) { return ReadsIn(piece, 'A', 'Z'); }
inline bool SmallLetter(const CharCell& piece) { return ReadsIn(piece, 'a', 'z'); }
inline bool Low(const CharCell& piece) { return HasLowConf(&piece); }
inline i32 Conf(const CharCell& piece) { return piece.conf; }

// Profile values of the record with out-of-range columns or rows answered
// as an empty column or row.
i16 FirstInkRow(const CharRecogRecord* rec, i32 x, i32 h);
i16 LastInkRow(const CharRecogRecord* rec, i32 x);
i16 LastInkCol(const CharRecogRecord* rec, i32 y);
i16 FirstInkCol(const CharRecogRecord* rec, i32 y, i32 w);
