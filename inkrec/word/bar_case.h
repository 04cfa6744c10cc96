// The case of a lone bar in a word: I and l are written alike, so the
// template tie between them says nothing and the word's letters decide.
#pragma once
#include "core/cand_list.h"
#include "core/types.h"

// Positions 0..n-1 of a sentence result (words split at space positions).
// With both cases asked, a bar after a word's first letter whose top is I or
// l, the other close behind, takes the case of the word's other letters.
// With one case asked, a bar of the other case with the asked case's bar
// close behind becomes the asked case's bar. limit is the caller's
// candidate count.
void WORD_BarCaseByWord(u32 asked, RCRESULT* results, i32 n, i32 limit);
