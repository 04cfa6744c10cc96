// QTST: a ternary search tree over UTF-16 words with a fixed node pool, used
// as a small word cache. Once an insertion does not fit, the tree stays full.
#pragma once
#include "core/types.h"

struct QTSTNODE {
  u16 unit;  // 0 terminates a word
  QTSTNODE* lo;
  QTSTNODE* eq;
  QTSTNODE* hi;
};

struct QTSTTREE {
  QTSTNODE* next;  // next free node of the pool
  QTSTNODE* root;
  QTSTNODE* pool;
  i16 full;
  i16 free;  // starts at capacity - 1: one pool node is never used
  i16 capacity;
};

QTSTTREE* QTST_Create(i32 capacity);
void QTST_Insert(QTSTTREE* tree, const u16* word, i32 length);
i32 QTST_Search(QTSTTREE* tree, const u16* word);
void QTST_Close(QTSTTREE* tree);
