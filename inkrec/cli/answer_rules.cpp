#include "cli/answer_rules.h"
#include <algorithm>
#include <cstdio>
#include "cli/json_out.h"

namespace {

// The kinds of character the language tables name.
constexpr u32 kGesture = 1u << 0;          // the stroke-model engine's gesture codes
constexpr u32 kTemplateGesture = 1u << 1;  // the template engine's four
constexpr u32 kSpace = 1u << 2;
constexpr u32 kDot = 1u << 3;
constexpr u32 kDigit = 1u << 4;
constexpr u32 kSymbol = 1u << 5;
constexpr u32 kLatinUpper = 1u << 6;
constexpr u32 kLatinLower = 1u << 7;
constexpr u32 kAccentedUpper = 1u << 8;  // the European languages' own letters
constexpr u32 kAccentedLower = 1u << 9;
constexpr u32 kCyrillicUpper = 1u << 10;
constexpr u32 kCyrillicLower = 1u << 11;
constexpr u32 kSyllable = 1u << 12;
constexpr u32 kConsonant = 1u << 13;  // lone jamo
constexpr u32 kVowel = 1u << 14;
constexpr u32 kHiragana = 1u << 15;
constexpr u32 kKatakana = 1u << 16;
constexpr u32 kHan = 1u << 17;
constexpr u32 kOther = 1u << 18;  // another control code, old Hangul: no list reads it

// The name of a kind; of several, the first's.
const char* KindName(u32 kinds) {
  switch (kinds & (~kinds + 1)) {
    case kGesture: return "a gesture code";
    case kTemplateGesture: return "a gesture code";
    case kSpace: return "a space";
    case kDot: return "a full stop";
    case kDigit: return "a digit";
    case kSymbol: return "a symbol";
    case kLatinUpper: return "an upper-case Latin letter";
    case kLatinLower: return "a lower-case Latin letter";
    case kAccentedUpper: return "an upper-case accented letter";
    case kAccentedLower: return "a lower-case accented letter";
    case kCyrillicUpper: return "an upper-case Cyrillic letter";
    case kCyrillicLower: return "a lower-case Cyrillic letter";
    case kSyllable: return "a Hangul syllable";
    case kConsonant: return "a lone Hangul consonant";
    case kVowel: return "a lone Hangul vowel";
    case kHiragana: return "a hiragana";
    case kKatakana: return "a katakana";
    case kHan: return "a hanzi or kanji";
    default: return "a code no list reads";
  }
}

bool In(u32 c, u32 lo, u32 hi) { return c >= lo && c <= hi; }

// Of Latin Extended-B, the letters of the European languages and
// Vietnamese: Ơ ơ Ư ư Ș ș Ț ț, and ƒ among the symbols; the others
// belong to no list.
constexpr u32 kExtendedBUpper[] = {0x1A0, 0x1AF, 0x218, 0x21A};
constexpr u32 kExtendedBLower[] = {0x1A1, 0x1B0, 0x219, 0x21B, 0x192};

template <size_t N>
bool Among(u32 c, const u32 (&codes)[N]) {
  return std::find(std::begin(codes), std::end(codes), c) != std::end(codes);
}

// Upper case as Unicode has it, in the Latin blocks whose pairs alternate
// (Latin-1, Latin Extended-A and Additional).
bool UpperLatin(u32 c) {
  if (c < 0x100) return In(c, 0xC0, 0xDE);
  if (c == 0x138 || c == 0x149 || c == 0x17F) return false;
  if (c == 0x178) return true;
  if (In(c, 0x139, 0x148) || In(c, 0x179, 0x17E)) return c % 2 == 1;
  // ẖ ẗ ẘ ẙ ẚ ẛ ẜ ẝ ẟ have no capital.
  if (In(c, 0x1E96, 0x1E9D) || c == 0x1E9F) return false;
  return c % 2 == 0;
}

bool UpperCyrillic(u32 c) {
  if (c < 0x460) return c < 0x430;
  if (c == 0x4C0) return true;
  if (In(c, 0x4C1, 0x4CE)) return c % 2 == 1;
  return c % 2 == 0;
}

constexpr u32 kGestureCodes[] = {0x3, 0x4, 0x5, 0x6, 0x7, 0x8, 0x9, 0xA, 0xC, 0xD, 0xE, 0xF, 0x10, 0x1F};
constexpr u32 kTemplateGestureCodes[] = {0x8, 0x9, 0xD};

// The letters among the symbol set's codes 0x80..0x9F (Windows-1252's
// there): ƒ Š Œ Ž š œ ž Ÿ.
constexpr u32 kSymbolLetters[] = {0x192, 0x160, 0x152, 0x17D, 0x161, 0x153, 0x17E, 0x178};

u32 KindOf(u32 c) {
  if (c < 0x20) {
    u32 kind = 0;
    if (Among(c, kGestureCodes)) kind |= kGesture;
    if (Among(c, kTemplateGestureCodes)) kind |= kTemplateGesture;
    return kind != 0 ? kind : kOther;
  }
  if (c == 0x20) return kSpace;
  if (c == '.') return kDot;
  if (In(c, '0', '9') || In(c, 0xFF10, 0xFF19)) return kDigit;
  if (In(c, 'A', 'Z') || In(c, 0xFF21, 0xFF3A)) return kLatinUpper;
  if (In(c, 'a', 'z') || In(c, 0xFF41, 0xFF5A)) return kLatinLower;
  if (In(c, 0x180, 0x24F)) {
    const u32 symbol = Among(c, kSymbolLetters) ? kSymbol : 0;
    if (Among(c, kExtendedBUpper)) return kAccentedUpper;
    return Among(c, kExtendedBLower) ? kAccentedLower | symbol : kOther;
  }
  if ((In(c, 0xC0, 0x17F) && c != 0xD7 && c != 0xF7) || In(c, 0x1E00, 0x1EFF)) {
    return (UpperLatin(c) ? kAccentedUpper : kAccentedLower) | (Among(c, kSymbolLetters) ? kSymbol : 0);
  }
  if (In(c, 0x400, 0x4FF)) return UpperCyrillic(c) ? kCyrillicUpper : kCyrillicLower;
  if (In(c, 0xAC00, 0xD7A3)) return kSyllable;
  if (In(c, 0x3131, 0x314E)) return kConsonant;
  if (In(c, 0x314F, 0x3163)) return kVowel;
  if (In(c, 0x1100, 0x11FF) || In(c, 0x3164, 0x318F) || In(c, 0xA960, 0xA97F) || In(c, 0xD7B0, 0xD7FF)) return kOther;
  if (In(c, 0x3041, 0x309F)) return kHiragana;
  if (In(c, 0x30A0, 0x30FF)) return kKatakana;
  // The ideographs, with the radicals and compatibility forms of GBK and Big5.
  if (In(c, 0x4E00, 0x9FFF) || In(c, 0x3400, 0x4DBF) || In(c, 0x2E80, 0x2FDF) || In(c, 0xF900, 0xFAFF) || c == 0x3007) {
    return kHan;
  }
  if (In(c, 0xD800, 0xDFFF) || c == 0xFFFF || c == 0xFFFE || In(c, 0x7F, 0x9F)) return kOther;
  // Arabic: no list holds its letters.
  if (In(c, 0x600, 0x6FF)) return kOther;
  return kSymbol;
}

bool Has(const std::vector<QHWRMode>& modes, i32 lang) {
  return std::any_of(modes.begin(), modes.end(), [lang](const QHWRMode& m) { return m.lang == lang; });
}

// The ids whose list goes wholly to the template engine.
bool TemplateId(i32 lang) {
  return In(static_cast<u32>(lang), 102, 114) || lang == 123 || lang == 124 || lang == 125 || lang == 152 ||
         lang == 153;
}

u32 CaseKinds(u32 flags, u32 upper, u32 lower) { return (flags & 0x4 ? upper : 0) | (flags & 0x8 ? lower : 0); }

u32 TemplateReads(const std::vector<QHWRMode>& modes) {
  u32 kinds = 0;
  for (const QHWRMode& m : modes) {
    const u32 flags = static_cast<u32>(m.type);
    if (In(static_cast<u32>(m.lang), 103, 105) || In(static_cast<u32>(m.lang), 107, 109) || m.lang == 114) {
      kinds |= kHan;
    }
    if (m.lang == 112) kinds |= kHiragana;
    if (m.lang == 113) kinds |= kKatakana;
    if (m.lang == 130) kinds |= kDigit;
    if (m.lang == 132) kinds |= kSymbol | kDot;
    if (m.lang == 127) kinds |= kTemplateGesture | kSpace;
    if (m.lang == 0 || m.lang == 150) kinds |= CaseKinds(flags, kLatinUpper, kLatinLower);
  }
  return kinds;
}

// Ids the stroke-model engine reads as Latin letters: the table's letter rows
// and every id neither table lists.
bool LetterId(i32 lang) {
  if (lang < 0) return false;
  const u32 id = static_cast<u32>(lang);
  if (id <= 100 || id == 150) return true;
  return id == 120 || id == 121 || id == 126 || id == 128 || id == 135 || In(id, 139, 149) || id >= 154;
}

u32 StrokeModelReads(const std::vector<QHWRMode>& modes, i32 type) {
  u32 kinds = 0;
  bool extraSymbols = false;
  for (const QHWRMode& m : modes) {
    const u32 flags = static_cast<u32>(m.type);
    const u32 id = static_cast<u32>(m.lang);
    if (LetterId(m.lang)) {
      kinds |= CaseKinds(flags, kLatinUpper, kLatinLower);
      if (In(id, 1, 54)) kinds |= CaseKinds(flags, kAccentedUpper, kAccentedLower);
      if (In(id, 32, 54)) kinds |= CaseKinds(flags, kCyrillicUpper, kCyrillicLower);
    }
    if (id == 101) {
      if (flags & 0x300) kinds |= kSyllable;
      if (flags & 0x400) kinds |= kConsonant;
      if (flags & 0x1000) kinds |= kVowel;
      // A line cuts a syllable too large to read whole into pieces read as
      // lone jamo; a space parts words.
      if (type == 1 && (flags & 0x300)) kinds |= kConsonant | kVowel;
      if (type == 1 && (flags & 0x10)) kinds |= kSpace;
    }
    if (id == 127) kinds |= kGesture | kSpace;
    if (id == 130 || id == 136) kinds |= kDigit;
    if (id == 132 || id == 136) kinds |= kSymbol;
    if (id == 131 && !(flags & 0x40000)) extraSymbols = true;
  }
  // The extra symbols join the ids listed with them; a list that holds
  // letters, digits or symbols reads a dot as a full stop, and a Hangul or
  // gesture list none.
  if (kinds != 0 && extraSymbols) kinds |= kSymbol;
  if (kinds & (kLatinUpper | kLatinLower | kDigit | kSymbol)) kinds |= kDot;
  return kinds;
}

// Lone jamo mixed into Hangul lines (131 with 0x40000 beside 101), a reading
// the engine does not have: without a letter, digit or symbol id such a
// line reads nothing.
bool JamoLinesAlone(const std::vector<QHWRMode>& modes) {
  bool jamoLines = false, korean = false, others = false;
  for (const QHWRMode& m : modes) {
    jamoLines |= m.lang == 131 && (static_cast<u32>(m.type) & 0x40000);
    korean |= m.lang == 101;
    others |= LetterId(m.lang) || m.lang == 130 || m.lang == 132 || m.lang == 136;
  }
  return jamoLines && korean && !others;
}

std::string Hex(u32 v, int width) {
  char s[16];
  std::snprintf(s, sizeof s, "%0*X", width, v);
  return s;
}

// The candidate as the JSON answer writes it, quotes and all.
std::string Quoted(const std::u16string& s) {
  const std::string list = JsonStrings({s});
  return list.substr(1, list.size() - 2);
}

bool TemplateList(const std::vector<QHWRMode>& modes) {
  return std::any_of(modes.begin(), modes.end(), [](const QHWRMode& m) { return TemplateId(m.lang); });
}

std::string Listed(const std::vector<std::u16string>& cands) { return cands.empty() ? "nothing" : JsonStrings(cands); }

}  // namespace

