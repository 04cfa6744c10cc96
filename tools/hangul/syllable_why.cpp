/*
 * Explains in one line of text why a written character was not recognised, by following the
 * recogniser's own stages until none of its hypotheses survives. It reads the globals the
 * recognition leaves behind, such as the prepared ink, the sample and the vowel hypotheses, so it
 * has to be called before other ink is recognised. For a syllable, the hypotheses are narrowed by
 * vowel, initial, final and joins, and the first stage that leaves none names the reason. Some
 * reasons need work done again: the vowel search's runs are rebuilt, consonants are classified and
 * matched anew, and the composition is rerun, which overwrites those globals.
 */
#include "syllable_why.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "hangul/hangul_codes.h"
#include "hangul/jaso_class.h"
#include "hangul/jaso_match.h"
#include "hangul/jaso_models.h"
#include "hangul/jaso_stages.h"
#include "hangul/prep.h"
#include "hangul/syllable_compose.h"
#include "hangul/vowel_codes.h"
#include "hangul/vowel_record.h"
#include "hangul/vowel_search.h"
#include "report.h"

namespace jamo {
namespace {

// A code holds three fields of five bits: initial, vowel and final from the top down. Consonants
// read by matching, finals included, are compared in the initial's field.
constexpr u16 kInitialBits = 0x7C00;
constexpr u16 kVowelBits = 0x3E0;
constexpr u16 kFinalBits = 0x1F;

bool Live(const HANGULCAND& c) { return c.score != kHangulNoScore; }

// The first entry without a score ends the list, so live readings have to stand at the front.
bool Holds(const HANGULCAND (&list)[2], u16 code) {
  for (const HANGULCAND& c : list) {
    if (!Live(c)) break;
    if (c.code == code) return true;
  }
  return false;
}

// Takes a code with a single field set, which the marker completes to a code that can be
// converted.
std::string Jamo(u16 ksaField) { return report::Utf8(CODE_Ksa2Unicode(kKsaMarker | ksaField)); }

// Strokes and points of a hypothesis, and whether they are the written split.
std::string Split(const JUNGCAND& j, const WrittenSyllable& w) {
  // strokeStart[k + 1] - 1 is the last point of stroke k, so a hypothesis that starts or ends
  // elsewhere cuts a stroke. The text marks such a start with "+" and such an end with "-".
  const u8* ss = _udSampling.strokeStart;
  const bool starts = j.firstPoint == ss[j.firstStroke];
  const bool ends = j.lastPoint == ss[j.lastStroke + 1] - 1;
  // With parts 2, 2, 1 the vowel has to cover strokes 2 to 3 whole. When the pen ran on into the
  // final, the vowel's last stroke also holds the final's beginning, so the right split ends
  // inside that stroke.
  const bool right =
      j.firstStroke == w.parts[0] && starts && j.lastStroke == w.parts[0] + w.parts[1] - 1 && (w.runOn ? !ends : ends);
  char s[96];
  std::snprintf(s, sizeof s, "[s%d%s-s%d%s score %d%s;", j.firstStroke, starts ? "" : "+", j.lastStroke,
                ends ? "" : "-", j.score, right ? " split ok" : "");
  std::string out = s;
  for (const HANGULCAND* list : {j.cho, j.jong}) {
    out += " ";
    for (int k = 0; k < 2 && Live(list[k]); ++k) out += Jamo(list[k].code) + std::to_string(list[k].score);
  }
  return out + "]";
}

// The class a consonant sample falls into, how many of its models are of
// the written code, the code's best score there and over every class of the
// sample's stroke count, and how far in turns that best class lies.
std::string ClassLine(const JASOSAMPLE& t, i16 cls, u16 code) {
  // Lower scores are better, and kHangulNoScore stands for no match yet. The work buffer is
  // static, so calls share it and must not overlap.
  if (cls < 0) return "class none";
  static MatchWork work{};
  // Each stroke count has 48 classes, numbered 6 * dx + dy within it. Class 100 is thus in the
  // group of three strokes at dx 0, dy 4; a best class of 113 lies at dx 2, dy 5 and is reported
  // as dx2 dy1.
  const i32 s = cls / 48;
  i32 best = kHangulNoScore, at = -1, here = kHangulNoScore, own = 0;
  for (i32 c = 48 * s; c < 48 * s + 48; ++c) {
    const JasoClassHeader& h = _udClassHeader[c];
    const u8* m = _ucModels + h.offset;
    // The models of a class lie one after another, and the first byte of each is its length, which
    // leads to the next.
    for (int k = 0; k < h.nModels; ++k, m += m[0]) {
      if (JASO_ModelCode(m) != code) continue;
      const i32 sc = MATCH_ScoreModel(m, s + 1, &t, &work);
      own += c == cls;
      if (c == cls && sc < here) here = sc;
      if (sc < best) best = sc, at = c;
    }
  }
  std::string out = "class " + std::to_string(cls) + " of " + std::to_string(_udClassHeader[cls].nModels) + ", " +
                    std::to_string(own) + " of its code";
  if (at < 0) return out + " {none elsewhere}";
  return out + " {here " + std::to_string(here) + ", best " + std::to_string(best) + " at dx" +
         std::to_string(at % 48 / 6 - cls % 48 / 6) + " dy" + std::to_string(at % 48 % 6 - cls % 48 % 6) + "}";
}

// The class line of a consonant of a hypothesis, read from the strokes the
// jaso recognition read it from: retouched where the hypothesis cuts a stroke.
std::string ClassOf(const JUNGCAND& j, bool final, u16 code) {
  // Works on a copy of the hypothesis, because the stroke bounds read below are set in it.
  const u8* ss = _udSampling.strokeStart;
  const PREPDATA* rec = &_udPrepData;
  JUNGCAND copy = j;
  if (j.firstPoint != ss[j.firstStroke] || j.lastPoint != ss[j.lastStroke + 1] - 1) {
    static PREPDATA retouched;
    // The record is static, so what an earlier call left in it is cleared first.
    std::memset(&retouched, 0, sizeof retouched);
    MAIN_RetouchPreprocessedData(&copy, &_udPrepData, &_udSampling, &retouched);
    rec = &retouched;
  } else {
    // With both ends on stroke borders the prepared strokes can be used as they are, and the
    // vowel's strokes alone bound the consonants. recEndStroke is one past the vowel's last
    // stroke.
    copy.recFirstStroke = j.firstStroke;
    copy.recEndStroke = static_cast<u8>(j.lastStroke + 1);
  }
  // The initial is everything before the vowel and the final everything after it. Only the final
  // is classified together with the vowel.
  const i32 first = final ? copy.recEndStroke : 0, end = final ? rec->nStrokes : copy.recFirstStroke;
  JASOSAMPLE t{};
  const i16 cls =
      CLAS_PreClassification(rec, first, end, final ? kJasoKindFinal : kJasoKindInitial, final ? j.jung : 0, &t);
  return " " + ClassLine(t, cls, code) + " [" + std::to_string(end - first) + " strokes]";
}

// Where the vowel search lost the written vowel: the runs of the vowel's
// strokes ("HV|V", strokes apart), then the furthest stage any chain of runs
// within those strokes reached as that vowel.
const char* const kStages[] = {"automaton",      "no room", "initial small", "initial position",
                               "final position", "shape",   "stroke count",  "passed"};

// Repeats the vowel search's checks on one chain and returns the index in kStages of the check
// that stopped it, or 7 when it passed them all. The checks have to keep the order of kStages,
// since the walk compares these numbers to tell which chain got furthest. n must be from 1 to
// kStrokeStackMax.
int Stage(const HVSEGMENT* chain, i16 n) {
  using namespace vowel;
  // The runs in writing order, as the verification takes them.
  HVSEGMENT w[kStrokeStackMax];
  // An insertion sort by first point. The chain itself stays in the order of the vowel's reading,
  // which the other position checks take.
  for (int i = 0; i < n; ++i) {
    int at = i;
    for (; at > 0 && w[at - 1].first > chain[i].first; --at) w[at] = w[at - 1];
    w[at] = chain[i];
  }
  // Sorting may have moved the run that carries the vowel, so the last slot is given the chain's
  // final state again.
  w[n - 1].state = chain[n - 1].state;
  const HVSEGMENT &c0 = w[0], &cL = w[n - 1];
  // A vowel that starts within the first three points leaves too few before it for an initial.
  if (c0.first <= 2) return 1;
  JUNGCAND e{};
  // A run that stops one point short of its stroke's end takes that point too, and likewise at the
  // start. In a stroke of points 10 to 19, a run ending at 18 is extended to 19, so the vowel does
  // not count as cutting the stroke.
  e.lastPoint = cL.last + 1 == End(cL.stroke) - 1 ? static_cast<u8>(cL.last + 1) : cL.last;
  e.firstPoint = c0.first - 1 == Start(c0.stroke) ? static_cast<u8>(c0.first - 1) : c0.first;
  // K is one past the initial's last point. Where the vowel starts inside a stroke, the point of
  // the cut belongs to both boxes.
  const i32 K = e.firstPoint == Start(c0.stroke) ? Start(c0.stroke) : e.firstPoint + 1;
  const InkRect C = Box(0, K);
  if (C.right - C.left <= 3 || C.bottom - C.top <= 3) return 2;
  const InkRect V = Box(e.firstPoint, e.lastPoint + 1);
  if (!SRCH_VerifyChoJungPosition(C, V, chain, n)) return 3;
  // Only when at least two points follow the last run is there a final to check; otherwise the
  // vowel takes what is left up to the last point.
  if (cL.last < Points() - 2) {
    const i32 Q = e.lastPoint == End(cL.stroke) - 1 ? e.lastPoint + 1 : e.lastPoint;
    if (!SRCH_VerifyJungJongPosition(V, Box(Q, Points()), w, n)) return 4;
  } else {
    e.lastPoint = static_cast<u8>(Points() - 1);
  }
  if (!SRCH_VerifyPosition(chain, n, C)) return 5;
  e.firstStroke = c0.stroke;
  e.lastStroke = cL.stroke;
  return SRCH_CheckJasoStrokeNumber(&e) ? 7 : 6;
}

// A depth-first walk over chains of runs that the vowel automaton accepts. chain is the current
// path, best the furthest stage reached so far, and at the end points of the runs that reached it.
struct ChainWalk {
  u16 jung;
  int firstStroke, endStroke;
  int best = 0;
  std::string at;
  std::vector<HVSEGMENT> chain;

