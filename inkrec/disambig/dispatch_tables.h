// The six alphanumeric dispatch tables. Each looks at the top of the top-20
// arrays, the stroke count n and the pairwise selector bits of the top
// template, and runs the chain of discriminators of the row for that code.
// A dispatcher answers 0 when the top is not one of its codes, else non-zero
// (also when no row matches the stroke count); the decision itself is left
// in the top-20 arrays.
#pragma once
#include "core/features.h"
#include "core/ink.h"
#include "core/rc_context.h"
#include "core/types.h"

i32 PairRec4GeneralEngLowUpper(const RCCONTEXT* ctx, const InkC* ink, FetStroke* f, i32 n, u8 s);
i32 PairRec4GeneralNum(const InkC* ink, FetStroke* f, i32 n, i32 s);
i32 PairRec4GeneralEngUpper(const RCCONTEXT* ctx, const InkC* ink, FetStroke* f, i32 n, u8 s);
i32 PairRec4GeneralEngLower(const RCCONTEXT* ctx, const InkC* ink, FetStroke* f, i32 n, u8 s);
// Only bits 0..3 of flags are read, so the whole template flag word may be
// passed as well as the selector bits.
i32 PairRec4GeneralSpec(const RCCONTEXT* ctx, const InkC* ink, FetStroke* f, i32 n, u16 flags);
i32 PairRec4GeneralNumSym(const RCCONTEXT* ctx, const InkC* ink, FetStroke* f, i32 n, u8 s);

// What a row's steps get to work with.
struct PairCall {
  const RCCONTEXT* ctx;  // null for the digit table
  const InkC* ink;
  FetStroke* f;
  i32 n;
  u32 s;
};

// Stroke counts a row accepts, as a mask of bits 1..6.
constexpr u8 StrokesOf(i32 n) { return static_cast<u8>(1u << n); }
constexpr u8 kAnyStrokes = 0x7E;

struct DispatchRow {
  u16 code;
  u8 strokes;
  void (*run)(const PairCall& c);
};

struct DispatchTable {
  const DispatchRow* rows;
  i32 count;
  bool needsContext;
};

extern const DispatchTable kEngLowUpperTable;
extern const DispatchTable kNumTable;
extern const DispatchTable kEngUpperTable;
extern const DispatchTable kEngLowerTable;
extern const DispatchTable kSpecTable;
extern const DispatchTable kNumSymTable;

// Runs the first row of t for the current top and n. 0 when no row has the
// top's code. Without feature records (or a context the rows need) no row
// runs.
i32 RunDispatch(const DispatchTable& t, const PairCall& c);
