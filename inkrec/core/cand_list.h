// Candidate lists: the answer of every stroke-model recogniser and the
// operations all of them share. None allocates; lists belong to the caller.
#pragma once
#include "core/ink.h"
#include "core/types.h"

struct CvtData;

constexpr u16 kEmptyCode = 5;
constexpr u16 kNoMatchDist = 5000;
constexpr int kMaxCands = 20;

struct CandEntry {
  u16 code;
  u16 distance;
  u16 flags;
  InkRect box;
};
static_assert(sizeof(CandEntry) == 14);

struct RCRESULT {
  i16 nCand;
  CandEntry cand[kMaxCands];
};
static_assert(sizeof(RCRESULT) == 282);

// The list's count as an index bound: lists live in fixed arrays, and a
// count outside 0..20 must never index them.
i32 ListCount(const RCRESULT* r);

void zelInitRect(InkRect* r);
// Stable sort by ascending distance, distances compared as i16.
void zelSortCandidate(CandEntry* entries, i32 n);
// Merges src into dst (one entry per code, best 20) and refreshes the top-20
// arrays from the merged list.
i32 mergeZelResult(RCRESULT* dst, const RCRESULT* src);
void zelAddResScore(RCRESULT* r, i32 delta);
void SetBoundRect(RCRESULT* r, const CvtData* d);
// Puts code first while the distance column stays in place.
void MakeFirstCand(RCRESULT* r, u16 code, i32 limit);
void RemoveOneCand(RCRESULT* r, i16 index);
void RemoveDupCands(RCRESULT* r);
// Looks code up among the 20 top-20 codes; index may be null.
i32 InCands(u16 code, i16* index);
i32 InCandsResult(const RCRESULT* r, u16 code, i16* index);
