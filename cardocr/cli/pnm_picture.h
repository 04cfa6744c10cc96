// The pictures krd-cli reads: binary PNM, "P6" colour or "P5" gray, of
// maxval 255 and one fixed size.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What is said of a file that ends inside its header or its pixels.
extern const char kPnmCutShort[];

// The kinds of picture a reader takes.
enum class PnmKind { kColour, kGray, kColourOrGray };

struct PnmPicture {
  int channels = 0;             // 3 for a P6 picture, 1 for a P5 one
  std::vector<uint8_t> pixels;  // top row first
};

// What is wrong with the header at the start of a file (any first part of
// the file that holds the whole header will do), or "" when it is a header
// of such a picture. A part that ends inside the header gives kPnmCutShort.
std::string CheckPnmHeader(const uint8_t* bytes, size_t size, PnmKind kind, int width, int height);

// Parses a whole file's bytes. Gives "" and the picture, or what is wrong
// with the file (the picture then untouched). Messages show no byte of the
// file that is not printable.
std::string ParsePnm(const uint8_t* bytes, size_t size, PnmKind kind, int width, int height, PnmPicture* picture);
