// Reading of the word dictionary, pinyin and confusion sections of the
// classifier file. Each step takes the reader with the file's length, so
// nothing is read or followed past the end of the data.
#pragma once
#include "classify/data_reader.h"
#include "records/template_card.h"

// Sections A and B, and the built-in letter-split table; 1, or -1 when a
// count or offset does not fit the file.
i32 GetDict(TemplateCard* card, DataReader* in);
// The dictionary header and the pinyin syllables; 1, else 0 or -1.
i32 ReadDict(WordDict* dict, DataReader* in);
// The character tables, trie header, string area and magic; 1 or 0.
i32 GetDictHeader(WordDict* dict, DataReader* in);
// The 256-byte table and the letter table; 1 or 0.
i16 GetCharIndex(DataReader* in, WordDict* dict);
// The 403 syllables; -1 at a length above 6 or past the end, else 1.
i32 ReadPinYin(WordDict* dict, DataReader* in);
// Walks every child list a lookup can reach and checks that each header,
// letter, string and list reference stays inside its table; 1 or 0.
i32 CheckTrie(const WordDict* dict);
