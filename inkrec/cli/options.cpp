#include "cli/options.h"
#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <filesystem>
#include "halcyon/printable.h"

const char kUsage[] =
    "usage: inkrec-cli [--lang ID[:FLAGS]]... [--sentence] [--cands N] [--area L,T,R,B] [--dict FILE.qdf]\n"
    "                  FILE.ink\n"
    "  --lang ID[:FLAGS]  a language or class id with its option flags (decimal or 0x hex);\n"
    "                     repeatable; default 0:0xC (Latin letters, both cases); known ids:\n"
    "                     0-119, 122-125, 127, 129-134, 136-138, 150-153\n"
    "  --sentence         recognise a string instead of one character\n"
    "  --cands N          candidates wanted, 1 to 30 (default 5)\n"
    "  --area L,T,R,B     the writing area (default 0,0,100,100)\n"
    "  --dict FILE.qdf    a QDF word dictionary that checks the words read\n"
    "Prints the result as JSON. Exits 0 when something is recognised, 1 when\n"
    "nothing is (or memory runs out), 2 on a usage error, 3 when a file cannot\n"
    "be read or is not of its kind, or standard output cannot be written.\n";

namespace {

bool parse_int(const std::string& s, i64 lo, i64 hi, i64& out) {
  const bool hex = s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
  const char* begin = s.data() + (hex ? 2 : 0);
  const char* end = s.data() + s.size();
  i64 v = 0;
  const auto [stop, ec] = std::from_chars(begin, end, v, hex ? 16 : 10);
  if (s.empty() || ec != std::errc() || stop != end || v < lo || v > hi) return false;
  out = v;
  return true;
}

// The ids that choose an engine or set a bit of either engine's mode words:
// Latin, the European languages and the ids up to 100 that the engine reads
// as Latin, Korean and the class and script ids. The engine reads the rest as
// Latin too, but no caller means them: a typo is refused.
bool known_language(i64 id) {
  constexpr i64 kRanges[][2] = {{0, 119}, {122, 125}, {127, 127}, {129, 134}, {136, 138}, {150, 153}};
  for (const auto& r : kRanges) {
    if (id >= r[0] && id <= r[1]) return true;
  }
  return false;
}

bool parse_mode(const std::string& s, QHWRMode& mode) {
  const size_t colon = s.find(':');
  i64 lang = 0;
  i64 flags = 0;
  if (!parse_int(s.substr(0, colon), 0, INT32_MAX, lang) || !known_language(lang)) return false;
  if (colon != std::string::npos && !parse_int(s.substr(colon + 1), 0, UINT32_MAX, flags)) return false;
  mode = QHWRMode{static_cast<i32>(lang), static_cast<i32>(static_cast<u32>(flags))};
  return true;
}

bool parse_area(const std::string& s, i32 (&area)[4]) {
  size_t from = 0;
  for (int k = 0; k < 4; ++k) {
    const size_t comma = k < 3 ? s.find(',', from) : s.size();
    if (comma == std::string::npos) return false;
    i64 v = 0;
    if (!parse_int(s.substr(from, comma - from), INT16_MIN, INT16_MAX, v)) return false;
    area[k] = static_cast<i32>(v);
    from = comma + 1;
  }
  return area[0] < area[2] && area[1] < area[3];
}

// The most points one character can have in the stroke-model engine, for
// the list's most generous class: the compact ink of a character holds 500
// points and a Hangul syllable may fill it, a lone jamo reads 499 and every
// other class 498.
i64 most_character_points(const std::vector<QHWRMode>& modes) {
  constexpr u32 kSyllables = 0x100 | 0x200, kJamo = 0x400 | 0x1000;
  i64 most = 498;
  for (const QHWRMode& m : modes) {
    if (m.lang != 101) continue;
    if ((static_cast<u32>(m.type) & kSyllables) != 0) most = std::max<i64>(most, 500);
    if ((static_cast<u32>(m.type) & kJamo) != 0) most = std::max<i64>(most, 499);
  }
  return most;
}

std::array<i32, 4> area_of(const CliOptions& o) {
  if (!o.hasArea) return {0, 0, 100, 100};
  return {o.area[0], o.area[1], o.area[2], o.area[3]};
}

bool same_modes(const std::vector<QHWRMode>& a, const std::vector<QHWRMode>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const QHWRMode& x, const QHWRMode& y) { return x.lang == y.lang && x.type == y.type; });
}

}  // namespace

std::string TooManyPointsHint(const CliOptions& o, const std::vector<Stroke>& strokes) {
  const i64 most = most_character_points(o.modes);
  const std::string thin =
      ": drop each point that lies closer than about a hundredth of the writing area's height to the last one "
      "kept";
  if (o.type == 0) {
    size_t points = 0;
    for (const Stroke& s : strokes) points += s.size();
    if (static_cast<i64>(points) <= most) return "";
    return "the ink holds " + std::to_string(points) + " points, more than the " + std::to_string(most) +
           " one character can have" + thin;
  }
  for (size_t k = 0; k < strokes.size(); ++k) {
    if (static_cast<i64>(strokes[k].size()) <= most) continue;
    return "stroke " + std::to_string(k + 1) + " holds " + std::to_string(strokes[k].size()) +
           " points, more than the " + std::to_string(most) + " one character of a line can have" + thin;
  }
  return "";
}

