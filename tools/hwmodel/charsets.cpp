/*
 * Lists the ideographs of a national character set by trying every two-byte code in its area and
 * keeping what the C library's iconv turns into one. AreaOf gives the encoding and byte bounds,
 * Decode converts one pair, and CharsetIdeographs filters, sorts and removes repeats.
 */
#include "charsets.h"

#include <iconv.h>

#include <algorithm>
#include <stdexcept>

namespace hwmodel {
namespace {

// Bounds are inclusive. The two levels of GB 2312, and of JIS, share an encoding and differ only
// in lead bytes.
struct Area {
  const char* encoding;
  unsigned leadFirst, leadLast;
  unsigned trailFirst, trailLast;
};

Area AreaOf(Charset set) {
  switch (set) {
    case Charset::kGb2312Level1: return {"GB2312", 0xB0, 0xD7, 0xA1, 0xFE};
    case Charset::kGb2312Level2: return {"GB2312", 0xD8, 0xF7, 0xA1, 0xFE};
    case Charset::kBig5: return {"BIG5", 0xA4, 0xF9, 0x40, 0xFE};
    case Charset::kGbk: return {"GBK", 0x81, 0xFE, 0x40, 0xFE};
    case Charset::kJisLevel1: return {"EUC-JP", 0xB0, 0xCF, 0xA1, 0xFE};
    case Charset::kJisLevel2: return {"EUC-JP", 0xD0, 0xF4, 0xA1, 0xFE};
  }
  return {"", 0, 0, 0, 0};
}

// The code of one two-byte character, or 0 when it maps to nothing or to
// more than one UTF-16 unit.
uint16_t Decode(iconv_t cd, unsigned lead, unsigned trail) {
  char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  unsigned char out[8] = {};
  char* inp = in;
  char* outp = reinterpret_cast<char*>(out);
  size_t inLeft = 2, outLeft = sizeof out;
  // Returns the converter to its initial state, so a pair that failed before can't affect this
  // one.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) return 0;
  if (sizeof out - outLeft != 2) return 0;
  // UTF-16LE puts the low byte first: GB 2312 B0 A1 gives 4A 55, hence 0x554A.
  return static_cast<uint16_t>(out[0] | (out[1] << 8));
}

}  // namespace

bool IsIdeograph(uint16_t code) { return code >= 0x3400 && code <= 0x9FFF; }

std::vector<uint16_t> CharsetIdeographs(Charset set) {
  const Area a = AreaOf(set);
  iconv_t cd = iconv_open("UTF-16LE", a.encoding);
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error(std::string("no converter for ") + a.encoding);
  std::vector<uint16_t> codes;
  for (unsigned lead = a.leadFirst; lead <= a.leadLast; ++lead) {
    for (unsigned trail = a.trailFirst; trail <= a.trailLast; ++trail) {
      const uint16_t code = Decode(cd, lead, trail);
      // Also drops pairs that don't decode, since their 0 lies outside the range.
      if (IsIdeograph(code)) codes.push_back(code);
    }
  }
  iconv_close(cd);
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  return codes;
}

}  // namespace hwmodel
