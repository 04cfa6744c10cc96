/*
 * Gathers the characters the template model holds, the ways each is written, and the code-range
 * rows and traditional-simplified pairs that refer to them. BuildCatalogue collects characters in
 * one map keyed by code: hanzi medians first, then the output of KanaChars, then Latin, marks and
 * gestures, which go in only where a code is still free. The rows are then cut from the held
 * hanzi, the character sets and that map. At the end the map is emptied in key order into the
 * catalogue, which gives the ascending order that Catalogue::Find searches by.
 */
#include "catalogue.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include "charsets.h"
#include "hanzi_source.h"
#include "input_file.h"

namespace hwmodel {
namespace {

constexpr uint16_t kVoicedMark = 0x309B;
constexpr uint16_t kSemiVoicedMark = 0x309C;
constexpr uint16_t kKatakanaShift = 0x60;
constexpr uint16_t kExtAFirst = 0x3400;
constexpr uint16_t kExtALast = 0x4DB5;
// A voicing mark stands this share of the kana's size, at its upper right.
constexpr double kMarkScale = 0.28;

// Hiragana that take a voiced form at code + 1; the last five also a
// semi-voiced form at code + 2.
const uint16_t kVoicedBases[] = {0x304B, 0x304D, 0x304F, 0x3051, 0x3053, 0x3055, 0x3057, 0x3059, 0x305B, 0x305D,
                                 0x305F, 0x3061, 0x3064, 0x3066, 0x3068, 0x306F, 0x3072, 0x3075, 0x3078, 0x307B};
// An index into kVoicedBases, not a count: entries 15 to 19 are 0x306F to 0x307B. A base inserted
// ahead of them moves this number too.
constexpr int kSemiVoicedFrom = 15;
// Small hiragana, written as the plain kana at code + 1.
const uint16_t kSmallHiragana[] = {0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x308E};
// Katakana beyond the hiragana pattern: vu, and the small ka and ke.
constexpr uint16_t kKatakanaVu = 0x30F4;
constexpr uint16_t kKatakanaU = 0x30A6;
constexpr uint16_t kSmallKa = 0x30F5;
constexpr uint16_t kSmallKe = 0x30F6;
constexpr uint16_t kKatakanaKa = 0x30AB;
constexpr uint16_t kKatakanaKe = 0x30B1;

// Starts inside out, so the first point sets all four sides. A shape without points leaves it that
// way.
struct Box {
  double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
};

Box BoxOf(const strokes::Shape& s) {
  Box b;
  for (const strokes::Stroke& st : s) {
    for (const strokes::Point& p : st) {
      b.minX = std::min(b.minX, p.x);
      b.maxX = std::max(b.maxX, p.x);
      b.minY = std::min(b.minY, p.y);
      b.maxY = std::max(b.maxY, p.y);
    }
  }
  return b;
}

// Scales the mark by the larger side of the base's box and sets the mark's origin a tenth of that
// side left of the right edge and above the top edge. For a base filling 0 to 100 both ways the
// scale is 0.28, so a mark point (50, 50) lands at (104, 4). The mark's strokes are copied before
// they are moved, so the library's shapes stay as they were.
strokes::Shape WithMark(const strokes::Shape& base, const strokes::Shape& mark) {
  const Box b = BoxOf(base);
  const double size = std::max(b.maxX - b.minX, b.maxY - b.minY);
  const double scale = kMarkScale * size / 100.0;
  strokes::Shape out = base;
  for (strokes::Stroke s : mark) {
    for (strokes::Point& p : s) p = {b.maxX - 0.1 * size + p.x * scale, b.minY - 0.1 * size + p.y * scale};
    out.push_back(s);
  }
  return out;
}

// For shapes the build can't do without: a missing code throws instead of giving an empty list.
// The reference points into lib and is good only as long as lib is.
const std::vector<strokes::Shape>& ShapesOf(const strokes::ShapeLibrary& lib, uint16_t code) {
  const auto it = lib.find(code);
  if (it == lib.end()) throw std::runtime_error("no shapes for U+" + std::to_string(code));
  return it->second;
}

std::vector<uint16_t> Range(uint16_t first, uint16_t last) {
  std::vector<uint16_t> v;
  // The counter is wider than the codes, so a range ending at 0xFFFF would still stop instead of
  // wrapping to 0.
  for (unsigned c = first; c <= last; ++c) v.push_back(static_cast<uint16_t>(c));
  return v;
}

std::vector<uint16_t> Codes(const std::u16string& s) { return std::vector<uint16_t>(s.begin(), s.end()); }

bool In(const std::set<uint16_t>& s, uint16_t c) { return s.count(c) != 0; }

}  // namespace

// A binary search, so chars must be ascending by code. Gives null for an unknown code; the pointer
// goes stale once chars is changed.
const SourceChar* Catalogue::Find(uint16_t code) const {
  const auto it =
      std::lower_bound(chars.begin(), chars.end(), code, [](const SourceChar& c, uint16_t v) { return c.code < v; });
  return it != chars.end() && it->code == code ? &*it : nullptr;
}

// Each line is a code, a space and the strokes of one shape. Lines that repeat a code add further
// shapes to it in file order; blank lines and those starting with # are skipped but still counted,
// so the line number in an error matches the file.
strokes::ShapeLibrary ReadShapeFile(const std::string& path) {
  const std::string text = ReadToolText(path);
  std::istringstream in(text);
  strokes::ShapeLibrary lib;
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    const size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos || line[start] == '#') continue;
    const size_t space = line.find(' ', start);
    if (space == std::string::npos) throw std::runtime_error(path + ":" + std::to_string(n) + ": no strokes");
    const uint16_t code = strokes::ParseCode(line.substr(start, space - start));
    lib[code].push_back(strokes::ParseShapeText(path, n, line.substr(space + 1)));
  }
  return lib;
}

