/*
 * Turns the tool's text files into a SourceData. LoadSourceData runs ReadTables and then
 * ReadFlags, which cut lines into words and hand the pieces to small parsers for numbers, codes
 * and shapes. ReadTables only notes file names while it goes through tables.txt and reads the
 * shape files afterwards, so a shape file is opened only once every directive has parsed. A
 * ShapeFileReader keeps its accents and its current library from line to line, which makes the
 * order of lines and files matter. Bad input ends in a std::runtime_error, mostly with file and
 * line. TrainingLibrary later merges the hands' shapes into a table's own library.
 */
#include "source_data.h"

#include "core/char_class.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "input_file.h"

namespace strokes {
namespace {

struct Where {
  std::string file;
  int line = 0;
};

[[noreturn]] void Fail(const Where& w, const std::string& what) {
  throw std::runtime_error(w.file + ":" + std::to_string(w.line) + ": " + what);
}

// Keeps empty pieces: "a,,b" gives three and an empty string gives one. A doubled or trailing
// separator therefore reaches the piece's parser, which refuses the empty token, instead of
// vanishing.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

// Runs of whitespace count as one break and no word is ever empty, so callers may read words[0][0]
// once they know the list is not empty.
std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

// Decodes one UTF-8 character that must fill the whole token.
bool DecodeSingleUtf8(const std::string& t, uint16_t* code) {
  // Plain char may be signed; without the cast, bytes from 0x80 up could compare as negative and
  // pass for ASCII.
  const auto* b = reinterpret_cast<const unsigned char*>(t.data());
  size_t n = t.size();
  uint32_t cp = 0;
  size_t len = 0;
  if (n >= 1 && b[0] < 0x80) {
    cp = b[0];
    len = 1;
  } else if (n >= 2 && (b[0] & 0xE0) == 0xC0) {
    cp = ((b[0] & 0x1Fu) << 6) | (b[1] & 0x3Fu);
    len = 2;
  } else if (n >= 3 && (b[0] & 0xF0) == 0xE0) {
    cp = ((b[0] & 0x0Fu) << 12) | ((b[1] & 0x3Fu) << 6) | (b[2] & 0x3Fu);
    len = 3;
  }
  // A length other than the token's means further characters follow, as in "ab". Four-byte
  // sequences match no branch above and leave len at 0, so codes beyond 16 bits are refused too.
  if (len == 0 || len != n || cp > 0xFFFF) return false;
  *code = static_cast<uint16_t>(cp);
  return true;
}

bool ParseHex(const std::string& digits, uint16_t* code) {
  // Four hex digits are the most that fit in 16 bits.
  if (digits.empty() || digits.size() > 4) return false;
  unsigned v = 0;
  for (char c : digits) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else
      return false;
    // For "4E": 4, then 4 * 16 + 14 = 78.
    v = v * 16 + static_cast<unsigned>(d);
  }
  *code = static_cast<uint16_t>(v);
  return true;
}

double ParseNumber(const Where& w, const std::string& s) {
  size_t used = 0;
  double v = 0;
  try {
    v = std::stod(s, &used);
  } catch (const std::exception&) {
    Fail(w, "bad number '" + s + "'");
  }
  // std::stod stops quietly at the first character it cannot use, so "12x" would pass as 12
  // without this check.
  if (used != s.size()) Fail(w, "bad number '" + s + "'");
  return v;
}

// Goes through double, so "3.0" and "1e2" count as whole numbers while "2.5" is refused.
int ParseInt(const Where& w, const std::string& s) {
  double v = ParseNumber(w, s);
  if (v != std::floor(v)) Fail(w, "expected a whole number, got '" + s + "'");
  return static_cast<int>(v);
}

// ParseCode knows nothing of files; its message is passed on here with the place added.
uint16_t CodeAt(const Where& w, const std::string& token) {
  try {
    return ParseCode(token);
  } catch (const std::exception& e) {
    Fail(w, e.what());
  }
}

// Points and arcs of one stroke: "x,y" or "arc(cx,cy,rx,ry,a0,a1)".
Stroke ParseStroke(const Where& w, const std::string& text) {
  Stroke s;
  for (const std::string& tok : Words(text)) {
    // Tokens are split at whitespace, so an arc must be written without spaces inside its
    // brackets.
    if (tok.rfind("arc(", 0) == 0) {
      if (tok.back() != ')') Fail(w, "unclosed arc '" + tok + "'");
      // Cuts the four characters "arc(" and the closing bracket, five in all.
      auto v = Split(tok.substr(4, tok.size() - 5), ',');
      if (v.size() != 6) Fail(w, "arc needs six numbers: '" + tok + "'");
      double a[6];
      for (int i = 0; i < 6; ++i) a[i] = ParseNumber(w, v[i]);
      // Points every 15 degrees or less, ends included.
      int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(a[5] - a[4]) / 15.0)));
      for (int i = 0; i <= steps; ++i) {
        // The difference keeps its sign, so an arc whose a1 is less than its a0 is drawn the other
        // way round. From 0 to 90 takes 6 steps and gives 7 points; a full turn gives 25, the last
        // falling on the first.
        double deg = a[4] + (a[5] - a[4]) * i / steps;
        double rad = deg * M_PI / 180.0;
        // The sine is subtracted because y grows downward: 0 degrees is the right side, 90 the
        // top, and rising angles run counter-clockwise on the page.
        s.push_back({a[0] + a[2] * std::cos(rad), a[1] - a[3] * std::sin(rad)});
      }
    } else {
      auto v = Split(tok, ',');
      if (v.size() != 2) Fail(w, "bad point '" + tok + "'");
      s.push_back({ParseNumber(w, v[0]), ParseNumber(w, v[1])});
    }
  }
  // Also catches a stray "/" in a shape, since Split passes on the empty part.
  if (s.empty()) Fail(w, "empty stroke");
  return s;
}

