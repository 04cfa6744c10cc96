/*
 * Builds the small inputs for the rule tests, a context and a candidate list cut off at kMaxCands
 * entries, and reads a list's codes back for comparison.
 */
#include "list_fixture.h"

RCCONTEXT ModeOf(u32 rec, u16 nCand) {
  RCCONTEXT c{};
  c.nCand = nCand;
  c.nRecMode = rec;
  return c;
}

RCRESULT ListOf(std::initializer_list<std::pair<u16, u16>> entries) {
  RCRESULT r{};
  for (auto [code, dist] : entries) {
    if (r.nCand == kMaxCands) break;
    r.cand[r.nCand].code = code;
    r.cand[r.nCand].distance = dist;
    ++r.nCand;
  }
  return r;
}

std::vector<u16> Codes(const RCRESULT& r) {
  std::vector<u16> v;
  for (int i = 0; i < r.nCand; ++i) v.push_back(r.cand[i].code);
  return v;
}
