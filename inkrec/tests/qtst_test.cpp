#include "core/qtst.h"
#include <gtest/gtest.h>

namespace {

struct Tree {
  explicit Tree(i32 capacity) : t(QTST_Create(capacity)) {}
  ~Tree() { QTST_Close(t); }
  QTSTTREE* t;
};

const u16 kAb[] = {'a', 'b', 0};
const u16 kAc[] = {'a', 'c', 0};
const u16 kA[] = {'a', 0};
const u16 kAbc[] = {'a', 'b', 'c', 0};

TEST(Qtst, WordsShareTheirPrefixNodes) {
  Tree tree(128);
  ASSERT_NE(tree.t, nullptr);
  EXPECT_EQ(tree.t->free, 127);
  QTST_Insert(tree.t, kAb, 2);
  EXPECT_EQ(tree.t->free, 124);  // a, b, terminator
  QTST_Insert(tree.t, kAc, 2);
  EXPECT_EQ(tree.t->free, 122);  // c, terminator
  QTST_Insert(tree.t, kAb, 2);
  EXPECT_EQ(tree.t->free, 122);  // already present
  EXPECT_EQ(QTST_Search(tree.t, kA), 0);
  EXPECT_EQ(QTST_Search(tree.t, kAb), 1);
  EXPECT_EQ(QTST_Search(tree.t, kAc), 1);
  EXPECT_EQ(QTST_Search(tree.t, kAbc), 0);
}

TEST(Qtst, AFullTreeRefusesEveryFurtherWord) {
  Tree tree(4);                  // three usable nodes
  QTST_Insert(tree.t, kAbc, 3);  // needs four
  EXPECT_EQ(tree.t->full, 1);
  EXPECT_EQ(tree.t->root, nullptr);
  QTST_Insert(tree.t, kA, 1);  // would fit, but the tree stays full
  EXPECT_EQ(QTST_Search(tree.t, kA), 0);
}

TEST(Qtst, TheLastFreeNodeIsNeverTaken) {
  Tree tree(4);
  QTST_Insert(tree.t, kA, 1);  // two nodes, one left
  EXPECT_EQ(tree.t->full, 0);
  QTST_Insert(tree.t, kAc, 2);  // needs c and a terminator: two
  EXPECT_EQ(tree.t->full, 1);
  EXPECT_EQ(QTST_Search(tree.t, kA), 1);
}

TEST(Qtst, BadArgumentsAreRefused) {
  EXPECT_EQ(QTST_Create(0), nullptr);
  EXPECT_EQ(QTST_Search(nullptr, kA), 0);
  QTST_Insert(nullptr, kA, 1);
  QTST_Close(nullptr);
}

}  // namespace
