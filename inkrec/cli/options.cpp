#include "cli/options.h"
#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <filesystem>
#include "command_line.h"
#include "halcyon/printable.h"

const char kUsage[] =
    "usage: inkrec-cli [--lang ID[:FLAGS]]... [--sentence] [--cands N] [--area L,T,R,B] [--dict FILE.qdf]\n"
    "                  [--] FILE.ink\n"
    "  FILE.ink           the ink, one stroke a line of x,y points; /dev/stdin for ink\n"
    "                     piped in\n"
    "  --lang ID[:FLAGS]  a language or class id with its option flags (decimal or 0x hex);\n"
    "                     repeatable; default 0:0xC (Latin letters, both cases); known ids:\n"
    "                     0-119, 122-125, 127, 129-134, 136-138, 150-153\n"
    "  --sentence         recognise a string instead of one character\n"
    "  --cands N          candidates wanted, 1 to 30 (default 5); one character of the\n"
    "                     accented, Cyrillic or Vietnamese letters or of 136, a line of\n"
    "                     symbols alone and the template engine may answer another first\n"
    "                     candidate with fewer than 20 (30 for the template engine)\n"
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

// The most points one character can have in the stroke-model engine, by
// class: the compact ink of a character holds 500 points and a Hangul
// syllable may fill it, a lone jamo reads 499 and every other class 498.
struct ClassPoints {
  i64 points;
  const char* what;
};
constexpr ClassPoints kSyllable{500, "a Hangul syllable"}, kJamo{499, "a lone jamo"},
    kOther{498, "a character other than Hangul"};

// The classes of the list, by their limits.
std::vector<ClassPoints> list_classes(const std::vector<QHWRMode>& modes) {
  constexpr u32 kSyllables = 0x100 | 0x200, kJamoFlags = 0x400 | 0x1000;
  std::vector<ClassPoints> classes;
  for (const QHWRMode& m : modes) {
    const u32 flags = static_cast<u32>(m.type);
    if (m.lang != 101) classes.push_back(kOther);
    if (m.lang == 101 && (flags & kSyllables) != 0) classes.push_back(kSyllable);
    if (m.lang == 101 && (flags & kJamoFlags) != 0) classes.push_back(kJamo);
  }
  if (classes.empty()) classes.push_back(kOther);
  std::sort(classes.begin(), classes.end(),
            [](const ClassPoints& a, const ClassPoints& b) { return a.points < b.points; });
  return classes;
}

// The limits of the stroke-model engine's ink (limits.md).
constexpr i64 kCharacterStrokes = 21, kLineStrokes = 98, kLinePoints = 2500;
// A line road cuts its segments to 499 points, so a syllable of a line has
// one point less than one read alone.
constexpr i64 kLineCharacterPoints = 499;

size_t points_of(const std::vector<Stroke>& strokes) {
  size_t points = 0;
  for (const Stroke& s : strokes) points += s.size();
  return points;
}

// Separate groups of strokes along x, and the ink's width and height.
// Each stroke's group, numbered left to right: strokes whose spans overlap,
// directly or through others, form one group.
std::vector<i32> groups_of(const std::vector<Stroke>& strokes) {
  std::vector<size_t> order;
  std::vector<std::pair<i32, i32>> spans(strokes.size(), {INT_MAX, INT_MIN});
  for (size_t k = 0; k < strokes.size(); ++k) {
    for (const InkPoint& p : strokes[k])
      spans[k] = {std::min<i32>(spans[k].first, p.x), std::max<i32>(spans[k].second, p.x)};
    if (!strokes[k].empty()) order.push_back(k);
  }
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return spans[a] < spans[b]; });
  std::vector<i32> group(strokes.size(), 0);
  i32 g = -1;
  i32 right = INT_MIN;
  for (size_t k : order) {
    if (g < 0 || spans[k].first > right) ++g;
    right = std::max(right, spans[k].second);
    group[k] = g;
  }
  return group;
}

struct Row {
  int groups = 0;
  i64 width = 0, height = 0;
};

Row row_of(const std::vector<Stroke>& strokes) {
  i32 left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
  for (const Stroke& s : strokes) {
    for (const InkPoint& p : s) {
      left = std::min<i32>(left, p.x);
      right = std::max<i32>(right, p.x);
      top = std::min<i32>(top, p.y);
      bottom = std::max<i32>(bottom, p.y);
    }
  }
  Row row;
  if (left > right) return row;
  const std::vector<i32> group = groups_of(strokes);
  row.groups = *std::max_element(group.begin(), group.end()) + 1;
  row.width = right - left;
  row.height = bottom - top;
  return row;
}

