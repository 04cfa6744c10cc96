// Builds QDF dictionary blocks in the real layout for the tests.
#pragma once
#include <string>
#include <vector>
#include "core/types.h"

// Words go into the bucket of their length in the order given, which must
// already be the dictionary order. Each entry gets `extra` trailing bytes.
std::vector<u8> MakeQdfBlock(const std::vector<std::u16string>& words, u8 charBytes, u8 maxLen, u8 extra = 0);

// Overwrites offset[i] of a built block.
void SetQdfOffset(std::vector<u8>* block, i32 i, i32 value);
