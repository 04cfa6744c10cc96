// Row order reversal for the pictures handed to the engine.
#pragma once

#include <cstddef>
#include <cstdint>

// Swaps row i with row (rows - 1 - i) for every i below rows / 2; the middle
// row of an odd height stays where it is.
void TopToBottom(uint8_t* buffer, size_t bytesPerRow, size_t rows);