Shape ParseShape(const Where& w, const std::string& text) {
  Shape shape;
  for (const std::string& part : Split(text, '/')) shape.push_back(ParseStroke(w, part));
  return shape;
}

// One way of writing an accent. Its points are offsets from the named anchor on the base's box,
// not positions of their own.
struct Accent {
  std::string anchor;
  Shape shape;
};

// Finds the named point of a box, with minY as the top. For an unknown name it returns false and
// leaves *p as it was.
bool AnchorOf(const std::string& name, const Bounds& b, Point* p) {
  double cx = (b.minX + b.maxX) / 2, cy = (b.minY + b.maxY) / 2;
  if (name == "top")
    *p = {cx, b.minY};
  else if (name == "topleft")
    *p = {b.minX, b.minY};
  else if (name == "topright")
    *p = {b.maxX, b.minY};
  else if (name == "bottom")
    *p = {cx, b.maxY};
  else if (name == "bottomright")
    *p = {b.maxX, b.maxY};
  else if (name == "middle")
    *p = {cx, cy};
  else if (name == "midleft")
    *p = {b.minX, cy};
  else
    return false;
  return true;
}

// Reads shape files into libraries that the caller owns and must keep alive. Accents stay known
// from one Read to the next, so a later file can use those of an earlier one.
class ShapeFileReader {
 public:
  // With hands, a line "hand <name> ..." sends the shapes after it to that
  // hand's library.
  explicit ShapeFileReader(ShapeLibrary* lib, std::map<std::string, ShapeLibrary>* hands = nullptr)
      : lib_(lib), hands_(hands) {}

  void Read(const std::string& path, const std::string& name) {
    const std::string text = ReadToolText(path);
    std::istringstream in(text);
    Where w{name, 0};
    std::string line;
    while (std::getline(in, line)) {
      ++w.line;
      // "#" and "@" in the first column are taken before any code is parsed, so the shapes of
      // those two characters need the form U+0023 or U+0040.
      if (line.empty() || line[0] == '#') continue;
      if (Words(line).empty()) continue;
      if (hands_ && Words(line)[0] == "hand") {
        if (Words(line).size() < 2) Fail(w, "hand needs a name");
        // Makes the hand on first mention and goes on filling it when the name comes again. The
        // pointer stays valid as hands are added, because a std::map does not move its elements.
        // It also carries over into the next file until another hand line.
        lib_ = &(*hands_)[Words(line)[1]];
      } else if (line[0] == '@')
        ReadAccent(w, line);
      else
        ReadGlyphLine(w, line);
    }
  }

