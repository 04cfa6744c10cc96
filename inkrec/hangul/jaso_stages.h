// Stages of the syllable recogniser that the jaso recognition calls: the
// vowel hypothesis list, ligature trimming with the record retouch, the
// consonant pair rules and the position confirmations.
#pragma once
#include "core/ink.h"
#include "core/types.h"
#include "hangul/hangul_cand.h"
#include "hangul/jung_cand.h"
#include "hangul/prep.h"

constexpr i32 kJungCandMax = 50;

extern JUNGCAND _udJungCand[kJungCandMax];
extern i8 _cJungCand;
// The consonant candidates of the current jaso recognition.
extern HANGULCAND _udConCand[4];

// 0 vertical, 1 horizontal, 2 compound; the vowel as medial field bits.
i16 MAIN_WhatTypeVowel(u16 jung);
// Gives a box of the 72 x 72 frame back the character's proportions.
void MAIN_RestoreAspectRect(i16 rect[4], i32 aspect);

void LIGAT_RemoveLigarture(JUNGCAND* j);
void MAIN_RetouchPreprocessedData(JUNGCAND* j, const PREPDATA* prep, const PREPDATA* sampling, PREPDATA* out);
void PAIR_ConsonantRules(const InkC* ink, const PREPDATA* prep, const JASOSAMPLE* sample, HANGULCAND list[4],
                         i8 firstStroke);
void PAIR_ConfirmJungAccordCho(const PREPDATA* q, JUNGCAND* jc);
void PAIR_ConfirmJongAccordJung(const PREPDATA* q, JUNGCAND* jc);
