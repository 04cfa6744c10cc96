// English word correction against the word trie, and the edit distance of
// the keyword and field matching.
#pragma once
#include "records/card_records.h"

// Positions read below this confidence may be edited.
constexpr u16 kEditableConf = 62;
// The small letter a read code stands for in the dictionary: digits that
// look like letters as those letters.
u16 LookupLetter(u16 code);

// Writes the word of cells[start .. start + length - 1] into out (room for
// length + 2 codes), corrected where the dictionary allows, 0-terminated;
// 1 when the word was accepted, -1 otherwise. Cells read as nothing move to
// the word's end and drop out of it.
i32 DictSearch(TemplateCard* card, i32 start, i32 length, u16* out, CharCell* cells);
// A second reading of a word that DictSearch left as read (cells: the word
// as it was before DictSearch): a name made of two words, or a word with one
// glyph read otherwise, read as nothing or as two letters, when that
// reading is the only one of its cost. Writes it to out (room codes) and
// returns true; otherwise out is left alone.
bool MendWord(TemplateCard* card, const CharCell* cells, i32 length, u16* out, i32 room);
// Whether the word of wordCells[start ..] (codes: its codes, followed by
// any trailing codes and a 0, with one spare place after the 0) is or can
// be made a word; applies the correction to codes.
bool CanCorrect(TemplateCard* card, i32 start, i32 length, u16* codes);
// Whether wordCells[index] may take part in a correction.
bool ValidPos(TemplateCard* card, i32 index);

// The edits, tried on wordBuf with the chosen positions in editPos.
bool OneReplace(TemplateCard* card, i32 start, i32 length, i32 chosen, u16* codes);
bool TwoReplace(TemplateCard* card, i32 start, i32 length, i32 chosen, u16* codes);
bool OneAdhere(TemplateCard* card, i32 length, u16* codes);
bool OneSplit(TemplateCard* card, i32 start, i32 length, u16* codes);

// The edit distance of two byte strings; the longer length instead when one
// is half as long again as the other or either exceeds 15.
void GetEditDis(const char* a, i32 lengthA, const char* b, i32 lengthB, i32* result);
