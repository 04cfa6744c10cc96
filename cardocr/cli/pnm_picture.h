// The pictures krd-cli reads: binary PNM, "P6" colour or "P5" gray, of
// maxval 255 and one fixed size.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What is wrong with the header at the start of a file (its first few
// kilobytes are enough), or "" when it is a header of such a picture.
std::string CheckPnmHeader(const uint8_t* bytes, size_t size, int channels, int width, int height);

// Parses a whole file's bytes. channels 3 reads a P6 picture, 1 a P5 one.
// Gives "" and the pixels, top row first, or what is wrong with the file
// (pixels then untouched).
std::string ParsePnm(const uint8_t* bytes, size_t size, int channels, int width, int height,
                     std::vector<uint8_t>* pixels);
