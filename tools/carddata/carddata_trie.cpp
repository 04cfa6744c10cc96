/*
 * Packs a word list into a byte stream that stores equal subtrees once. BuildTrie numbers the
 * letters and grows a plain tree of nodes; Builder folds that tree into unique lists and writes
 * them, children before parents. The order of its calls matters: ListOf collects the lists and
 * their uses, ChooseShared ranks those uses, Write needs the shared slots to pick the form of a
 * reference, and FillShared needs the positions Write recorded.
 */
#include "carddata_trie.h"

#include <algorithm>
#include <map>
#include <set>

namespace carddata {
namespace {

struct Node {
  bool word = false;
  std::map<uint8_t, int> children;  // letter number -> node
};

// One child of a list: its chain of letter numbers, and the list it leads
// to (-1 for a leaf).
struct Child {
  std::vector<uint8_t> chain;
  int list;
  bool operator<(const Child& o) const { return std::tie(chain, list) < std::tie(o.chain, o.list); }
};

struct List {
  // The letters leading to this list are themselves a word.
  bool word;
  std::vector<Child> leaves;
  std::vector<Child> inner;
  uint32_t count;  // words in the subtree, the owner included
};

constexpr uint32_t kFarReference = 16127;  // the longest two-byte distance

class Builder {
 public:
  explicit Builder(const std::vector<Node>& nodes) : nodes_(nodes) {}

  // The unique list of node n, built bottom-up.
  int ListOf(int n) {
    const Node& node = nodes_[n];
    List list{node.word, {}, {}, node.word ? 1u : 0u};
    for (const auto& [letter, first] : node.children) {
      Child child{{letter}, -1};
      int end = first;
      // A run without branches becomes one chain, which must stop where a word ends. "car" and
      // "care" give the chain c, a, r to an inner list with word set, one leaf e and a count of 2.
      while (!nodes_[end].word && nodes_[end].children.size() == 1) {
        child.chain.push_back(nodes_[end].children.begin()->first);
        end = nodes_[end].children.begin()->second;
      }
      if (nodes_[end].children.empty()) {
        list.leaves.push_back(child);
        list.count++;
      } else {
        child.list = ListOf(end);
        list.count += lists_[child.list].count;
        list.inner.push_back(child);
      }
    }
    // The count is left out because the other three parts determine it.
    const auto key = std::make_tuple(list.word, list.leaves, list.inner);
    const auto known = ids_.find(key);
    if (known != ids_.end()) return known->second;
    lists_.push_back(list);
    const int id = static_cast<int>(lists_.size()) - 1;
    ids_.emplace(key, id);
    // Reached only for a new list, so this counts the references that will be written, not the
    // times a subtree occurs in the tree.
    for (const Child& c : list.inner) uses_[c.list]++;
    return id;
  }

  // The most used lists get the 64 one-byte shared references.
  void ChooseShared() {
    std::vector<std::pair<int, int>> byUse;  // -uses, list
    for (const auto& [list, uses] : uses_) {
      if (uses > 1) byUse.emplace_back(-uses, list);
    }
    // Negated uses sort the most used first; ties go to the lower list number, which keeps the
    // output repeatable.
    std::sort(byUse.begin(), byUse.end());
    for (size_t k = 0; k < byUse.size() && k < 64; k++) sharedSlot_[byUse[k].second] = static_cast<int>(k);
  }

  void Write(int id, bool isRoot, Trie* trie) {
    if (countAt_.count(id)) return;
    const List& list = lists_[id];
    // Children go first, so their positions are known and lie behind the header that refers to
    // them.
    for (const Child& c : list.inner) Write(c.list, false, trie);
    std::vector<uint8_t>& s = trie->stream;
    // References point at the count, not the header after it. The entry also marks the list as
    // written.
    countAt_[id] = static_cast<uint32_t>(s.size());
    if (!isRoot) WriteCount(s, list.count);
    const auto headerAt = static_cast<uint32_t>(s.size());
    // Counts that reach the field's limit are stored as 7 or 15 and the entries end with 0xFF,
    // which cannot begin a chain because letter numbers stay below 64. A word with 2 leaves and 1
    // inner child has the header 0xA1.
    const auto a = static_cast<uint8_t>(std::min<size_t>(list.leaves.size(), 7));
    const auto b = static_cast<uint8_t>(std::min<size_t>(list.inner.size(), 15));
    s.push_back(static_cast<uint8_t>((list.word ? 0x80 : 0) | a << 4 | b));
    for (const Child& c : list.leaves) WriteChain(s, c.chain);
    if (a == 7) s.push_back(0xFF);
    for (const Child& c : list.inner) {
      WriteChain(s, c.chain);
      WriteReference(s, headerAt, c.list);
    }
    if (b == 15) s.push_back(0xFF);
    if (isRoot) trie->root = headerAt;
  }

