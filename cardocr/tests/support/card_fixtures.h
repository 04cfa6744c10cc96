// Blocks a host owns, and classifier files written with the writer tool.
#pragma once
#include <vector>

#include "carddata_writer.h"
#include "records/card_records.h"
#include "support/host_blocks.h"

// Small inputs that fill every section of the file.
carddata::Inputs PlaceholderInputs();
// The written file; fails the test when the writer refuses.
std::vector<u8> WriteCardFile(const carddata::Inputs& inputs, carddata::Layout* layout = nullptr);

void PutU16(std::vector<u8>& file, size_t at, u16 v);
void PutU32(std::vector<u8>& file, size_t at, u32 v);
