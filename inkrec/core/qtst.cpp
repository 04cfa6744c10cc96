/*
 * Builds each word as a chain of eq links, with lo and hi leading to alternatives for the same
 * position. Insert follows the part already stored and takes pool nodes in order for the rest,
 * while Search makes the same turns and needs the terminator to match, so a bare prefix is not
 * found. Nodes are never released singly: Close frees the pool whole.
 */
#include "core/qtst.h"
#include <cstdlib>

#include "core/work_memory.h"

QTSTTREE* QTST_Create(i32 capacity) {
  // The upper bound keeps capacity and free within their i16 fields.
  if (capacity < 1 || capacity > 0x7FFF) return nullptr;
  auto* tree = static_cast<QTSTTREE*>(ZEL_Calloc(1, sizeof(QTSTTREE)));
  if (tree == nullptr) return nullptr;
  tree->pool = static_cast<QTSTNODE*>(ZEL_Calloc(static_cast<size_t>(capacity), sizeof(QTSTNODE)));
  if (tree->pool == nullptr) {
    std::free(tree);
    return nullptr;
  }
  tree->next = tree->pool;
  tree->capacity = static_cast<i16>(capacity);
  tree->free = static_cast<i16>(capacity - 1);
  return tree;
}

void QTST_Insert(QTSTTREE* tree, const u16* word, i32 length) {
  if (tree == nullptr || word == nullptr || tree->full) return;
  i32 need = length;
  QTSTNODE** link = &tree->root;
  const u16* c = word;
  while (*link != nullptr) {
    QTSTNODE* node = *link;
    if (*c < node->unit) {
      link = &node->lo;
    } else if (*c > node->unit) {
      link = &node->hi;
    } else {
      if (*c == 0) return;
      ++c;
      --need;
      link = &node->eq;
    }
  }
  if (need < 0) return;  // the length does not match the word
  // With capacity 4, free starts at 3: a two-unit word needs three nodes and fits, while a
  // three-unit word sets full.
  if (need >= tree->free) {
    tree->full = 1;
    return;
  }
  // need + 1 nodes: the remaining units and the terminator.
  for (i32 k = 0; k <= need; ++k) {
    const u16 unit = k < need ? c[k] : 0;
    QTSTNODE* node = tree->next++;
    --tree->free;
    *node = QTSTNODE{unit, nullptr, nullptr, nullptr};
    *link = node;
    link = &node->eq;
    if (unit == 0) break;  // never read past the word's terminator
  }
}

i32 QTST_Search(QTSTTREE* tree, const u16* word) {
  if (tree == nullptr || word == nullptr) return 0;
  const QTSTNODE* node = tree->root;
  const u16* c = word;
  while (node != nullptr) {
    if (*c < node->unit) {
      node = node->lo;
    } else if (*c > node->unit) {
      node = node->hi;
    } else {
      if (*c == 0) return 1;
      ++c;
      node = node->eq;
    }
  }
  return 0;
}

void QTST_Close(QTSTTREE* tree) {
  if (tree == nullptr) return;
  std::free(tree->pool);
  std::free(tree);
}