// The set of {id, flags} pairs of a list: its order and repeats change
// nothing the engine reads.
std::vector<std::pair<i32, i32>> mode_set(const std::vector<QHWRMode>& modes) {
  std::vector<std::pair<i32, i32>> set;
  for (const QHWRMode& m : modes) set.emplace_back(m.lang, m.type);
  std::sort(set.begin(), set.end());
  set.erase(std::unique(set.begin(), set.end()), set.end());
  return set;
}

// Ids 30 and 31 of the stroke-model engine read one character at a time:
// the first of them in a list read as a line, or nullptr.
const QHWRMode* line_one_character_mode(const CliOptions& o, bool templateEngine) {
  if (templateEngine || o.type != 1) return nullptr;
  const auto m =
      std::find_if(o.modes.begin(), o.modes.end(), [](const QHWRMode& x) { return x.lang == 30 || x.lang == 31; });
  return m == o.modes.end() ? nullptr : &*m;
}

std::array<i32, 4> area_of(const CliOptions& o) {
  if (!o.hasArea) return {0, 0, 100, 100};
  return {o.area[0], o.area[1], o.area[2], o.area[3]};
}

}  // namespace

std::string TooMuchInkHint(const CliOptions& o, const std::vector<Stroke>& strokes, bool readNothing) {
  const std::string thin =
      ": drop each point that lies closer than 2 units or a hundredth of the writing area's height, whichever is "
      "larger, to the last one kept";
  const i64 points = static_cast<i64>(points_of(strokes)), strokeCount = static_cast<i64>(strokes.size());
  const std::vector<ClassPoints> classes = list_classes(o.modes);
  const ClassPoints least = classes.front(), most = classes.back();
  const std::string ink = "the ink holds ";
  // One character's limits are below those of an ink.
  if (o.type == 0) {
    if (strokeCount > kCharacterStrokes) {
      return ink + std::to_string(strokeCount) + " strokes, more than the " + std::to_string(kCharacterStrokes) +
             " one character can have";
    }
    if (points > most.points) {
      return ink + std::to_string(points) + " points, more than the " + std::to_string(most.points) +
             " one character can have" + thin;
    }
    if (points > least.points && readNothing) {
      return ink + std::to_string(points) + " points, more than the " + std::to_string(least.points) + " " +
             least.what + " can have (" + most.what + " may have " + std::to_string(most.points) + ")" + thin;
    }
    return "";
  }
  if (strokeCount > kLineStrokes) {
    return ink + std::to_string(strokeCount) + " strokes, more than the " + std::to_string(kLineStrokes) +
           " the engine reads in one ink: read the line in parts";
  }
  if (points > kLinePoints) {
    return ink + std::to_string(points) + " points, more than the " + std::to_string(kLinePoints) +
           " the engine reads in one ink" + thin;
  }
  const i64 lineMost = std::min(most.points, kLineCharacterPoints);
  for (size_t k = 0; k < strokes.size(); ++k) {
    if (static_cast<i64>(strokes[k].size()) <= lineMost) continue;
    return "stroke " + std::to_string(k + 1) + " holds " + std::to_string(strokes[k].size()) +
           " points, more than the " + std::to_string(lineMost) + " one character of a line can have" + thin;
  }
  return "";
}

