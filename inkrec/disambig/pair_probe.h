// Every answer of a pairwise rule passes through PairAsk on its way into the
// decision. With no probe installed it is the rule's own answer; a test
// installs a probe to watch which rules run, in what order, and to stand in
// for a rule's answer.
#pragma once
#include "core/types.h"

using PairProbe = i32 (*)(const char* rule, i32 answer);
extern PairProbe _pairProbe;

inline i32 PairAsk(const char* rule, i32 answer) { return _pairProbe != nullptr ? _pairProbe(rule, answer) : answer; }

// Runs the rule and hands its answer, under the rule's own name, to PairAsk.
#define PAIR_ASK(rule, ...) PairAsk(#rule, rule(__VA_ARGS__))
