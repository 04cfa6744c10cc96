// Card pictures kept as files: whole 1600 x 1200 binary PPM pictures.
#pragma once
#include <vector>

#include "records/card_records.h"

std::vector<u8> ReadBytes(const char* path);
// The luma of a 1600 x 1200 "P6" picture, top row first; empty when the file
// is not one.
std::vector<u8> PpmLuma(const char* path);
