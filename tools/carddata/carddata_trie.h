// The word trie of the classifier file: single-child runs folded into
// chains, identical subtrees stored once, and list references as short as
// their distance allows.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace carddata {

struct Trie {
  std::vector<uint8_t> letters;       // letter number -> character byte
  std::vector<uint8_t> stream;        // the node stream
  uint32_t root = 0;                  // where the root list starts
  std::array<uint32_t, 64> shared{};  // the 64 shared lists (their counts)
  uint32_t wordCount = 0;
};

// False, with a message, when the words use more than 64 letters or the
// stream outgrows the three-byte references.
bool BuildTrie(const std::vector<std::string>& words, Trie* trie, std::string* error);

}  // namespace carddata
