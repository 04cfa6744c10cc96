#include "pnm_picture.h"

#include <cctype>

namespace {

// Longer tokens are cut here; no header field of ours needs more.
constexpr size_t kMaxToken = 16;

struct Header {
  const uint8_t* bytes;
  size_t size;
  size_t pos = 0;

  // The next token, past whitespace and "#" comments to the end of the line.
  std::string Token() {
    for (;;) {
      while (pos < size && std::isspace(bytes[pos])) pos++;
      if (pos < size && bytes[pos] == '#') {
        while (pos < size && bytes[pos] != '\n') pos++;
        continue;
      }
      break;
    }
    std::string t;
    while (pos < size && !std::isspace(bytes[pos]) && t.size() < kMaxToken) t += static_cast<char>(bytes[pos++]);
    return t;
  }
};

// What is wrong with the header, or "" and where the pixels start.
std::string ReadHeader(const uint8_t* bytes, size_t size, int channels, int width, int height, size_t* start) {
  Header h{bytes, size};
  if (h.Token() != (channels == 3 ? "P6" : "P5"))
    return std::string("not a binary ") + (channels == 3 ? "PPM (P6)" : "PGM (P5)") + " picture";
  const std::string w = h.Token(), ht = h.Token(), maxval = h.Token();
  if (w != std::to_string(width) || ht != std::to_string(height))
    return "the picture must be " + std::to_string(width) + " x " + std::to_string(height) + ", not " + w + " x " + ht;
  if (maxval.empty() || maxval.find_first_not_of("0123456789") != std::string::npos)
    return "malformed header: no maxval after the size";
  if (maxval != "255") return "only 8-bit pictures (maxval 255) are read";
  *start = h.pos + 1;  // the one whitespace byte before the pixels
  return "";
}

}  // namespace

std::string CheckPnmHeader(const uint8_t* bytes, size_t size, int channels, int width, int height) {
  size_t start = 0;
  return ReadHeader(bytes, size, channels, width, height, &start);
}

std::string ParsePnm(const uint8_t* bytes, size_t size, int channels, int width, int height,
                     std::vector<uint8_t>* pixels) {
  size_t start = 0;
  if (std::string bad = ReadHeader(bytes, size, channels, width, height, &start); !bad.empty()) return bad;
  const size_t need = static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(channels);
  if (start > size || size - start < need) return "the picture is cut short";
  pixels->assign(bytes + start, bytes + start + need);
  return "";
}