std::vector<std::string> BrokenRules(const std::vector<QHWRMode>& modes, i32 type, const Answer& answer) {
  std::vector<std::string> broken;
  const std::vector<std::u16string>& cands = answer.candidates;
  const bool templateEngine = TemplateList(modes);
  if (answer.result == QHWR_OK && cands.empty()) broken.push_back("result 0 delivers no candidate");
  if (!templateEngine && type == 1 && (Has(modes, 30) || Has(modes, 31)) && answer.result == QHWR_OK) {
    broken.push_back("a line read with id 30 or 31 is recognised");
  }
  if (!templateEngine && type == 1 && JamoLinesAlone(modes) && answer.result == QHWR_OK) {
    broken.push_back("a Hangul line read with 131:0x40000 and no letter, digit or symbol id is recognised");
  }
  const u32 reads = templateEngine ? TemplateReads(modes) : StrokeModelReads(modes, type);
  for (size_t k = 0; k < cands.size(); ++k) {
    const std::string which = "candidate " + std::to_string(k + 1);
    if (cands[k].empty()) {
      broken.push_back(which + " is empty");
      continue;
    }
    if (type == 0 && cands[k].size() != 1) broken.push_back(which + " " + Quoted(cands[k]) + " is not one character");
    const auto first = std::find(cands.begin(), cands.begin() + static_cast<std::ptrdiff_t>(k), cands[k]);
    if (first != cands.begin() + static_cast<std::ptrdiff_t>(k)) {
      broken.push_back(which + " " + Quoted(cands[k]) + " repeats candidate " +
                       std::to_string(first - cands.begin() + 1));
    }
    for (const char16_t c : cands[k]) {
      const u32 kind = KindOf(c);
      if ((kind & reads) != 0) continue;
      broken.push_back(which + " " + Quoted(cands[k]) + " holds U+" + Hex(c, 4) + ", " + KindName(kind) +
                       (kind == kOther ? "" : ", which the list does not read"));
      break;
    }
  }
  return broken;
}

std::vector<std::string> BrokenCountRules(const std::vector<QHWRMode>& modes, i32 type, i32 asked, const Answer& fewer,
                                          const Answer& most) {
  // The template engine weighs as many candidates as are asked.
  if (TemplateList(modes)) return {};
  const std::vector<std::u16string>& got = fewer.candidates;
  const std::vector<std::u16string>& all = most.candidates;
  const auto result = [](u32 r) { return r == 0 ? std::string("0") : "0x" + Hex(r, 1); };
  const std::string against = ", where 20 asked answer result " + result(most.result) + " and " + Listed(all);
  if (fewer.result != most.result) return {"result " + result(fewer.result) + against};
  if (got.empty() || all.empty()) return {};
  if (type == 0) {
    const size_t n = std::min(all.size(), static_cast<size_t>(asked));
    if (got.size() == n && std::equal(got.begin(), got.end(), all.begin())) return {};
    return {"candidates " + Listed(got) + " are not the first " + std::to_string(n) + " of " + Listed(all)};
  }
  if (got[0] != all[0]) return {"first string " + Quoted(got[0]) + against};
  return {};
}