 private:
  void ReadAccent(const Where& w, const std::string& line) {
    auto words = Words(line);
    if (words.size() < 3) Fail(w, "accent needs a name, an anchor and strokes");
    Point probe;
    // Only the name is being checked; the box of an empty shape is inside out and the probe's
    // value is not used.
    if (!AnchorOf(words[1], BoundsOf(Shape{}), &probe)) Fail(w, "unknown anchor '" + words[1] + "'");
    // The search starts after the accent's name, which may itself contain the anchor's word, as in
    // "@topbar top ...".
    size_t at = line.find(words[1], words[0].size()) + words[1].size();
    // A repeated name adds another way of writing the accent rather than replacing the first.
    accents_[words[0].substr(1)].push_back({words[1], ParseShape(w, line.substr(at))});
  }

  void ReadGlyphLine(const Where& w, const std::string& line) {
    auto words = Words(line);
    uint16_t code = CodeAt(w, words[0]);
    size_t rest = line.find(words[0]) + words[0].size();
    // "code = base" or "code = base + accent" builds on shapes already read; anything else after
    // the code is strokes.
    if (words.size() >= 3 && words[1] == "=") {
      Compose(w, code, std::vector<std::string>(words.begin() + 2, words.end()));
      return;
    }
    (*lib_)[code].push_back(ParseShape(w, line.substr(rest)));
  }

  // "base" or "base + accent".
  void Compose(const Where& w, uint16_t code, const std::vector<std::string>& parts) {
    uint16_t base = CodeAt(w, parts[0]);
    auto it = lib_->find(base);
    // Bases are looked up in the current library only, so the base's line must come before this
    // one, and for a hand it must be in that same hand.
    if (it == lib_->end()) Fail(w, "base '" + parts[0] + "' has no shapes yet");
    // This must be a copy: when a code is composed from itself, out below is the same vector, and
    // growing it would invalidate what the loops read.
    std::vector<Shape> bases = it->second;
    std::vector<Shape>& out = (*lib_)[code];
    if (parts.size() == 1) {
      out.insert(out.end(), bases.begin(), bases.end());
      return;
    }
    if (parts.size() != 3 || parts[1] != "+") Fail(w, "expected 'code = base + accent'");
    auto acc = accents_.find(parts[2]);
    if (acc == accents_.end()) Fail(w, "unknown accent '" + parts[2] + "'");
    // Each base is paired with each form of the accent: two bases and three forms add six shapes.
    for (const Shape& b : bases) {
      // The box is taken per base, so the accent moves with a taller or wider variant. It covers
      // the base alone, not the accent.
      const Bounds box = BoundsOf(b);
      for (const Accent& a : acc->second) {
        Point anchor;
        AnchorOf(a.anchor, box, &anchor);
        Shape s = b;
        for (Stroke st : a.shape) {
          for (Point& p : st) p = {p.x + anchor.x, p.y + anchor.y};
          // Accent strokes follow the base's own, so they count as written last.
          s.push_back(st);
        }
        out.push_back(s);
      }
    }
  }

  ShapeLibrary* lib_;
  std::map<std::string, ShapeLibrary>* hands_;
  std::map<std::string, std::vector<Accent>> accents_;
};

std::vector<uint16_t> ParseCodeList(const Where& w, const std::string& text) {
  std::vector<uint16_t> out;
  for (const std::string& t : Split(text, ',')) out.push_back(CodeAt(w, t));
  return out;
}

std::vector<int> ParseStrokeList(const Where& w, const std::string& text) {
  std::vector<int> out;
  // An empty list stands for every stroke count; RuleMatches relies on this.
  if (text == "*") return out;
  for (const std::string& t : Split(text, ',')) {
    int n = ParseInt(w, t);
    if (n < 1 || n > 6) Fail(w, "stroke count out of 1..6");
    out.push_back(n);
  }
  return out;
}