// Small katakana are found by shifting the hiragana list: 0x3041 + 0x60 is 0x30A1. Small ka and ke
// have no hiragana entry in that list and are tested by themselves.
bool IsSmallKana(uint16_t code) {
  for (uint16_t small : kSmallHiragana) {
    if (code == small || code == small + kKatakanaShift) return true;
  }
  return code == kSmallKa || code == kSmallKe;
}

// The start of the range picks the script: from 0x30A0 up, every hiragana code in the tables is
// shifted by 0x60. The range itself filters only the shapes copied straight from the library;
// voiced and small forms are added for the whole script. Both marks and every voiced base must
// have shapes in the library, or ShapesOf throws.
std::vector<SourceChar> KanaChars(const strokes::ShapeLibrary& kana, uint16_t first, uint16_t last) {
  const uint16_t shift = first >= 0x30A0 ? kKatakanaShift : 0;
  const std::vector<strokes::Shape>& voiced = ShapesOf(kana, kVoicedMark);
  const std::vector<strokes::Shape>& semi = ShapesOf(kana, kSemiVoicedMark);
  std::map<uint16_t, std::vector<strokes::Shape>> out;
  for (const auto& [code, shapes] : kana) {
    if (code >= first && code <= last) out[code] = shapes;
  }
  // Gives each base shape up to two marks, starting one mark further on for each base so that the
  // variants are spread. With three marks, base 0 takes marks 0 and 1, base 1 takes 1 and 2, base
  // 2 takes 2 and 0; with a single mark each base gives one shape.
  auto marked = [&](uint16_t base, const std::vector<strokes::Shape>& marks) {
    std::vector<strokes::Shape> v;
    const std::vector<strokes::Shape>& bases = ShapesOf(kana, base);
    for (size_t i = 0; i < bases.size(); ++i) {
      for (size_t m = 0; m < 2 && m < marks.size(); ++m) v.push_back(WithMark(bases[i], marks[(i + m) % marks.size()]));
    }
    return v;
  };
  // For i = 15 the hiragana base 0x306F gives the voiced 0x3070 and the semi-voiced 0x3071. An
  // entry the library already supplied at such a code is replaced.
  for (int i = 0; i < static_cast<int>(std::size(kVoicedBases)); ++i) {
    const uint16_t base = static_cast<uint16_t>(kVoicedBases[i] + shift);
    out[static_cast<uint16_t>(base + 1)] = marked(base, voiced);
    if (i >= kSemiVoicedFrom) out[static_cast<uint16_t>(base + 2)] = marked(base, semi);
  }
  std::map<uint16_t, uint16_t> small;
  for (uint16_t s : kSmallHiragana) small[static_cast<uint16_t>(s + shift)] = static_cast<uint16_t>(s + shift + 1);
  // These are named singly because the code + 1 rule fails here: 0x30F5 + 1 is small ke, not plain
  // ka.
  if (shift != 0) {
    out[kKatakanaVu] = marked(kKatakanaU, voiced);
    small[kSmallKa] = kKatakanaKa;
    small[kSmallKe] = kKatakanaKe;
  }
  std::vector<SourceChar> chars;
  for (auto& [code, shapes] : out) chars.push_back({code, CharKind::kKana, false, std::move(shapes), 0});
  // Small forms carry no shapes, only the code of the plain kana whose prototypes they use.
  for (const auto& [code, plain] : small) chars.push_back({code, CharKind::kKana, false, {}, plain});
  std::sort(chars.begin(), chars.end(), [](const SourceChar& a, const SourceChar& b) { return a.code < b.code; });
  return chars;
}

