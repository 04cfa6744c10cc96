/*
 * Reads card pictures from disk and reduces them to one luma byte per pixel.
 */
#include "support/picture_files.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "krd/krd_api.h"

std::vector<u8> ReadBytes(const char* path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<u8>(std::istreambuf_iterator<char>(f), {});
}

std::vector<u8> PpmLuma(const char* path) {
  const std::vector<u8> file = ReadBytes(path);
  const char header[] = "P6\n1600 1200\n255\n";
  const size_t head = sizeof header - 1;
  const size_t pixels = size_t{KRD_IMAGE_WIDTH} * KRD_IMAGE_HEIGHT;
  // The size and all 17 header bytes must match, so a header with a comment line is refused too.
  if (file.size() != head + 3 * pixels || std::memcmp(file.data(), header, head) != 0) return {};
  std::vector<u8> luma(pixels);
  const u8* rgb = file.data() + head;
  // The weights add up to 1000 and the 500 rounds; pure red gives 76745 / 1000 = 76.
  for (size_t i = 0; i < pixels; i++)
    luma[i] = static_cast<u8>((299 * rgb[3 * i] + 587 * rgb[3 * i + 1] + 114 * rgb[3 * i + 2] + 500) / 1000);
  return luma;
}