void ReadTables(const std::string& dir, SourceData* data) {
  const std::string text = ReadToolText(dir + "/tables.txt");
  std::istringstream in(text);
  Where w{"tables.txt", 0};
  std::string line;
  std::map<std::string, std::vector<std::string>> libraryFiles;
  std::vector<std::string> handFiles;
  while (std::getline(in, line)) {
    ++w.line;
    auto words = Words(line);
    // Here a comment may be indented, unlike in shape files, where "#" must stand in the first
    // column.
    if (words.empty() || words[0][0] == '#') continue;
    if (words[0] == "library") {
      if (words.size() < 3) Fail(w, "library needs a name and files");
      // Naming a library again replaces its list of files instead of adding to it.
      libraryFiles[words[1]].assign(words.begin() + 2, words.end());
    } else if (words[0] == "table") {
      if (words.size() != 10) Fail(w, "table needs a name, a form, a library and six counts");
      TableSpec t;
      t.name = words[1];
      if (words[2] != "narrow" && words[2] != "wide") Fail(w, "form must be narrow or wide");
      t.wide = words[2] == "wide";
      t.library = words[3];
      // A library line must come before the tables that use it.
      if (!libraryFiles.count(t.library)) Fail(w, "unknown library '" + t.library + "'");
      for (int i = 0; i < 6; ++i) t.counts[i] = ParseInt(w, words[4 + i]);
      data->tables.push_back(t);
    } else if (words[0] == "hands") {
      if (words.size() != 2) Fail(w, "hands needs one file");
      handFiles.push_back(words[1]);
    } else if (words[0] == "holdout") {
      // The names cannot be checked yet, because the hands are read only after this loop; the
      // check is at the end.
      data->heldOut.insert(words.begin() + 1, words.end());
    } else if (words[0] == "corpus") {
      if (data->tables.empty()) Fail(w, "corpus before any table");
      if (words.size() != 1) Fail(w, "corpus takes no arguments");
      // Like derive, codes and quota, this applies to the table line most recently read.
      data->tables.back().corpus = true;
    } else if (words[0] == "derive") {
      if (data->tables.empty()) Fail(w, "derive before any table");
      if (words.size() != 1) Fail(w, "derive takes no arguments");
      data->tables.back().derive = true;
    } else if (words[0] == "codes" || words[0] == "quota") {
      if (data->tables.empty()) Fail(w, words[0] + " before any table");
      TableSpec& t = data->tables.back();
      if (words[0] == "quota") {
        if (words.size() != 3) Fail(w, "quota needs a code and a number");
        // A later quota line for the same code overrides an earlier one.
        t.quota[CodeAt(w, words[1])] = ParseInt(w, words[2]);
        continue;
      }
      for (size_t i = 1; i < words.size(); ++i) {
        auto range = Split(words[i], '-');
        // "-" alone splits into two empty parts and would look like a range, so it is taken as the
        // hyphen's own code. "a-z" gives two parts and is a range, both ends included.
        if (words[i] == "-" || range.size() != 2) {
          t.codes.push_back(CodeAt(w, words[i]));
          continue;
        }
        uint16_t a = CodeAt(w, range[0]), b = CodeAt(w, range[1]);
        if (a > b) Fail(w, "empty range " + words[i]);
        // The counter is wider than the codes: a 16-bit one would wrap from 0xFFFF to 0 and never
        // pass b.
        for (unsigned c = a; c <= b; ++c) t.codes.push_back(static_cast<uint16_t>(c));
      }
    } else {
      Fail(w, "unknown directive '" + words[0] + "'");
    }
  }
  for (const auto& [name, files] : libraryFiles) {
    // A new reader for each library keeps accents from leaking between libraries. Its files are
    // read in the order listed, so later ones may compose from earlier ones.
    ShapeFileReader reader(&data->libraries[name]);
    for (const std::string& f : files) reader.Read(dir + "/" + f, f);
  }
  // Catches shapes that stand before any hand line, which would otherwise belong to nobody.
  ShapeLibrary none;
  ShapeFileReader handReader(&none, &data->hands);
  for (const std::string& f : handFiles) handReader.Read(dir + "/" + f, f);
  if (!none.empty()) throw std::runtime_error("shapes before the first hand in the hands files");
  for (const std::string& h : data->heldOut) {
    // A misspelt name would otherwise match no hand in TrainingLibrary, and the hand meant to be
    // held out would be trained on.
    if (!data->hands.count(h)) throw std::runtime_error("tables.txt: held-out hand '" + h + "' is not in the corpus");
  }
}

