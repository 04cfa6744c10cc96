#include "jaso_builder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>

#include "core/geometry.h"
#include "hangul/jaso_class.h"
#include "hangul/jaso_match.h"
#include "hangul/jaso_stages.h"
#include "hangul/vowel_search.h"
#include "syllable_ink.h"

namespace jamo {

const strokes::Distortion kJamoDistortion = {60, 200, 0.15, 0.15, 5.0, 0.03, 0.015, 0.10, 0.05, 3.0, 8.0};
const strokes::Distortion kJamoWideDistortion = {40, 260, 0.22, 0.25, 8.0, 0.045, 0.03, 0.2, 0.08, 2.0, 10.0};

namespace {

constexpr int kMaxModelPoints = 25;

// The samples of one code that fall into one class, and those it borrows
// from the classes around it.
struct Group {
  std::vector<Sample> samples;
  std::vector<u16> aux;
  long weight = 0;  // own samples and borrowed shares, in kShareUnit
  int quota = 0;
};

// An own sample's share; a borrowed one counts a quarter as much per turn
// of distance.
constexpr long kShareUnit = 16;
constexpr int kBorrowTurns = 2;

// Turns between two consonant classes of one stroke count, along x and
// along y together.
int TurnDistance(i16 a, i16 b) {
  const int ax = a % 48 / 6, ay = a % 48 % 6, bx = b % 48 / 6, by = b % 48 % 6;
  return std::abs(ax - bx) + std::abs(ay - by);
}

// Another hand's turns wander by one or two from ours, so each consonant
// class near those the code falls into borrows the code's samples from
// them: a quarter of them per turn of distance, evenly spread. A class's
// own samples come first.
std::map<i16, Group> PoolNeighbours(const std::map<i16, Group>& own) {
  std::map<i16, Group> out;
  for (const auto& [cls, g] : own) {
    if (cls >= kJasoFirstVowelClass) {
      out[cls] = g;
      out[cls].weight = kShareUnit * static_cast<long>(g.samples.size());
      continue;
    }
    const i16 first = static_cast<i16>(cls / 48 * 48);
    for (i16 c = first; c < first + 48; ++c) {
      if (TurnDistance(c, cls) > kBorrowTurns) continue;
      Group& to = out[c];
      if (c == cls) continue;  // own samples go first, below
      const int d = TurnDistance(c, cls);
      const size_t n = g.samples.size(), take = (n + (size_t{1} << 2 * d) - 1) >> 2 * d;
      for (size_t k = 0; k < take; ++k) {
        to.samples.push_back(g.samples[k * n / take]);
        to.aux.push_back(g.aux[k * n / take]);
      }
      to.weight += (kShareUnit >> 2 * d) * static_cast<long>(n);
    }
  }
  for (auto& [cls, g] : out) {
    if (cls >= kJasoFirstVowelClass) continue;
    const auto it = own.find(cls);
    if (it == own.end()) continue;
    g.samples.insert(g.samples.begin(), it->second.samples.begin(), it->second.samples.end());
    g.aux.insert(g.aux.begin(), it->second.aux.begin(), it->second.aux.end());
    g.weight += kShareUnit * static_cast<long>(it->second.samples.size());
  }
  return out;
}

std::vector<u8> Record(const Sample& s, u16 aux, u16 code) {
  const int n = s.js.nStrokes, P = s.js.nPoints;
  std::vector<u8> r = {static_cast<u8>(8 + n + 2 * P),
                       static_cast<u8>(aux),
                       static_cast<u8>(aux >> 8),
                       static_cast<u8>(code),
                       static_cast<u8>(code >> 8),
                       0,
                       0};
  for (int k = 0; k <= n; ++k) r.push_back(s.js.strokeStart[k]);
  for (int k = 0; k < P; ++k) {
    r.push_back(s.js.xy[k][0]);
    r.push_back(s.js.xy[k][1]);
  }
  return r;
}

// Shares total out in proportion to weights, largest remainders first, no
// share above its cap.
std::vector<int> Share(int total, const std::vector<int>& weights, const std::vector<int>& caps) {
  std::vector<int> out(weights.size(), 0);
  long sum = 0;
  for (int w : weights) sum += w;
  if (sum == 0) return out;
  std::vector<std::pair<long, size_t>> rest;
  int given = 0;
  for (size_t k = 0; k < weights.size(); ++k) {
    const long exact = static_cast<long>(total) * weights[k];
    out[k] = std::min<int>(static_cast<int>(exact / sum), caps[k]);
    given += out[k];
    rest.push_back({-(exact % sum), k});
  }
  std::sort(rest.begin(), rest.end());
  for (size_t k = 0; given < total && k < rest.size(); ++k) {
    if (out[rest[k].second] < caps[rest[k].second]) {
      ++out[rest[k].second];
      ++given;
    }
  }
  return out;
}

// Picks beyond the quota while some sample is refused by every pick.
constexpr int kMaxCoverPicks = 64;

// Spreads the picks over the group: each next pick is the sample farthest
// (by the matching score) from every pick so far; a class whose samples
// come in more stroke orders than its quota covers picks on until every
// sample has a model that accepts it.
std::vector<size_t> Representatives(const Group& g, u16 code, MatchWork* work) {
  std::vector<size_t> picks;
  if (g.quota <= 0) return picks;
  const int n = g.samples[0].js.nStrokes;
  std::vector<int> nearest(g.samples.size(), 1 << 20);
  size_t next = 0;
  const auto more = [&] {
    const int have = static_cast<int>(picks.size());
    return have < g.quota || (nearest[next] >= kHangulNoScore && have < g.quota + kMaxCoverPicks);
  };
  while (more()) {
    picks.push_back(next);
    const std::vector<u8> model = Record(g.samples[next], 0, code);
    for (size_t k = 0; k < g.samples.size(); ++k) {
      nearest[k] = std::min(nearest[k], MATCH_ScoreModel(model.data(), n, &g.samples[k].js, work));
    }
    next = static_cast<size_t>(std::max_element(nearest.begin(), nearest.end()) - nearest.begin());
    if (nearest[next] <= 0) break;  // only copies left
  }
  return picks;
}

// The syllable parts a jamo can stand in: 0 initial, 1 vowel, 2 final.
std::vector<int> RolesOf(const Jamo& j) {
  if (j.vowel) return {1};
  std::vector<int> roles;
  char16_t parts[3];
  for (int k = 0; k < 28; ++k) {
    if (k < 19 && Decompose(static_cast<char16_t>(0xAC00 + 588 * k), parts) && parts[0] == j.unicode)
      roles.push_back(0);
    if (Decompose(static_cast<char16_t>(0xAC00 + k), parts) && parts[2] == j.unicode) roles.push_back(2);
  }
  return roles;
}

// A partner of the given part picked by rng: an initial, vowel or final
// (0 for none, half the time, when `optional`).
char16_t Partner(int part, bool optional, strokes::Rng& rng) {
  if (optional && rng.Chance(0.5)) return 0;
  char16_t parts[3];
  const int k = static_cast<int>(rng.Next() % (part == 0 ? 19 : part == 1 ? 21 : 27));
  Decompose(static_cast<char16_t>(0xAC00 + (part == 0 ? 588 * k : part == 1 ? 28 * k : k + 1)), parts);
  return parts[part];
}

}  // namespace

InkC ToInkC(const strokes::Ink& ink, bool* ok) {
  InkC c;
  std::memset(&c, 0, sizeof c);
  *ok = ink.size() <= kInkCMaxStrokes;
  for (const auto& s : ink) {
    if (!*ok || c.nPoints + s.size() > kInkCMaxPoints || s.empty()) {
      *ok = false;
      break;
    }
    c.strokeStart[c.nStrokes++] = c.nPoints;
    for (const InkPoint& p : s) c.points[c.nPoints++] = p;
  }
  c.strokeStart[c.nStrokes] = c.nPoints;
  return c;
}

Sample SampleOf(const Jamo& j, const strokes::Ink& ink) {
  Sample s;
  bool ok = false;
  InkC c = ToInkC(ink, &ok);
  RCCONTEXT rc{1, 0, 0, 0, 0, 0, 0};
  InkRect written{};
  PREP_GetBoundingRectangle(c.points, 0, c.nPoints, &written);
  if (!ok || !PREP_Preprocessing(&rc, &c)) return s;
  const i32 kind = j.vowel ? kJasoKindVowel : kJasoKindInitial;
  s.cls = CLAS_PreClassification(&_udPrepData, 0, _udPrepData.nStrokes, kind, j.vowel ? j.code : 0, &s.js);
  s.verdicts = JudgePairRules(j.code, &c, written);
  return s;
}

namespace {

// Finals written with the pen running on from the vowel, of all the
// finals written inside a syllable.
constexpr double kRunOnFinals = 0.2;

// A final the pen ran on into from the vowel, read as the jaso recognition
// reads it: the vowel search's hypothesis of the written vowel on the
// written strokes, the ligature taken off, the strokes retouched, and the
// final's strokes classified.
Sample RunOnFinal(const Jamo& j, u16 vowel, InkC* c, const int parts[3]) {
  Sample s;
  RCCONTEXT rc{5, RM_HANGUL_KSC, 0, 0, 0, 0, 0};
  std::memset(_udJungCand, 0, sizeof _udJungCand);
  _cJungCand = 0;
  if (!PREP_SameIntervalSampling(c, &_udPrepData, &_udSampling) || !SRCH_SearchVowel(&rc, &_udSampling)) return s;
  const i32 n = std::min<i32>(_cJungCand, kJungCandMax), last = parts[0] + parts[1] - 1;
  const JUNGCAND* found = std::find_if(_udJungCand, _udJungCand + n, [&](const JUNGCAND& J) {
    return (J.jung & ~kJungRereadBits) == vowel && J.firstStroke == parts[0] && J.lastStroke == last;
  });
  if (found == _udJungCand + n) return s;
  JUNGCAND J = *found;
  LIGAT_RemoveLigarture(&J);
  const u8* ss = _udSampling.strokeStart;
  std::unique_ptr<PREPDATA> retouched(new PREPDATA());
  const PREPDATA* rec = &_udPrepData;
  if (J.firstPoint == ss[J.firstStroke] && J.lastPoint == ss[J.lastStroke + 1] - 1) {
    J.recEndStroke = static_cast<u8>(J.lastStroke + 1);
  } else {
    MAIN_RetouchPreprocessedData(&J, &_udPrepData, &_udSampling, retouched.get());
    rec = retouched.get();
  }
  if (J.recEndStroke >= rec->nStrokes) return s;
  s.cls = CLAS_PreClassification(rec, J.recEndStroke, rec->nStrokes, kJasoKindFinal, vowel, &s.js);
  JASOSAMPLE t{};
  if (PREP_SameIntervalJasoSampling(c, rec, J.recEndStroke, static_cast<i16>(rec->nStrokes), &t))
    s.verdicts = JudgeSyllablePairRules(j.code, c, t);
  return s;
}

// A partner's way, among those of the first source only: the ways other
// sources add are the code's own to learn, and drawing partners from them
// would move every other code's variants too.
size_t PartnerWay(const Jamo& j, strokes::Rng& rng) {
  const auto first = static_cast<size_t>(std::count(j.hand.begin(), j.hand.end(), u8{0}));
  size_t k = static_cast<size_t>(rng.Next() % first);
  for (size_t w = 0; w < j.hand.size(); ++w)
    if (j.hand[w] == 0 && k-- == 0) return w;
  return 0;
}

// A variant of j in `role` of a syllable whose other parts rng picks: the
// whole character prepared as the recogniser prepares it, j's strokes
// classified; a final, now and then, with the pen running on into it.
Sample SampleInSyllable(const JamoSet& set, const Jamo& j, size_t way, int role, strokes::Rng& rng,
                        const strokes::Distortion& d) {
  Sample s;
  SyllablePick pick;
  pick.jamo[role] = j.unicode;
  pick.way[role] = way;
  const Jamo* vowel = nullptr;
  for (int k = 0; k < 3; ++k) {
    if (k == role) continue;
    pick.jamo[k] = Partner(k, k == 2, rng);
    if (pick.jamo[k] == 0) continue;
    const auto& all = set.all();
    const auto it = std::find_if(all.begin(), all.end(), [&](const Jamo& p) { return p.unicode == pick.jamo[k]; });
    if (it == all.end()) return s;
    if (k == 1) vowel = &*it;
    pick.way[k] = PartnerWay(*it, rng);
  }
  const bool runOn = role == 2 && rng.Chance(kRunOnFinals);
  strokes::Shape shape;
  int parts[3];
  if (!set.Write(pick, {2, runOn ? 1.0 : 0.0}, rng, &shape, parts)) return s;
  bool ok = false;
  InkC c = ToInkC(strokes::Distort(shape, rng, d), &ok);
  RCCONTEXT rc{1, 0, 0, 0, 0, 0, 0};
  if (!ok || !PREP_Preprocessing(&rc, &c) || _udPrepData.nStrokes != static_cast<i32>(shape.size())) return s;
  if (runOn) return RunOnFinal(j, vowel->code, &c, parts);
  const i32 first = role == 0 ? 0 : role == 1 ? parts[0] : parts[0] + parts[1];
  const i32 end = first + parts[role];
  const i32 kind = role == 0 ? kJasoKindInitial : role == 1 ? kJasoKindVowel : kJasoKindFinal;
  s.cls = CLAS_PreClassification(&_udPrepData, first, end, kind, j.vowel ? j.code : 0, &s.js);
  // The consonant's sample for the pair rules, taken as the jaso recognition
  // takes it: an initial from the character's same-interval points, a final
  // from its prepared strokes.
  JASOSAMPLE t{};
  if (role == 0 && PREP_SameIntervalSampling(&c, &_udPrepData, &_udSampling) &&
      PREP_CopyChosungSameInterval(&_udSampling, _udSampling.strokeStart[end], &t))
    s.verdicts = JudgeSyllablePairRules(j.code, &c, t);
  if (role == 2 && PREP_SameIntervalJasoSampling(&c, &_udPrepData, static_cast<i16>(first), static_cast<i16>(end), &t))
    s.verdicts = JudgeSyllablePairRules(j.code, &c, t);
  return s;
}

}  // namespace

Database BuildDatabase(const std::vector<Jamo>& jamo, uint64_t seed, const Budget& budget) {
  // Per code: its groups by class.
  std::vector<std::map<i16, Group>> groups(jamo.size());
  const JamoSet set(jamo);
  std::vector<int> consonantWeights, vowelWeights, consonantCaps, vowelCaps;
  for (size_t c = 0; c < jamo.size(); ++c) {
    const Jamo& j = jamo[c];
    const std::vector<int> roles = RolesOf(j);
    strokes::Rng rng(seed ^ (0x9E3779B97F4A7C15ull * (j.unicode + 1)));
    // A jamo with many ways (the composed ones) draws fewer of each, so that
    // every code costs about the same to thin.
    const int perShape = std::clamp(budget.variantsPerCode / static_cast<int>(j.shapes.size()),
                                    budget.minVariantsPerShape, budget.variantsPerShape);
    for (size_t s = 0; s < j.shapes.size(); ++s) {
      for (int v = 0; v < perShape; ++v) {
        // Every second variant is written more loosely, so that the classes
        // its turns fall into hold models of the code too.
        const strokes::Distortion& d = v % 2 == 1 ? kJamoWideDistortion : kJamoDistortion;
        // Alone, and as a syllable holds it: smaller, among other jamo.
        for (const Sample& sample :
             {SampleOf(j, strokes::Distort(j.shapes[s], rng, d)),
              SampleInSyllable(set, j, s, roles[static_cast<size_t>(v / 2) % roles.size()], rng, d)}) {
          if (sample.cls < 0 || sample.js.nPoints > kMaxModelPoints) continue;
          Group& g = groups[c][sample.cls];
          g.samples.push_back(sample);
          g.aux.push_back(j.aux[s]);
        }
      }
    }
  }
  for (auto& byCode : groups) byCode = PoolNeighbours(byCode);
  // The pair rules are judged over the samples a class holds, its own and
  // those it borrows, as another hand's jamo land there too.
  std::map<i16, PairTally> tallies;
  for (const auto& byCode : groups)
    for (const auto& [cls, g] : byCode)
      for (const Sample& s : g.samples) tallies[cls].Add(s.verdicts);
  // Codes share their kind's budget evenly; within a code, classes by their
  // shares.
  std::vector<size_t> consonantCodes, vowelCodes;
  for (size_t c = 0; c < jamo.size(); ++c) (jamo[c].vowel ? vowelCodes : consonantCodes).push_back(c);
  const auto spread = [&](const std::vector<size_t>& codes, int total) {
    std::vector<int> perCode = Share(total, std::vector<int>(codes.size(), 1), std::vector<int>(codes.size(), total));
    for (size_t k = 0; k < codes.size(); ++k) {
      std::vector<int> weights, caps;
      std::vector<Group*> gs;
      for (auto& [cls, g] : groups[codes[k]]) {
        weights.push_back(static_cast<int>(g.weight));
        caps.push_back(static_cast<int>(g.samples.size()));
        gs.push_back(&g);
      }
      // Every class that the code falls into, or that borrows as much as
      // one sample, keeps a model of it however rare; the rest goes by
      // share.
      int floors = 0;
      for (size_t i = 0; i < gs.size(); ++i) {
        const int floor = weights[i] >= kShareUnit && floors < perCode[k] ? 1 : 0;
        floors += floor;
        gs[i]->quota = floor;
        caps[i] = std::max(caps[i] - floor, 0);
      }
      const std::vector<int> q = Share(perCode[k] - floors, weights, caps);
      for (size_t i = 0; i < gs.size(); ++i) gs[i]->quota += q[i];
    }
  };
  spread(consonantCodes, budget.consonants);
  spread(vowelCodes, budget.vowels);

  std::unique_ptr<MatchWork> work(new MatchWork());
  std::vector<std::vector<std::vector<u8>>> byClass(kJasoClassCount);
  Database db;
  for (size_t c = 0; c < jamo.size(); ++c) {
    for (auto& [cls, g] : groups[c]) {
      for (size_t k : Representatives(g, jamo[c].code, work.get())) {
        const u16 aux = static_cast<u16>(g.aux[k] | PairRuleBits(jamo[c].code, tallies[cls]));
        byClass[cls].push_back(Record(g.samples[k], aux, jamo[c].code));
        db.withPairRules += (aux & 3) != 0;
        (jamo[c].vowel ? db.vowels : db.consonants) += 1;
      }
    }
  }
  u16 serial = 0;
  for (int cls = 0; cls < kJasoClassCount; ++cls) {
    JasoClassHeader h{static_cast<u16>(byClass[cls].size()), 0, static_cast<u32>(db.bytes.size())};
    for (auto& r : byClass[cls]) {
      r[5] = static_cast<u8>(serial);
      r[6] = static_cast<u8>(serial >> 8);
      ++serial;
      db.bytes.insert(db.bytes.end(), r.begin(), r.end());
    }
    const size_t size = db.bytes.size() - h.offset;
    if (size > 0xFFFF) throw std::runtime_error("class " + std::to_string(cls) + " too large");
    h.size = static_cast<u16>(size);
    db.header.push_back(h);
  }
  return db;
}

std::string DatabaseSource(const Database& db) {
  std::string src =
      "// Generated by tools/hangul/jaso_build from tools/hangul/data/jamo.txt and jamo_orders.txt; do not edit.\n"
      "// " +
      std::to_string(db.consonants) + " consonant and " + std::to_string(db.vowels) +
      " vowel models.\n"
      "#include \"hangul/jaso_models.h\"\n\n"
      "const JasoClassHeader _udClassHeader[kJasoClassCount] = {\n";
  for (const auto& h : db.header) {
    src +=
        "    {" + std::to_string(h.nModels) + ", " + std::to_string(h.size) + ", " + std::to_string(h.offset) + "},\n";
  }
  src += "};\n\nconst u8 _ucModels[] = {\n";
  for (size_t k = 0; k < db.bytes.size(); ++k) {
    src += std::string(k % 24 == 0 ? "    " : "") + std::to_string(db.bytes[k]) + (k % 24 == 23 ? ",\n" : ", ");
  }
  if (db.bytes.empty()) src += "    0,";
  src += "\n};\n\nconst u32 kJasoModelBytes = " + std::to_string(db.bytes.size()) + ";\n";
  return src;
}

}  // namespace jamo