  // One state can be read as several vowels, so each reading of the wanted vowel is tried in its
  // own order of runs.
  void Try(i16 state) {
    const VowelReadings r = SRCH_ReadingsOf(state);
    for (int k = 0; k < r.count; ++k) {
      if (r.list[k].vowel != jung) continue;
      HVSEGMENT c[kStrokeStackMax];
      const i16 n = static_cast<i16>(chain.size());
      SRCH_InUsualOrder(chain.data(), n, r.list[k], c);
      c[n - 1].state = static_cast<i16>(jung);
      const int stage = Stage(c, n);
      // The first chain to reach a stage is kept. Stage gives at least 1, so best stays 0,
      // "automaton", only if no chain spelled the vowel.
      if (stage <= best) continue;
      best = stage;
      at.clear();
      for (int i = 0; i < n; ++i) {
        at += " " + std::to_string(vowel::X(c[i].first)) + "," + std::to_string(vowel::Y(c[i].first)) + ">" +
              std::to_string(vowel::X(c[i].last)) + "," + std::to_string(vowel::Y(c[i].last));
      }
    }
  }
  // Extends the chain by one of the next three runs, as long as the runs looked at so far add up
  // to no more than 3 in length. If the next runs have lengths 2 and 3, taking the second adds a
  // gap of 2, and the sum of 5 then stops the search before a third.
  void Grow(int at, i16 state, int gap) {
    Try(state);
    // Try and Stage copy the chain into arrays of kStrokeStackMax, so it must not grow beyond
    // that.
    if (chain.size() >= kStrokeStackMax) return;
    int G = 0;
    for (int c = at + 1; c <= at + 3 && c < _cHVsegment && G <= 3; ++c) {
      const HVSEGMENT& run = _udHVsegment[c];
      // A run starting at the same point is another reading of the same ink, not a continuation.
      if (run.first == _udHVsegment[at].first) continue;
      if (run.stroke - _udHVsegment[at].stroke > 1) break;
      const i16 next = SRCH_GetNextState(state, run.state);
      const int before = G;
      // Added before the run is accepted or refused, so a run that is passed over still counts
      // towards the gap of later ones.
      G += run.last - run.first;
      if (next == 0 || run.stroke < firstStroke || run.stroke >= endStroke) continue;
      chain.push_back(run);
      chain.back().gap = static_cast<u8>(gap + before);
      chain.back().state = next;
      Grow(c, next, gap + before);
      // Restores the path, so the next candidate extends the same chain as this one did.
      chain.pop_back();
    }
  }
};

// The joined stroke around the vowel's end: q marks its last point, j where
// the final starts.
std::string JoinedStroke(const JUNGCAND& j) {
  // The points are listed only when WHY_POINTS is set in the environment, each as x,y:type.
  if (!std::getenv("WHY_POINTS")) return "";
  std::string out = " pts";
  const int end = _udSampling.strokeStart[j.lastStroke + 1];
  for (int p = _udSampling.strokeStart[j.lastStroke]; p < end; ++p) {
    out += std::string(" ") + (p == j.lastPoint ? "q" : "") + (p == j.jongStart ? "j" : "") +
           std::to_string(vowel::X(p)) + "," + std::to_string(vowel::Y(p)) + ":" + std::to_string(vowel::Type(p));
  }
  return out;
}

std::string NoVowelStage(const WrittenSyllable& w, u16 jung) {
  // Both calls come first, since the listing and the walk below read the run table they set up.
  SRCH_PutHVSegment(&_udSampling);
  SRCH_ExpandHVSegment();
  const int first = w.parts[0], end = w.parts[0] + w.parts[1];
  std::string runs;
  int stroke = -1;
  for (i32 i = 0; i < _cHVsegment; ++i) {
    const HVSEGMENT& r = _udHVsegment[i];
    if (r.stroke < first || r.stroke >= end) continue;
    if (stroke >= 0 && r.stroke != stroke) runs += "|";
    stroke = r.stroke;
    runs += (r.state == kRunHorizontal ? "H" : "V") + std::to_string(r.last - r.first);
  }
  if (std::getenv("WHY_POINTS")) {
    runs += " pts";
    for (int k = first; k < end && k < _udSampling.nStrokes; ++k) {
      runs += " /";
      for (int p = _udSampling.strokeStart[k]; p < _udSampling.strokeStart[k + 1]; ++p)
        runs += " " + std::to_string(vowel::X(p)) + "," + std::to_string(vowel::Y(p)) + ":" +
                std::to_string(vowel::Type(p));
    }
  }
  ChainWalk walk{jung, first, end, 0, {}, {}};
  // Any run within the written vowel's strokes may begin a chain, a horizontal one as ㅡ and any
  // other as ㅣ, with no gap before it.
  for (i32 i = 0; i < _cHVsegment; ++i) {
    const HVSEGMENT& r = _udHVsegment[i];
    if (r.stroke < first || r.stroke >= end) continue;
    walk.chain = {r};
    walk.chain[0].gap = 0;
    walk.chain[0].state = static_cast<i16>(r.state == kRunHorizontal ? kJungEu : kJungI);
    walk.Grow(i, walk.chain[0].state, 0);
  }
  return " [runs " + runs + "; " + kStages[walk.best] + walk.at + "]";
}

}  // namespace

// Takes all the prepared strokes as one initial consonant, so _udPrepData must still hold this
// jamo's ink.
std::string WhyLoneMissed(u16 unicode) {
  JASOSAMPLE t{};
  const i16 cls = CLAS_PreClassification(&_udPrepData, 0, _udPrepData.nStrokes, kJasoKindInitial, 0, &t);
  return std::to_string(_udPrepData.nStrokes) + " strokes, " +
         ClassLine(t, cls, static_cast<u16>(CODE_Unicode2Ksa(unicode)) & kInitialBits);
}

std::string WhyMissed(const WrittenSyllable& w) {
  const u16 want = static_cast<u16>(CODE_Unicode2Ksa(w.unicode));
  // The final moves up into the initial's field, where matched consonants have their code: a final
  // field of 2 becomes 0x800.
  const u16 cho = want & kInitialBits, jung = want & kVowelBits, jong = static_cast<u16>((want & kFinalBits) << 10);
  const i32 n = std::min<i32>(_cJungCand, kJungCandMax);
  const int written = w.parts[0] + w.parts[1] + w.parts[2];
  const std::string strokes = " (" + std::to_string(_udSampling.nStrokes) + " strokes of " + std::to_string(written) +
                              (w.runOn ? ", run on" : "") + "; ways " + std::to_string(w.ways[0]) + "." +
                              std::to_string(w.ways[1]) + "." + std::to_string(w.ways[2]) + ")";

  std::vector<const JUNGCAND*> vowel;
  std::set<std::string> others;
  for (i32 i = 0; i < n; ++i) {
    const JUNGCAND& j = _udJungCand[i];
    // The reread bits are not part of the vowel, so they are masked off before comparing.
    if ((j.jung & ~kJungRereadBits) == jung)
      vowel.push_back(&j);
    else
      others.insert(Jamo(j.jung & ~kJungRereadBits));
  }
  if (vowel.empty()) {
    std::string found;
    for (const std::string& o : others) found += o;
    return "no vowel: found {" + found + "}" + NoVowelStage(w, jung) + strokes;
  }
  std::vector<const JUNGCAND*> live;
  for (const JUNGCAND* j : vowel)
    if (j->score != kHangulNoScore) live.push_back(j);
  // From here on a report shows the first hypothesis that survived the stage before, which need
  // not be the one split as written.
  if (live.empty()) return "vowel rejected: " + Split(*vowel[0], w) + strokes;

  std::vector<const JUNGCAND*> withCho;
  for (const JUNGCAND* j : live)
    if (Holds(j->cho, cho)) withCho.push_back(j);
  if (withCho.empty()) {
    const JUNGCAND& j = *live[0];
    if (!Live(j.cho[0])) return "initial rejected: " + Split(j, w) + ClassOf(j, false, cho) + strokes;
    return "initial missed: read " + Jamo(j.cho[0].code) + (Live(j.cho[1]) ? Jamo(j.cho[1].code) : "") + " " +
           Split(j, w) + ClassOf(j, false, cho) + strokes;
  }

  std::vector<const JUNGCAND*> whole;
  for (const JUNGCAND* j : withCho) {
    // Without a written final the hypothesis must leave no width for one; with one it must have
    // width and hold the right reading.
    if (jong == 0 ? j->jongWidth == 0 : j->jongWidth != 0 && Holds(j->jong, jong)) whole.push_back(j);
  }
  if (whole.empty()) {
    const JUNGCAND& j = *withCho[0];
    if (jong == 0) return "extra final: " + Split(j, w) + strokes;
    if (j.jongWidth == 0 && Live(j.jong[0])) return "no final part: " + Split(j, w) + strokes;
    if (!Live(j.jong[0])) return "final rejected: " + Split(j, w) + ClassOf(j, true, jong) + JoinedStroke(j) + strokes;
    return "final missed: read " + Jamo(j.jong[0].code) + (Live(j.jong[1]) ? Jamo(j.jong[1].code) : "") + " " +
           Split(j, w) + ClassOf(j, true, jong) + JoinedStroke(j) + strokes;
  }

  const u32 v = (jung >> 5) & 0x1F;
  bool joins = false;
  for (const JUNGCAND* j : whole) {
    const u8* ss = _udSampling.strokeStart;
    // The tables matter only where the vowel's border cuts a stroke; on a stroke border the parts
    // join freely. They are indexed by consonant + 32 * vowel, so consonant 2 with vowel 3 is
    // entry 98. One hypothesis has to pass on both sides.
    const bool choJoins = j->firstPoint == ss[j->firstStroke] || _cCJConnectInfo[(cho >> 10) + 32 * v];
    const bool jongJoins =
        jong == 0 || j->lastPoint == ss[j->lastStroke + 1] - 1 || _cJJConnectInfo[(jong >> 10) + 32 * v];
    joins = joins || (choJoins && jongJoins);
  }
  if (!joins) return "join table: " + Split(*whole[0], w) + strokes;

  // Compose again and rank what the composition gave.
  RCCONTEXT rc{};
  rc.nCand = 20;
  rc.nRecMode = RM_HANGUL_KSC | RM_UNICODE;
  MAIN_MakeResultListing(&rc, nullptr);
  std::vector<HANGULCAND> all(_udHangulCand, _udHangulCand + _cHangulCount);
  // A stable sort keeps equal scores in the order the composition gave them.
  std::stable_sort(all.begin(), all.end(), [](const HANGULCAND& a, const HANGULCAND& b) { return a.score < b.score; });
  std::vector<u16> seen;
  i32 rank = 0, mine = -1;
  for (const HANGULCAND& c : all) {
    // A code composed from several hypotheses counts once, at its best score. With codes A 10, B
    // 12, A 15 and the wanted one at 18, the rank is 3.
    if (std::find(seen.begin(), seen.end(), c.code) != seen.end()) continue;
    seen.push_back(c.code);
    if (c.code == want) {
      mine = c.score;
      break;
    }
    ++rank;
  }
  // Past this line the wanted code was found, so all has at least one entry and all[0] is the
  // winner.
  if (mine < 0) return "ranked >20: " + Split(*whole[0], w) + strokes;
  return "ranked " + std::to_string(rank + 1) + ": score " + std::to_string(mine) + " against " +
         std::to_string(all[0].score) + " of " + report::Utf8(CODE_Ksa2Unicode(all[0].code)) + " " +
         Split(*whole[0], w) + strokes;
}

}  // namespace jamo