  void FillShared(Trie* trie) const {
    for (const auto& [list, slot] : sharedSlot_) trie->shared[slot] = countAt_.at(list);
  }

 private:
  // One, three or six bytes: 254 is FE, 255 is FF 00 FF, 65280 is FF FF 00 00 FF 00. Stopping the
  // middle form at 65279 keeps its second byte below 0xFF, which marks the long form.
  static void WriteCount(std::vector<uint8_t>& s, uint32_t count) {
    if (count < 255) {
      s.push_back(static_cast<uint8_t>(count));
    } else if (count < 65280) {
      s.insert(s.end(), {0xFF, static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count)});
    } else {
      s.insert(s.end(), {0xFF, 0xFF, static_cast<uint8_t>(count >> 24), static_cast<uint8_t>(count >> 16),
                         static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count)});
    }
  }

  static void WriteChain(std::vector<uint8_t>& s, const std::vector<uint8_t>& chain) {
    // The high bit marks the last letter: 2, 0, 19 becomes 02 00 93.
    for (size_t i = 0; i < chain.size(); i++) s.push_back(i + 1 == chain.size() ? chain[i] | 0x80 : chain[i]);
  }

  // The first byte tells the form: below 0x80 a distance back from the header, 0x80 to 0xBF a
  // shared slot, 0xC0 to 0xFE a two-byte distance, 0xFF a three-byte absolute position. A distance
  // of 300 is C1 2C, and the limit of 16127 is FE FF.
  void WriteReference(std::vector<uint8_t>& s, uint32_t headerAt, int list) const {
    const auto slot = sharedSlot_.find(list);
    if (slot != sharedSlot_.end()) {
      s.push_back(static_cast<uint8_t>(0x80 + slot->second));
      return;
    }
    const uint32_t target = countAt_.at(list);
    const uint32_t distance = headerAt - target;
    if (distance < 0x80) {
      s.push_back(static_cast<uint8_t>(distance));
    } else if (distance <= kFarReference) {
      s.insert(s.end(), {static_cast<uint8_t>(0xC0 + (distance >> 8)), static_cast<uint8_t>(distance)});
    } else {
      s.insert(s.end(), {0xFF, static_cast<uint8_t>(target >> 16), static_cast<uint8_t>(target >> 8),
                         static_cast<uint8_t>(target)});
    }
  }

  // Only borrowed: the nodes must outlive the builder.
  const std::vector<Node>& nodes_;
  std::vector<List> lists_;
  std::map<std::tuple<bool, std::vector<Child>, std::vector<Child>>, int> ids_;
  std::map<int, int> uses_;
  std::map<int, int> sharedSlot_;
  std::map<int, uint32_t> countAt_;
};

}  // namespace

bool BuildTrie(const std::vector<std::string>& words, Trie* trie, std::string* error) {
  std::set<uint8_t> used;
  for (const std::string& w : words) used.insert(w.begin(), w.end());
  if (used.size() > 64) {
    *error = "the word list uses more than 64 letters";
    return false;
  }
  *trie = Trie{};
  // The set gives the letters in ascending order, which the binary search below relies on; a
  // letter's number is its index here.
  trie->letters.assign(used.begin(), used.end());
  std::vector<Node> nodes(1);
  for (const std::string& w : words) {
    if (w.empty()) continue;
    int n = 0;
    for (char c : w) {
      const auto number =
          static_cast<uint8_t>(std::lower_bound(trie->letters.begin(), trie->letters.end(), static_cast<uint8_t>(c)) -
                               trie->letters.begin());
      auto found = nodes[n].children.find(number);
      if (found == nodes[n].children.end()) {
        // Growing the vector may move every node, so the walk keeps an index and looks nodes[n] up
        // again.
        nodes.emplace_back();
        found = nodes[n].children.emplace(number, static_cast<int>(nodes.size()) - 1).first;
      }
      n = found->second;
    }
    // A word listed twice counts once.
    if (!nodes[n].word) trie->wordCount++;
    nodes[n].word = true;
  }
  Builder builder(nodes);
  const int root = builder.ListOf(0);
  builder.ChooseShared();
  builder.Write(root, true, trie);
  builder.FillShared(trie);
  // Absolute references hold 24 bits. The size is known only after writing, so the trie is already
  // filled when this fails.
  if (trie->stream.size() >= (1u << 24)) {
    *error = "the word trie is too large";
    return false;
  }
  return true;
}

}  // namespace carddata