void ReadFlags(const std::string& dir, FlagRules* rules) {
  const std::string text = ReadToolText(dir + "/flags.txt");
  std::istringstream in(text);
  Where w{"flags.txt", 0};
  std::string line;
  while (std::getline(in, line)) {
    ++w.line;
    auto words = Words(line);
    if (words.empty() || words[0][0] == '#') continue;
    if (words[0] == "threshold" && words.size() == 2) {
      rules->threshold = ParseInt(w, words[1]);
    } else if ((words[0] == "shared" || words[0] == "penalty") && words.size() == 3) {
      // The stroke counts come before the codes here; a sel line has them the other way round.
      MarkRule r{ParseCodeList(w, words[2]), ParseStrokeList(w, words[1])};
      (words[0] == "shared" ? rules->shared : rules->penalty).push_back(r);
    } else if (words[0] == "sel" && words.size() >= 4) {
      auto codes = ParseCodeList(w, words[1]);
      auto nStrokes = ParseStrokeList(w, words[2]);
      // Each "bit:look-alikes" word becomes a rule of its own with the line's codes and stroke
      // counts.
      for (size_t i = 3; i < words.size(); ++i) {
        // Only the first colon separates, so ":" can itself be a look-alike. A comma cannot be
        // written plainly in a code list, since Split cuts there; it needs U+002C.
        auto colon = words[i].find(':');
        if (colon == std::string::npos) Fail(w, "expected bit:look-alikes");
        SelectorRule r;
        r.codes = codes;
        r.strokes = nStrokes;
        r.bit = ParseInt(w, words[i].substr(0, colon));
        if (r.bit < 0 || r.bit > 6) Fail(w, "selector bits are 0..6");
        std::string alike = words[i].substr(colon + 1);
        // For "*" the list stays empty.
        if (alike != "*") r.lookalikes = ParseCodeList(w, alike);
        rules->selectors.push_back(r);
      }
    } else {
      Fail(w, "unknown or incomplete directive '" + words[0] + "'");
    }
  }
}

}  // namespace

// Lets other code parse the same shape syntax, with its own file and line in the error messages.
Shape ParseShapeText(const std::string& file, int line, const std::string& text) {
  return ParseShape(Where{file, line}, text);
}

uint16_t ParseCode(const std::string& token) {
  uint16_t code = 0;
  // The length test leaves a lone "U" or "0" to be read as a character. Once a prefix is found,
  // bad digits are an error and the token is not tried as a character.
  if (token.size() > 2 && (token.rfind("U+", 0) == 0 || token.rfind("0x", 0) == 0)) {
    if (ParseHex(token.substr(2), &code)) return code;
  } else if (DecodeSingleUtf8(token, &code)) {
    return code;
  }
  throw std::runtime_error("bad code '" + token + "'");
}

// The two empty lists mean opposite things: no codes matches nothing, no stroke counts matches any
// number of strokes.
bool RuleMatches(const std::vector<uint16_t>& codes, const std::vector<int>& nStrokes, uint16_t code, int n) {
  bool codeOk = false;
  for (uint16_t c : codes) codeOk = codeOk || c == code;
  if (!codeOk) return false;
  if (nStrokes.empty()) return true;
  for (int s : nStrokes) {
    if (s == n) return true;
  }
  return false;
}

namespace {

// Twelve points along a stroke at equal steps of its length.
std::vector<Point> Resampled(const Stroke& s) {
  // Running length at each point; the last entry is the whole stroke.
  std::vector<double> at = {0};
  for (size_t i = 1; i < s.size(); ++i) at.push_back(at.back() + std::hypot(s[i].x - s[i - 1].x, s[i].y - s[i - 1].y));
  std::vector<Point> out;
  // Kept across the loop, since the wanted lengths only rise and earlier segments are never needed
  // again.
  size_t seg = 1;
  for (int k = 0; k < 12; ++k) {
    // Twelve points have eleven gaps, so k = 0 is the start and k = 11 the end. A stroke 110 long
    // is sampled every 10.
    const double want = at.back() * k / 11;
    while (seg + 1 < s.size() && at[seg] < want) ++seg;
    // A stroke of one point has no segment to interpolate; it yields that point twelve times.
    if (s.size() < 2) {
      out.push_back(s[0]);
      continue;
    }
    const double len = at[seg] - at[seg - 1];
    // Repeated points make a segment of length zero, which must not be divided by.
    const double t = len > 0 ? std::clamp((want - at[seg - 1]) / len, 0.0, 1.0) : 0;
    out.push_back({s[seg - 1].x + t * (s[seg].x - s[seg - 1].x), s[seg - 1].y + t * (s[seg].y - s[seg - 1].y)});
  }
  return out;
}

// Mean squared distance (longer side 100) below which two ways of writing
// are the same.
const double kSameWriting = 25;

// Whether two shapes are written the same once each fills its own box, as
// the engine sees them.
bool SameWriting(const Shape& a, const Shape& b) {
  // Strokes are compared in order and in their direction, so the same drawing made in another
  // order or backwards counts as different writing.
  if (a.size() != b.size()) return false;
  const Bounds ba = BoundsOf(a), bb = BoundsOf(b);
  // One scale for both axes keeps the proportions, so a tall bar does not match a wide one. The
  // tiny floor avoids dividing by zero for a single dot.
  const double sa = std::max({ba.maxX - ba.minX, ba.maxY - ba.minY, 1e-9});
  const double sb = std::max({bb.maxX - bb.minX, bb.maxY - bb.minY, 1e-9});
  double sum = 0;
  int n = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const std::vector<Point> pa = Resampled(a[i]), pb = Resampled(b[i]);
    for (int k = 0; k < 12; ++k) {
      // Measured from the box's centre: in a box from 0 to 50 that is the longer side, x = 50
      // becomes (50 - 25) * 100 / 50 = 50.
      const double dx = (pa[k].x - (ba.minX + ba.maxX) / 2) * 100 / sa - (pb[k].x - (bb.minX + bb.maxX) / 2) * 100 / sb;
      const double dy = (pa[k].y - (ba.minY + ba.maxY) / 2) * 100 / sa - (pb[k].y - (bb.minY + bb.maxY) / 2) * 100 / sb;
      sum += dx * dx + dy * dy;
      ++n;
    }
  }
  // A mean square under 25 is a typical distance under 5, a twentieth of the longer side.
  return sum / n < kSameWriting;
}

