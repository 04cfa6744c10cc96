/*
 * Reads hand-drawn jamo from text files and builds the composed ones out of pairs of simpler ones.
 * LoadJamo first gathers the drawn ways from every file and only notes the composition lines, then
 * a second pass in first-seen order merges drawn and composed ways into the result. Compose fits
 * two parts side by side through Place, which maps from the frame SourceFrame gives for each part.
 * A jamo's shapes, aux and hand lists run in parallel and must grow together.
 */
#include "jamo_source.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <stdexcept>

#include "hangul/hangul_codes.h"
#include "hangul/jaso_models.h"
#include "input_file.h"

namespace jamo {
namespace {

// Compose drops a composed way that needs more strokes than the limit of its kind; ways drawn in a
// source file are not held to these limits here.
constexpr int kMaxConsonantStrokes = 8;
constexpr int kMaxVowelStrokes = 5;

bool IsVowel(u16 u) { return u >= 0x314F && u <= 0x3163; }

}  // namespace

Box SourceFrame(u16 u) {
  if (!IsVowel(u)) return {0, 0, 100, 100};
  const u16 code = static_cast<u16>(CODE_Unicode2Ksa(u) & 0x7FFF);
  // The vowel's number sits in bits 5 to 9 of the code; vowels not named below get the tall,
  // narrow frame.
  switch ((code >> 5) & 31) {
    case 12:
    case 18:
    case 19:
    case 23:
    case 26:  // ㅗ ㅛ ㅜ ㅠ ㅡ
      return {0, 0, 100, 40};
    case 13:
    case 14:
    case 15:
    case 20:
    case 21:
    case 22:
    case 27:  // ㅘ ㅙ ㅚ ㅝ ㅞ ㅟ ㅢ
      return {0, 0, 100, 100};
    default: return {0, 0, 40, 100};
  }
}

strokes::Shape Place(const strokes::Shape& s, const Box& from, const Box& to) {
  strokes::Shape out = s;
  for (auto& stroke : out) {
    for (auto& p : stroke) {
      // Each axis is stretched on its own and nothing is clamped. An x of 20 in a 40-wide frame
      // moved to 62..100 becomes 62 + 20 * 38 / 40 = 81. The source box must have width and
      // height, or this divides by zero.
      p.x = to.x0 + (p.x - from.x0) * (to.x1 - to.x0) / (from.x1 - from.x0);
      p.y = to.y0 + (p.y - from.y0) * (to.y1 - to.y0) / (from.y1 - from.y0);
    }
  }
  return out;
}

strokes::Shape Placed(const Jamo& j, size_t way, const Box& to) {
  return Place(j.shapes[way], SourceFrame(j.unicode), to);
}

namespace {

// A consonant's offset from U+3130 goes to bits 10 to 14, so U+3131 gives 0x0400.
u16 CodeOf(u16 u) {
  if (IsVowel(u)) return static_cast<u16>(CODE_Unicode2Ksa(u) & 0x7FFF);
  return static_cast<u16>((u - 0x3130) << 10);
}

// Pairs every way of a with every way of b, so 2 ways and 3 ways give up to 6 two-part ways.
void Compose(Jamo* j, const Jamo& a, const Jamo& b, bool oneGo) {
  const Box left = j->vowel ? Box{0, 45, 62, 85} : Box{0, 0, 46, 100};
  const Box right = j->vowel ? Box{62, 0, 100, 100} : Box{54, 0, 100, 100};
  const size_t limit = j->vowel ? kMaxVowelStrokes : kMaxConsonantStrokes;
  std::vector<strokes::Shape> joined;
  std::vector<u8> joinedHand;
  for (size_t ia = 0; ia < a.shapes.size(); ++ia) {
    for (size_t ib = 0; ib < b.shapes.size(); ++ib) {
      const auto& sa = a.shapes[ia];
      const auto& sb = b.shapes[ib];
      // A composed way counts as coming from the later of its parts' files.
      const u8 hand = std::max(a.hand[ia], b.hand[ib]);
      strokes::Shape s = Place(sa, SourceFrame(a.unicode), left);
      const strokes::Shape second = Place(sb, SourceFrame(b.unicode), right);
      if (oneGo && s.size() + second.size() - 1 <= limit) {
        // The pen runs on from the first part into the second.
        strokes::Shape run = s;
        // Joining the point lists draws a straight link from the end of one stroke to the start of
        // the next and saves one stroke.
        run.back().insert(run.back().end(), second[0].begin(), second[0].end());
        run.insert(run.end(), second.begin() + 1, second.end());
        joined.push_back(run);
        joinedHand.push_back(hand);
      }
      s.insert(s.end(), second.begin(), second.end());
      // Tested after the one-go way is stored, so two consonant parts of 9 strokes together are
      // dropped here but can stay as an 8-stroke run.
      if (s.size() > limit) continue;
      j->shapes.push_back(s);
      // The first part's stroke count is stored less one, so 2 strokes are kept as 1.
      j->aux.push_back(static_cast<u16>(kAuxTwoParts | (sa.size() - 1) << kAuxFirstPartShift));
      j->hand.push_back(hand);
    }
  }
  // After the two-part ways, so that those keep their places.
  for (size_t k = 0; k < joined.size(); ++k) {
    j->shapes.push_back(joined[k]);
    // No two-part flag, since a single stroke spans both parts.
    j->aux.push_back(0);
    j->hand.push_back(joinedHand[k]);
  }
}

}  // namespace

std::vector<Jamo> LoadJamo(const std::string& path, bool oneGo) { return LoadJamo(std::vector{path}, oneGo); }

std::vector<Jamo> LoadJamo(const std::vector<std::string>& paths, bool oneGo) {
  std::vector<Jamo> out;
  std::map<u16, size_t> index;
  // Per jamo: its parts when composed, how many of its own ways come before
  // the composed ones, and its own ways from every file; composing waits
  // until every file has given its parts' ways.
  std::vector<std::pair<u16, u16>> parts;
  std::vector<size_t> composedAt;
  std::vector<Jamo> own;
  for (size_t file = 0; file < paths.size(); ++file) {
    const std::string& path = paths[file];
    const std::string text = ReadToolText(path);
    std::istringstream in(text);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      if (line.empty() || line[0] == '#') continue;
      const auto fail = [&](const std::string& what) {
        throw std::runtime_error(path + ":" + std::to_string(n) + ": " + what);
      };
      const size_t sp = line.find(' ');
      if (sp == std::string::npos) fail("no strokes");
      const u16 u = strokes::ParseCode(line.substr(0, sp));
      if (u < 0x3131 || u > 0x3163) fail("not a compatibility jamo");
      if (!index.count(u)) {
        index[u] = out.size();
        out.push_back({u, CodeOf(u), IsVowel(u), {}, {}, {}});
        own.push_back(out.back());
        parts.push_back({0, 0});
        composedAt.push_back(0);
      }
      const size_t k = index[u];
      const std::string rest = line.substr(sp + 1);
      if (rest.rfind("= ", 0) == 0) {
        std::istringstream words(rest.substr(2));
        std::string a, plus, b;
        if (!(words >> a >> plus >> b) || plus != "+") fail("composition is 'X = A + B'");
        const u16 ua = strokes::ParseCode(a), ub = strokes::ParseCode(b);
        if (!index.count(ua) || !index.count(ub)) fail("parts must come first");
        if (parts[k].first != 0) fail("composed twice");
        parts[k] = {ua, ub};
        // Marks where the composed ways go: with 2 drawn ways before this line and 3 after it, the
        // order is 2 drawn, the composed, 3 drawn.
        composedAt[k] = own[k].shapes.size();
      } else {
        own[k].shapes.push_back(strokes::ParseShapeText(path, n, rest));
        own[k].aux.push_back(0);
        own[k].hand.push_back(static_cast<u8>(file));
      }
    }
  }
  // Parts come before what they compose, so first-seen order composes them
  // first.
  for (size_t k = 0; k < out.size(); ++k) {
    // This is 0 for a jamo without a composition, so all its ways are then added by the inserts
    // below.
    const auto at = static_cast<std::ptrdiff_t>(composedAt[k]);
    out[k].shapes.assign(own[k].shapes.begin(), own[k].shapes.begin() + at);
    out[k].aux.assign(own[k].aux.begin(), own[k].aux.begin() + at);
    out[k].hand.assign(own[k].hand.begin(), own[k].hand.begin() + at);
    // Takes the parts from out, not own, so that ways composed for a part are used as well.
    if (parts[k].first != 0) Compose(&out[k], out[index[parts[k].first]], out[index[parts[k].second]], oneGo);
    out[k].shapes.insert(out[k].shapes.end(), own[k].shapes.begin() + at, own[k].shapes.end());
    out[k].aux.insert(out[k].aux.end(), own[k].aux.begin() + at, own[k].aux.end());
    out[k].hand.insert(out[k].hand.end(), own[k].hand.begin() + at, own[k].hand.end());
  }
  return out;
}

}  // namespace jamo