Catalogue BuildCatalogue(const SourceDirs& dirs) {
  Catalogue cat;
  std::map<uint16_t, SourceChar> chars;
  const std::set<uint16_t> gb1 = [] {
    auto v = CharsetIdeographs(Charset::kGb2312Level1);
    return std::set<uint16_t>(v.begin(), v.end());
  }();
  const std::vector<uint16_t> held = ListHanziCodes(dirs.hanzi);
  for (uint16_t code : held) {
    chars[code] = {code, CharKind::kHanzi, In(gb1, code), {LoadHanziMedians(dirs.hanzi, code)}, 0};
  }

  const strokes::SourceData strokeData = strokes::LoadSourceData(dirs.strokes);
  const strokes::ShapeLibrary& letters = strokeData.libraries.at("letters");
  const strokes::ShapeLibrary& gestures = strokeData.libraries.at("gestures");
  const strokes::ShapeLibrary marks = ReadShapeFile(dirs.marks);
  for (SourceChar& k : KanaChars(strokeData.libraries.at("kana"), 0x3041, 0x3093)) chars[k.code] = k;
  for (SourceChar& k : KanaChars(strokeData.libraries.at("kana"), 0x30A1, 0x30FC)) chars[k.code] = k;

  // A capital without shapes of its own is written as its small letter.
  auto add = [&](uint16_t code, CharKind kind) {
    // The first source to claim a code keeps it, so a later row can't replace its shapes or kind.
    if (chars.count(code) != 0) return;
    const std::vector<strokes::Shape>* shapes = nullptr;
    // Does nothing once shapes is set, so the order of the calls below is the order of preference.
    auto look = [&](const strokes::ShapeLibrary& lib, uint16_t c) {
      const auto it = lib.find(c);
      if (shapes == nullptr && it != lib.end()) shapes = &it->second;
    };
    look(kind == CharKind::kGesture ? gestures : letters, code);
    look(marks, code);
    if (code >= 'A' && code <= 'Z') look(letters, static_cast<uint16_t>(code + 0x20));
    if (shapes == nullptr) throw std::runtime_error("no shapes for code " + std::to_string(code));
    chars[code] = {code, kind, false, *shapes, 0};
  };

  // The template engine's Latin, punctuation, symbol and gesture rows.
  const std::vector<std::vector<uint16_t>> latinRows = {
      Range('0', '9'),          Range('A', 'Z'),           Range('a', 'z'),      Codes(u"!,。、?\"“”:;"),
      Codes(u"'()…·〈〉《》—"), Codes(u"￥#.=/<>$-+*%&@"), Codes(u"[\\]^_`{|}~")};
  for (size_t r = 0; r < latinRows.size(); ++r) {
    for (uint16_t code : latinRows[r]) add(code, r < 3 ? CharKind::kLatin : CharKind::kMark);
  }
  const std::vector<uint16_t> gestureCodes = {0x20, 0x08, 0x0D};
  for (uint16_t code : gestureCodes) add(code, CharKind::kGesture);

  // Hanzi rows by character set. Every language that reaches these rows
  // enables all of 0x3F, so the hanzi common to GB 2312 and Big5 stay in
  // the GB 2312 rows alone rather than being searched twice.
  const std::set<uint16_t> heldSet(held.begin(), held.end());
  // The part of a character set that the package has medians for; a row must not list a hanzi
  // without shapes.
  auto heldOf = [&](Charset s) {
    std::set<uint16_t> out;
    for (uint16_t c : CharsetIdeographs(s)) {
      if (In(heldSet, c)) out.insert(c);
    }
    return out;
  };
  const std::set<uint16_t> gb2 = heldOf(Charset::kGb2312Level2);
  const std::set<uint16_t> big5 = heldOf(Charset::kBig5);
  const std::set<uint16_t> gbk = heldOf(Charset::kGbk);
  const std::set<uint16_t> jis1 = heldOf(Charset::kJisLevel1);
  const std::set<uint16_t> jis2 = heldOf(Charset::kJisLevel2);
  std::vector<uint16_t> rowGb1, rowGb2, rowBig5, rowRare, rowGbk, rowExtA;
  // GB 2312 comes before Big5, Big5 before GBK, and what none of them holds is rare. Extension A
  // codes are kept out of the GBK and rare rows because they have a row of their own.
  for (uint16_t c : held) {
    const bool inGb = In(gb1, c) || In(gb2, c);
    if (In(gb1, c)) rowGb1.push_back(c);
    if (In(gb2, c)) rowGb2.push_back(c);
    if (!inGb && In(big5, c)) rowBig5.push_back(c);
    const bool extA = c >= kExtAFirst && c <= kExtALast;
    if (!inGb && !In(big5, c) && In(gbk, c) && !extA) rowGbk.push_back(c);
    if (!inGb && !In(big5, c) && !In(gbk, c) && !extA) rowRare.push_back(c);
    if (extA) rowExtA.push_back(c);
  }

  // Pairs whose either side the package writes.
  std::set<uint16_t> trad, simp;
  // A pair is kept when one side is held, but only a held side enters the trad or simp row. The
  // sets drop repeats, since one character can stand in several pairs.
  for (const TradSimpPair& p : LoadTradSimpPairs(dirs.opencc)) {
    if (!IsIdeograph(p.trad) || !IsIdeograph(p.simp) || (!In(heldSet, p.trad) && !In(heldSet, p.simp))) continue;
    cat.pairs.push_back(p);
    if (In(heldSet, p.trad)) trad.insert(p.trad);
    if (In(heldSet, p.simp)) simp.insert(p.simp);
  }

  auto vec = [](const std::set<uint16_t>& s) { return std::vector<uint16_t>(s.begin(), s.end()); };
  const std::vector<uint16_t> none;
  // Small kana share their plain form's prototypes; placed after them,
  // they lose the tie, and the wrapper decides the size from the ink.
  auto kanaRow = [&](uint16_t first, uint16_t last) {
    std::vector<uint16_t> v;
    for (const auto& [code, c] : chars) {
      if (c.kind == CharKind::kKana && code >= first && code <= last) v.push_back(code);
    }
    std::stable_partition(v.begin(), v.end(), [](uint16_t c) { return !IsSmallKana(c); });
    return v;
  };
  // Position counts here: there must be kRangeRows entries in the format's order, so empty rows
  // keep their place. Masks may repeat, as 0x20000 does for both JIS levels, and a code may stand
  // in several rows. A trailing true sets firstPrototypeOnly.
  cat.rows = {{0x1, rowGb1},
              {0x2, rowGb2},
              {0x4, none},
              {0x4, rowBig5},
              {0x8, rowRare},
              {0x8, rowGbk},
              {0x10, none},
              {0x20, rowExtA},
              {0x400000, vec(trad), true},
              {0x800000, vec(simp), true},
              {0x100, latinRows[0]},
              {0x200, latinRows[1]},
              {0x400, latinRows[2]},
              {0x800, latinRows[3]},
              {0x1000, latinRows[4]},
              {0x2000, latinRows[5]},
              {0x4000, latinRows[6]},
              {0x8000, gestureCodes},
              {0x10000, none},
              {0x1, none},
              {0x20000, vec(jis1)},
              {0x20000, vec(jis2), true},
              {0x40000, kanaRow(0x3041, 0x3093)},
              {0x80000, kanaRow(0x30A1, 0x30FC)},
              {0x100000, none},
              {0x200000, none},
              {0x1000000, none}};
  // Moving empties the shapes left in the map, so this comes after everything that reads them.
  for (auto& [code, c] : chars) cat.chars.push_back(std::move(c));
  return cat;
}

}  // namespace hwmodel