// Whether a library gives another letter than code (case aside) of the
// table a shape written the same.
bool WrittenForAnother(const ShapeLibrary& lib, const std::set<uint16_t>& codes, uint16_t code, const Shape& shape) {
  for (const auto& [other, others] : lib) {
    // Letters outside the table cannot be confused with code there, and the two cases of one
    // letter may share a shape.
    if (ToLower(other) == ToLower(code) || !codes.count(other)) continue;
    for (const Shape& o : others) {
      if (SameWriting(shape, o)) return true;
    }
  }
  return false;
}

}  // namespace

ShapeLibrary TrainingLibrary(const SourceData& data, const TableSpec& spec) {
  const ShapeLibrary& source = data.libraries.at(spec.library);
  // The library's own shapes all stay, even where two letters share one; only shapes from the
  // hands are filtered.
  ShapeLibrary lib = source;
  if (!spec.corpus) return lib;
  const std::set<uint16_t> codes(spec.codes.begin(), spec.codes.end());
  for (const auto& [name, hand] : data.hands) {
    if (data.heldOut.count(name)) continue;
    for (const auto& [code, shapes] : hand) {
      if (!codes.count(code)) continue;
      for (const Shape& shape : shapes) {
        // A shape that the hand or our own sources write alike for another
        // letter (a sans I, l and 1 are one bar) cannot teach them apart:
        // it would only make ties.
        if (!WrittenForAnother(hand, codes, code, shape) && !WrittenForAnother(source, codes, code, shape)) {
          // Shapes are tested against the hand and the source, not against lib as it grows, so
          // whether one is taken does not depend on which hands came before.
          lib[code].push_back(shape);
        }
      }
    }
  }
  return lib;
}

SourceData LoadSourceData(const std::string& dir) {
  SourceData data;
  ReadTables(dir, &data);
  ReadFlags(dir, &data.flags);
  return data;
}

Bounds BoundsOf(const Shape& shape) {
  // Starts inside out so that the first point sets all four sides. A shape without points returns
  // this inverted box, and coordinates are expected to stay within 1e9 either way.
  Bounds b{1e9, 1e9, -1e9, -1e9};
  for (const Stroke& s : shape) {
    for (const Point& p : s) {
      b.minX = std::min(b.minX, p.x);
      b.maxX = std::max(b.maxX, p.x);
      b.minY = std::min(b.minY, p.y);
      b.maxY = std::max(b.maxY, p.y);
    }
  }
  return b;
}

// Exact equality, point by point and without tolerance; SameWriting is the loose comparison that
// ignores size and place.
bool SameShape(const Shape& a, const Shape& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].size() != b[i].size()) return false;
    for (size_t k = 0; k < a[i].size(); ++k) {
      if (a[i][k].x != b[i][k].x || a[i][k].y != b[i][k].y) return false;
    }
  }
  return true;
}

}  // namespace strokes