std::string CutLineHint(const CliOptions& o, const std::vector<Stroke>& strokes,
                        const std::vector<std::u16string>& found, const LineReader& read) {
  if (o.type != 1 || found.empty() || found[0].size() < static_cast<size_t>(MAX_RESULT_CHARS)) return "";
  // A full answer may hold the whole line: a line was cut only where its
  // ink lies as more groups than the answer has characters (a syllable lies
  // as two or three), and its two halves, read apart, hold more characters
  // than the answer, spaces aside.
  const std::vector<i32> group = groups_of(strokes);
  const i32 groups = group.empty() ? 0 : *std::max_element(group.begin(), group.end()) + 1;
  if (groups <= MAX_RESULT_CHARS) return "";
  const auto characters = [](const std::u16string& s) {
    std::u16string c;
    for (const char16_t u : s) {
      if (u != u' ') c += u;
    }
    return c;
  };
  const std::u16string whole = characters(found[0]);
  // The halves part between groups near the middle. A part through a
  // character reads its pieces otherwise than the answer does, so the first
  // half must read as the answer begins.
  // A half whose answer is full is cut in turn: the count is then the
  // least the line holds.
  const auto full = [](const std::u16string& s) { return s.size() >= static_cast<size_t>(MAX_RESULT_CHARS); };
  for (const i32 shift : {0, 1, -1, 2}) {
    const i32 cut = groups / 2 + shift;
    std::vector<Stroke> before, after;
    for (size_t k = 0; k < strokes.size(); ++k) (group[k] < cut ? before : after).push_back(strokes[k]);
    const std::u16string firstAnswer = read(before);
    const std::u16string first = characters(firstAnswer);
    if (first.empty() || whole.compare(0, first.size(), first) != 0) continue;
    const std::u16string secondAnswer = read(after);
    const size_t line = first.size() + characters(secondAnswer).size();
    if (line <= whole.size()) return "";
    const std::string least = full(firstAnswer) || full(secondAnswer) ? "at least " : "";
    // Characters are counted alike in the answer and the halves; the
    // answer's spaces, which fill it too, are named apart.
    const size_t spaces = found[0].size() - whole.size();
    const std::string spaced = spaces == 0   ? ""
                               : spaces == 1 ? " and a space"
                                             : " and " + std::to_string(spaces) + " spaces";
    return "the answer holds " + std::to_string(whole.size()) + " characters" + spaced +
           ", the most one answer can: the rest of a longer line (its two halves read apart hold " + least +
           std::to_string(line) + " characters) is cut off; read it in parts of at most " +
           std::to_string(MAX_RESULT_CHARS);
  }
  return "";
}

std::string SentenceHint(const CliOptions& o, const std::vector<Stroke>& strokes) {
  if (o.type != 0 || strokes.size() < 2) return "";
  const Row row = row_of(strokes);
  if (row.groups < 2 || 2 * row.width < 3 * row.height) return "";
  return "the ink lies as a row of " + std::to_string(row.groups) +
         " separate groups of strokes: a line of several characters is read with --sentence";
}

std::string InkBufferOverflow(const std::vector<Stroke>& strokes) {
  const size_t points = points_of(strokes);
  const std::string ends = strokes.size() == 1 ? " stroke end take " : " stroke ends take ";
  return "more ink than the engine holds: " + std::to_string(points) + " points and " + std::to_string(strokes.size()) +
         ends + std::to_string(points + strokes.size()) + " slots, and the ink buffer has " +
         std::to_string(INK_BUFF_POINTS - 1) + " (the last ends the ink)";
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
  if (mode_set(a.modes) == mode_set(o.modes) && a.type == o.type && area_of(a) == area_of(o) &&
      dictName(a) == dictName(o)) {
    return "";
  }
  return "the ink's own \"# inkrec-cli:\" line asks for other options: " + PrintableText(shown, 240);
}

std::string OneCharacterIdHint(const CliOptions& o, bool templateEngine) {
  const QHWRMode* m = line_one_character_mode(o, templateEngine);
  if (m == nullptr) return "";
  const std::string id = std::to_string(m->lang);
  return "--lang " + id + " reads no line, whatever its flags: " +
         (m->lang == 30 ? std::string("Vietnamese (30) reads one character at a time, without --sentence")
                        : std::string("it holds Vietnamese (30), which reads one character at a time; for a line, "
                                      "list the languages' own ids (1 to 29)"));
}

std::string MissingClassFlags(const CliOptions& o, bool templateEngine) {
  // A flag does not help a line that one of these ids keeps from reading.
  if (line_one_character_mode(o, templateEngine) != nullptr) return "";
  // The ids that choose their letters by flags, and those flags; the
  // template engine reads only Latin so, and passes over the others.
  constexpr struct {
    i32 lo, hi;
    bool templateReads;
    u32 classes;
    const char* example;
    const char* meaning;
  } kNeedFlags[] = {
      {0, 0, true, 0xC, "0xC", "0x4 upper case, 0x8 lower case"},
      {1, 100, false, 0xC, "0xC", "0x4 upper case, 0x8 lower case"},
      {150, 150, true, 0xC, "0xC", "0x4 upper case, 0x8 lower case"},
      {101, 101, false, 0x1700, "0x100",
       "0x100 the KS X 1001 syllables, 0x200 every syllable, 0x400 lone consonants, 0x1000 lone vowels"},
  };
  for (const QHWRMode& m : o.modes) {
    for (const auto& n : kNeedFlags) {
      if (m.lang < n.lo || m.lang > n.hi || (static_cast<u32>(m.type) & n.classes) != 0) continue;
      if (templateEngine && !n.templateReads) continue;
      const std::string id = std::to_string(m.lang);
      return "--lang " + id + " reads nothing without a class flag: try --lang " + id + ":" + n.example + " (" +
             n.meaning +
             "; the language table of share/doc/halcyon/interfaces.md, docs/ in the source tree, gives every id's "
             "flags)";
    }
  }
  return "";
}

