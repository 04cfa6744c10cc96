#include "pnm_picture.h"

#include <string_view>

#include "halcyon/printable.h"

const char kPnmCutShort[] = "the picture is cut short";

namespace {

// The format's whitespace: blanks, tabs, CRs and LFs.
bool IsPnmSpace(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Reads a header as netpbm's own reader does: a comment runs from "#" to
// the next LF or CR and stands for that line end wherever it begins, also
// right after the magic number or inside a number, and so ends a token.
struct Header {
  const uint8_t* bytes;
  size_t size;
  size_t pos = 0;
  bool cut = false;  // the bytes ended before the header did

  // The next byte, a comment read as its line end; -1 at the end.
  int Next() {
    if (pos < size && bytes[pos] == '#') {
      while (pos < size && bytes[pos] != '\n' && bytes[pos] != '\r') pos++;
    }
    if (pos >= size) {
      cut = true;
      return -1;
    }
    return bytes[pos++];
  }

  // The next token, past the whitespace before it and the one byte of
  // whitespace that ends it.
  std::string Token() {
    int c = Next();
    while (IsPnmSpace(c)) c = Next();
    std::string t;
    while (c >= 0 && !IsPnmSpace(c)) {
      t += static_cast<char>(c);
      c = Next();
    }
    return t;
  }
};

// A decimal number of any number of leading zeros, as a header field.
struct Number {
  bool valid = false;
  std::string_view digits;  // without the leading zeros
};

Number ReadNumber(std::string_view token) {
  Number n;
  if (token.empty() || token.find_first_not_of("0123456789") != std::string_view::npos) return n;
  n.valid = true;
  const size_t first = token.find_first_not_of('0');
  n.digits = first == std::string_view::npos ? std::string_view("0") : token.substr(first);
  return n;
}

// A size number as a message shows it: without its leading zeros, at most
// 16 digits.
std::string Shown(std::string_view token) { return PrintableText(ReadNumber(token).digits, 16); }

std::string KindName(PnmKind kind) {
  switch (kind) {
    case PnmKind::kColour: return "PPM (P6)";
    case PnmKind::kGray: return "PGM (P5)";
    default: return "PPM (P6) or PGM (P5)";
  }
}

// The channels of a picture of that magic number, or 0 when the kind takes
// none of that number.
int MagicChannels(PnmKind kind, uint8_t digit) {
  if (digit == '6' && kind != PnmKind::kGray) return 3;
  if (digit == '5' && kind != PnmKind::kColour) return 1;
  return 0;
}

// A width or height that is no number: the header is malformed, not of
// another size.
std::string NotANumber(const char* field, std::string_view token) {
  return std::string("malformed header: the ") + field + " \"" + PrintableText(token, 16) +
         "\" is not a decimal number";
}

// What is wrong with the header, or "" with where the pixels start and the
// picture's channels.
std::string ReadHeader(const uint8_t* bytes, size_t size, PnmKind kind, int width, int height, size_t* start,
                       int* channels) {
  if (size == 0) return "the file is empty";
  if (size == 1 && bytes[0] == 'P') return kPnmCutShort;
  const std::string notOfKind = "not a binary " + KindName(kind) + " picture";
  if (size < 2 || bytes[0] != 'P' || MagicChannels(kind, bytes[1]) == 0) return notOfKind;
  *channels = MagicChannels(kind, bytes[1]);
  Header h{bytes, size, 2};
  const int afterMagic = h.Next();
  if (h.cut) return kPnmCutShort;
  if (!IsPnmSpace(afterMagic)) return notOfKind;

  const std::string w = h.Token(), ht = h.Token();
  if (h.cut) return kPnmCutShort;
  if (!ReadNumber(w).valid) return NotANumber("width", w);
  if (!ReadNumber(ht).valid) return NotANumber("height", ht);
  if (ReadNumber(w).digits != std::to_string(width) || ReadNumber(ht).digits != std::to_string(height))
    return "the picture must be " + std::to_string(width) + " x " + std::to_string(height) + ", not " + Shown(w) +
           " x " + Shown(ht);
  const std::string maxvalToken = h.Token();
  const Number maxval = ReadNumber(maxvalToken);
  if (h.cut && (maxval.valid || maxvalToken.empty())) return kPnmCutShort;
  if (!maxval.valid) return "malformed header: no maxval after the size";
  if (maxval.digits != "255") return "only 8-bit pictures (maxval 255) are read";
  *start = h.pos;
  return "";
}

}  // namespace

std::string CheckPnmHeader(const uint8_t* bytes, size_t size, PnmKind kind, int width, int height) {
  size_t start = 0;
  int channels = 0;
  return ReadHeader(bytes, size, kind, width, height, &start, &channels);
}

std::string ParsePnm(const uint8_t* bytes, size_t size, PnmKind kind, int width, int height, PnmPicture* picture) {
  size_t start = 0;
  int channels = 0;
  if (std::string bad = ReadHeader(bytes, size, kind, width, height, &start, &channels); !bad.empty()) return bad;
  const size_t need = static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(channels);
  if (size - start < need) return kPnmCutShort;
  picture->channels = channels;
  picture->pixels.assign(bytes + start, bytes + start + need);
  return "";
}
