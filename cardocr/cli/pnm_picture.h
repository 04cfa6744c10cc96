// The pictures krd-cli reads: binary PNM, "P6" colour or "P5" gray, of
// maxval 255 and one fixed size.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What is said of a file that ends inside its header or its pixels.
extern const char kPnmCutShort[];

// What is wrong with the header at the start of a file (any first part of
// the file that holds the whole header will do), or "" when it is a header
// of such a picture. A part that ends inside the header gives kPnmCutShort.
std::string CheckPnmHeader(const uint8_t* bytes, size_t size, int channels, int width, int height);

// Parses a whole file's bytes. channels 3 reads a P6 picture, 1 a P5 one.
// Gives "" and the pixels, top row first, or what is wrong with the file
// (pixels then untouched). Messages show no byte of the file that is not
// printable.
std::string ParsePnm(const uint8_t* bytes, size_t size, int channels, int width, int height,
                     std::vector<uint8_t>* pixels);