std::string NoCharacterListHint(const CliOptions& o, bool templateEngine) {
  const auto any = [&o](auto pred) { return std::any_of(o.modes.begin(), o.modes.end(), pred); };
  if (templateEngine) {
    // The ids whose characters the built-in model holds.
    constexpr i32 kTemplateReads[] = {0, 103, 104, 105, 107, 108, 109, 112, 113, 114, 127, 130, 132, 150};
    if (any([&](const QHWRMode& m) {
          return std::count(std::begin(kTemplateReads), std::end(kTemplateReads), m.lang);
        }))
      return "";
    return "--lang " + std::to_string(o.modes.front().lang) +
           " chooses the template engine, and the list names none of the classes its built-in model holds: list "
           "one beside it, say --lang 104 (hanzi), 112 (hiragana) or 113 (katakana)";
  }
  // Ids that only add to, or tune, the reading of the classes listed with them.
  const auto noCharacters = [](const QHWRMode& m) {
    return (m.lang >= 115 && m.lang <= 119) || m.lang == 122 || m.lang == 129 || m.lang == 131 || m.lang == 133 ||
           m.lang == 134 || m.lang == 137 || m.lang == 138 || m.lang == 151;
  };
  if (std::all_of(o.modes.begin(), o.modes.end(), noCharacters)) {
    return "--lang " + std::to_string(o.modes.front().lang) +
           " has no characters of its own: list it beside the letters, digits, symbols, Hangul or gestures it goes "
           "with, say --lang 130 (digits) or --lang 101:0x100 (Hangul syllables)";
  }
  // Lone jamo and emoticons in Hangul lines are asked for, a reading the
  // engine does not have; beside letters, digits or symbols they read.
  const auto jamoEmoticons = [](const QHWRMode& m) { return m.lang == 131 && (m.type & 0x40000) != 0; };
  const auto alnum = [](const QHWRMode& m) {
    return m.lang <= 100 || m.lang == 130 || m.lang == 132 || m.lang == 136 || m.lang == 150;
  };
  if (o.type == 1 && any(jamoEmoticons) && any([](const QHWRMode& m) { return m.lang == 101; }) && !any(alnum)) {
    return "--lang 131:0x40000 beside Korean with no letter, digit or symbol id reads no line: for Hangul lines "
           "with lone jamo, list --lang 101:0x1510 (or 0x1400 with the syllable and space flags wanted) without 131";
  }
  return "";
}

CliParse ParseOptions(const std::vector<std::string>& args) {
  std::vector<const char*> words;
  for (const std::string& a : args) words.push_back(a.c_str());
  const Arguments given = ParseArguments(words, kCliOptions);
  CliParse r;
  CliOptions& o = r.options;
  r.help = given.help;
  r.error = given.error;
  // The first value the program cannot use is the error.
  for (const GivenOption& g : given.options) {
    if (!r.error.empty()) break;
    const std::string_view name = g.option->name;
    const std::string value = g.value ? g.value : "";
    if (name == "--sentence") {
      o.type = 1;
    } else if (name == "--lang") {
      QHWRMode m{};
      if (!parse_mode(value, m)) {
        r.error = "--lang wants ID[:FLAGS], a known language or class id and its flags, not \"" + value + "\"";
      }
      o.modes.push_back(m);
    } else if (name == "--cands") {
      i64 n = 0;
      if (!parse_int(value, 1, MAX_RESULT_CANDS, n)) {
        r.error = "--cands wants an integer from 1 to 30, not \"" + value + "\"";
      }
      o.cands = static_cast<i32>(n);
    } else if (name == "--area") {
      o.hasArea = true;
      if (!parse_area(value, o.area)) {
        r.error = "--area wants L,T,R,B with L < R and T < B in 16-bit range, not \"" + value + "\"";
      }
    } else {
      o.dictPath = value;
    }
  }
  if (o.modes.empty()) o.modes.push_back(QHWRMode{0, 0xC});
  if (given.operands.size() > 1 && r.error.empty()) r.error = "one ink file only";
  if (!given.operands.empty()) o.inkPath = given.operands[0];
  if (!r.help && o.inkPath.empty() && r.error.empty()) r.error = "no ink file given";
  return r;
}