std::string SentenceHint(const CliOptions& o, const std::vector<Stroke>& strokes) {
  if (o.type != 0 || strokes.size() < 2) return "";
  std::vector<std::pair<i32, i32>> spans;  // each stroke's left and right
  i32 top = INT_MAX, bottom = INT_MIN;
  for (const Stroke& s : strokes) {
    if (s.empty()) continue;
    std::pair<i32, i32> span{s[0].x, s[0].x};
    for (const InkPoint& p : s) {
      span = {std::min<i32>(span.first, p.x), std::max<i32>(span.second, p.x)};
      top = std::min<i32>(top, p.y);
      bottom = std::max<i32>(bottom, p.y);
    }
    spans.push_back(span);
  }
  if (spans.empty()) return "";
  std::sort(spans.begin(), spans.end());
  int groups = 1;
  i32 right = spans[0].second;
  for (const auto& [l, r] : spans) {
    if (l > right) ++groups;
    right = std::max(right, r);
  }
  const i64 width = right - spans[0].first, height = bottom - top;
  if (groups < 2 || 2 * width < 3 * height) return "";
  return "the ink lies as a row of " + std::to_string(groups) +
         " separate groups of strokes: a line of several characters is read with --sentence";
}

std::string OptionsLineHint(const CliOptions& o, const std::string& line) {
  std::vector<std::string> args;
  for (size_t at = line.find_first_not_of(" \t\v\f"); at != std::string::npos;) {
    const size_t end = line.find_first_of(" \t\v\f", at);
    args.push_back(line.substr(at, end - at));
    at = line.find_first_not_of(" \t\v\f", end);
  }
  if (args.empty()) return "";
  std::string shown;
  for (const std::string& a : args) shown += (shown.empty() ? "" : " ") + a;
  args.push_back("ink");  // the line names no ink of its own
  const CliParse asked = ParseOptions(args);
  if (!asked.error.empty() || asked.help) return "";
  const CliOptions& a = asked.options;
  const auto dictName = [](const CliOptions& x) { return std::filesystem::path(x.dictPath).filename(); };
  if (same_modes(a.modes, o.modes) && a.type == o.type && area_of(a) == area_of(o) && dictName(a) == dictName(o)) {
    return "";
  }
  return "the ink's own \"# inkrec-cli:\" line asks for other options: " + PrintableText(shown, 240);
}

std::string MissingClassFlags(const std::vector<QHWRMode>& modes) {
  // The ids that choose their letters by flags, and those flags.
  constexpr struct {
    i32 lo, hi;
    u32 classes;
    const char* example;
    const char* meaning;
  } kNeedFlags[] = {
      {0, 100, 0xC, "0xC", "0x4 upper case, 0x8 lower case"},
      {150, 150, 0xC, "0xC", "0x4 upper case, 0x8 lower case"},
      {101, 101, 0x1700, "0x100",
       "0x100 the KS X 1001 syllables, 0x200 every syllable, 0x400 lone consonants, 0x1000 lone vowels"},
  };
  for (const QHWRMode& m : modes) {
    for (const auto& n : kNeedFlags) {
      if (m.lang < n.lo || m.lang > n.hi || (static_cast<u32>(m.type) & n.classes) != 0) continue;
      const std::string id = std::to_string(m.lang);
      return "--lang " + id + " reads nothing without a class flag: try --lang " + id + ":" + n.example + " (" +
             n.meaning +
             "; the language table of share/doc/halcyon/interfaces.md, docs/ in the source tree, gives every id's "
             "flags)";
    }
  }
  return "";
}

CliParse ParseOptions(const std::vector<std::string>& args) {
  CliParse r;
  CliOptions& o = r.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool takesValue = a == "--lang" || a == "--cands" || a == "--area" || a == "--dict";
    if (takesValue && i + 1 >= args.size()) {
      r.error = a + " needs a value";
      return r;
    }
    if (a == "--help" || a == "-h") {
      r.help = true;
    } else if (a == "--sentence") {
      o.type = 1;
    } else if (a == "--lang") {
      QHWRMode m{};
      if (!parse_mode(args[++i], m)) {
        r.error = "--lang wants ID[:FLAGS], a known language or class id and its flags, not \"" + args[i] + "\"";
        return r;
      }
      o.modes.push_back(m);
    } else if (a == "--cands") {
      i64 n = 0;
      if (!parse_int(args[++i], 1, MAX_RESULT_CANDS, n)) {
        r.error = "--cands wants an integer from 1 to 30, not \"" + args[i] + "\"";
        return r;
      }
      o.cands = static_cast<i32>(n);
    } else if (a == "--area") {
      o.hasArea = true;
      if (!parse_area(args[++i], o.area)) {
        r.error = "--area wants L,T,R,B with L < R and T < B in 16-bit range, not \"" + args[i] + "\"";
        return r;
      }
    } else if (a == "--dict") {
      o.dictPath = args[++i];
    } else if (a.size() > 1 && a[0] == '-') {
      r.error = "unknown option " + a;
      return r;
    } else if (!o.inkPath.empty()) {
      r.error = "one ink file only";
      return r;
    } else {
      o.inkPath = a;
    }
  }
  if (o.modes.empty()) o.modes.push_back(QHWRMode{0, 0xC});
  if (!r.help && o.inkPath.empty()) r.error = "no ink file given";
  return r;
}
