/*
 * Checks the candidate-list helpers by building small lists from {code, distance} pairs, running a
 * helper and reading the list back as pairs. List makes the input, and Of turns the outcome into a
 * value that compares in one step. The merge and InCands also work on the global tables
 * _ucMinModels and _unMinDist, which outlive a test, so the test that searches them fills them
 * first. Code 5 with distance 5000 stands for an empty slot throughout.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/cand_list.h"
#include "core/features.h"
#include "core/top20.h"

namespace {

using Entries = std::vector<std::pair<u16, u16>>;  // {code, distance}

RCRESULT List(const Entries& e, u16 flags = 0) {
  RCRESULT r;
  std::memset(&r, 0, sizeof r);
  for (const auto& [code, dist] : e) {
    // The box is deliberately not zero, so a helper that clears or replaces it leaves a visible
    // change. Nothing here checks the array's capacity: the caller must keep the list within it.
    r.cand[r.nCand] = {code, dist, flags, {1, 2, 3, 4}};
    ++r.nCand;
  }
  return r;
}

// Reads only the first nCand entries. Whatever a helper leaves in the slots behind them has to be
// checked on cand directly.
Entries Of(const RCRESULT& r) {
  Entries e;
  for (int i = 0; i < r.nCand; ++i) e.emplace_back(r.cand[i].code, r.cand[i].distance);
  return e;
}

TEST(CandList, SortIsStableOnSignedDistances) {
  RCRESULT r = List({{'a', 300}, {'b', 100}, {'c', 300}, {'d', 0xFFFF}});  // 0xFFFF is -1
  zelSortCandidate(r.cand, r.nCand);
  EXPECT_EQ(Of(r), (Entries{{'d', 0xFFFF}, {'b', 100}, {'a', 300}, {'c', 300}}));
}

TEST(CandList, MergeKeepsOneEntryPerCodeAndDstWinsTies) {
  // The flags tell the two lists apart: 'a' has distance 200 in both, so only its flag shows which
  // copy survived.
  RCRESULT dst = List({{'a', 200}, {'b', 300}}, 1);
  const RCRESULT src = List({{'a', 200}, {'c', 100}, {0, 50}}, 2);
  EXPECT_EQ(mergeZelResult(&dst, &src), 1);
  EXPECT_EQ(Of(dst), (Entries{{'c', 100}, {'a', 200}, {'b', 300}}));
  EXPECT_EQ(dst.cand[1].flags, 1);  // dst's 'a'
  EXPECT_EQ(_ucMinModels[0], 'c');
  EXPECT_EQ(_unMinDist[2], 300);
  EXPECT_EQ(_ucMinModels[3], 5);
  EXPECT_EQ(_unMinDist[3], 5000);
}

TEST(CandList, MergeConsidersOnlyTheBestTwentyGathered) {
  Entries a, b, shared;
  // The 24 gathered entries hold each distance from 0 to 110 twice. The best twenty end with the
  // pair at 90, so 'K' at 100 and 'L' at 110 are cut before the repeats are removed.
  for (int i = 0; i < 12; ++i) a.emplace_back(static_cast<u16>('A' + i), static_cast<u16>(10 * i));
  RCRESULT dst = List(a);
  RCRESULT src = List(a);  // every code repeats
  mergeZelResult(&dst, &src);
  EXPECT_EQ(dst.nCand, 10);  // 20 best gathered hold 10 codes twice
  // Without repeats the distances interleave as 0, 5, 10, 15 and so on, which puts 95 at index 19.
  for (int i = 0; i < 12; ++i) b.emplace_back(static_cast<u16>('a' + i), static_cast<u16>(10 * i + 5));
  RCRESULT dst2 = List(a);
  RCRESULT src2 = List(b);
  mergeZelResult(&dst2, &src2);
  EXPECT_EQ(dst2.nCand, 20);
  EXPECT_EQ(dst2.cand[19].distance, 95);
}

TEST(CandList, MergeKeepsEmptySlotCodesButDropsCodeZero) {
  RCRESULT dst = List({{5, 5000}, {0, 10}});
  const RCRESULT src = List({});
  mergeZelResult(&dst, &src);
  EXPECT_EQ(Of(dst), (Entries{{5, 5000}}));
}

TEST(CandList, AddScoreEmptiesEntriesAboveTheCeiling) {
  // The sums 5100, 5200 and 5250 all pass 5000, so the count drops to 0 and the slots are
  // overwritten as empty ones.
  RCRESULT r = List({{'a', 4800}, {'b', 4900}, {'c', 4950}});
  zelAddResScore(&r, 300);
  EXPECT_EQ(r.nCand, 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(r.cand[i].code, 5);
    EXPECT_EQ(r.cand[i].distance, 5000);
  }
  // Below zero the sum is clamped: 100 - 200 and 150 - 200 both give 0 rather than wrapping around
  // in the unsigned field.
  RCRESULT s = List({{'a', 100}, {'b', 150}});
  zelAddResScore(&s, -200);
  EXPECT_EQ(Of(s), (Entries{{'a', 0}, {'b', 0}}));
}

TEST(CandList, MakeFirstCandKeepsTheDistanceColumn) {
  struct Case {
    const char* name;
    Entries in;
    u16 code;
    // The longest the list may become. At 3 a new code pushes 'c' out; at 5 'c' moves into a
    // fourth place, whose distance 450 lies beyond the former last 400.
    int limit;
    Entries want;
  } cases[] = {
      {"present code moves up", {{'a', 200}, {'b', 300}, {'c', 400}}, 'c', 3, {{'c', 200}, {'a', 300}, {'b', 400}}},
      {"already first", {{'a', 200}, {'b', 300}}, 'a', 3, {{'a', 200}, {'b', 300}}},
      {"absent, list full", {{'a', 200}, {'b', 300}, {'c', 400}}, 'd', 3, {{'d', 200}, {'a', 300}, {'b', 400}}},
      {"absent, list grows",
       {{'a', 200}, {'b', 300}, {'c', 400}},
       'd',
       5,
       {{'d', 200}, {'a', 300}, {'b', 400}, {'c', 450}}},
      {"empty list", {}, 'z', 5, {{'z', 100}}},
  };
  for (const auto& c : cases) {
    RCRESULT r = List(c.in, 7);
    MakeFirstCand(&r, c.code, c.limit);
    EXPECT_EQ(Of(r), c.want) << c.name;
  }
  // With no former first entry to copy from, the new one starts with zero flags and a zero box.
  RCRESULT e = List({});
  MakeFirstCand(&e, 'z', 5);
  EXPECT_EQ(e.cand[0].flags, 0);
  EXPECT_EQ(e.cand[0].box.right, 0);
  RCRESULT f = List({{'a', 200}}, 7);
  MakeFirstCand(&f, 'd', 5);
  EXPECT_EQ(f.cand[0].flags, 7);  // takes the former first entry's flags
}

TEST(CandList, RemovalsAndLookups) {
  RCRESULT r = List({{'x', 1}, {'x', 2}, {'x', 3}, {'y', 4}});
  RemoveDupCands(&r);
  EXPECT_EQ(Of(r), (Entries{{'x', 1}, {'y', 4}}));
  RemoveOneCand(&r, 0);
  EXPECT_EQ(Of(r), (Entries{{'y', 4}}));
  RemoveOneCand(&r, 3);  // out of range: nothing
  EXPECT_EQ(r.nCand, 1);
  i16 idx = -1;
  EXPECT_EQ(InCandsResult(&r, 'y', &idx), 1);
  EXPECT_EQ(idx, 0);
  RCRESULT empty = List({});
  EXPECT_EQ(InCandsResult(&empty, 'y', &idx), 0);
  // Clears out what earlier merges left in the table, so 'q' can match only at index 3.
  for (int i = 0; i < 20; ++i) _ucMinModels[i] = 5;
  _ucMinModels[3] = 'q';
  EXPECT_EQ(InCands('q', nullptr), 1);
  EXPECT_EQ(InCands('q', &idx), 1);
  EXPECT_EQ(idx, 3);
  EXPECT_EQ(InCands(5, &idx), 1);  // empty slots are searched too
  EXPECT_EQ(idx, 0);
  EXPECT_EQ(InCands('w', &idx), 0);
}

TEST(CandList, BoxesFromTheStrokeBuffer) {
  InkRect e;
  zelInitRect(&e);
  EXPECT_EQ(e.top, 32767);
  EXPECT_EQ(e.bottom, -32768);
  static CvtData d;
  // Four different values, so that swapped edges would show.
  d.box.minX = 10;
  d.box.minY = 20;
  d.box.maxX = 30;
  d.box.maxY = 40;
  RCRESULT r = List({{'a', 1}, {'b', 2}});
  SetBoundRect(&r, &d);
  EXPECT_EQ(r.cand[1].box.top, 20);
  EXPECT_EQ(r.cand[1].box.left, 10);
  EXPECT_EQ(r.cand[1].box.right, 30);
  EXPECT_EQ(r.cand[1].box.bottom, 40);
}

}  // namespace
