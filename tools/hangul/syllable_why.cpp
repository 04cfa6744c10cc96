#include "syllable_why.h"

#include <algorithm>
#include <cstdio>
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

namespace jamo {
namespace {

constexpr u16 kInitialBits = 0x7C00;
constexpr u16 kVowelBits = 0x3E0;
constexpr u16 kFinalBits = 0x1F;

bool Live(const HANGULCAND& c) { return c.score != kHangulNoScore; }

bool Holds(const HANGULCAND (&list)[2], u16 code) {
  for (const HANGULCAND& c : list) {
    if (!Live(c)) break;
    if (c.code == code) return true;
  }
  return false;
}

std::string Utf8(u32 u) {
  if (u < 0x800 || u > 0xFFFF) return "?";
  const char s[4] = {static_cast<char>(0xE0 | u >> 12), static_cast<char>(0x80 | ((u >> 6) & 0x3F)),
                     static_cast<char>(0x80 | (u & 0x3F)), 0};
  return s;
}

std::string Jamo(u16 ksaField) { return Utf8(CODE_Ksa2Unicode(kKsaMarker | ksaField)); }

// Strokes and points of a hypothesis, and whether they are the written split.
std::string Split(const JUNGCAND& j, const WrittenSyllable& w) {
  const u8* ss = _udSampling.strokeStart;
  const bool starts = j.firstPoint == ss[j.firstStroke];
  const bool ends = j.lastPoint == ss[j.lastStroke + 1] - 1;
  const bool right = j.firstStroke == w.parts[0] && starts && j.lastStroke == w.parts[0] + w.parts[1] - 1 &&
                     (w.runOn ? !ends : ends);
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
  if (cls < 0) return "class none";
  static MatchWork work{};
  const i32 s = cls / 48;
  i32 best = kHangulNoScore, at = -1, here = kHangulNoScore, own = 0;
  for (i32 c = 48 * s; c < 48 * s + 48; ++c) {
    const JasoClassHeader& h = _udClassHeader[c];
    const u8* m = _ucModels + h.offset;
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
  const u8* ss = _udSampling.strokeStart;
  const PREPDATA* rec = &_udPrepData;
  JUNGCAND copy = j;
  if (j.firstPoint != ss[j.firstStroke] || j.lastPoint != ss[j.lastStroke + 1] - 1) {
    static PREPDATA retouched;
    std::memset(&retouched, 0, sizeof retouched);
    MAIN_RetouchPreprocessedData(&copy, &_udPrepData, &_udSampling, &retouched);
    rec = &retouched;
  } else {
    copy.recFirstStroke = j.firstStroke;
    copy.recEndStroke = static_cast<u8>(j.lastStroke + 1);
  }
  const i32 first = final ? copy.recEndStroke : 0, end = final ? rec->nStrokes : copy.recFirstStroke;
  JASOSAMPLE t{};
  const i16 cls = CLAS_PreClassification(rec, first, end, final ? kJasoKindFinal : kJasoKindInitial,
                                         final ? j.jung : 0, &t);
  return " " + ClassLine(t, cls, code) + " [" + std::to_string(end - first) + " strokes]";
}

}  // namespace

std::string WhyLoneMissed(u16 unicode) {
  JASOSAMPLE t{};
  const i16 cls = CLAS_PreClassification(&_udPrepData, 0, _udPrepData.nStrokes, kJasoKindInitial, 0, &t);
  return std::to_string(_udPrepData.nStrokes) + " strokes, " +
         ClassLine(t, cls, static_cast<u16>(CODE_Unicode2Ksa(unicode)) & kInitialBits);
}

std::string WhyMissed(const WrittenSyllable& w) {
  const u16 want = static_cast<u16>(CODE_Unicode2Ksa(w.unicode));
  const u16 cho = want & kInitialBits, jung = want & kVowelBits, jong = static_cast<u16>((want & kFinalBits) << 10);
  const i32 n = std::min<i32>(_cJungCand, kJungCandMax);
  const int written = w.parts[0] + w.parts[1] + w.parts[2];
  const std::string strokes = " (" + std::to_string(_udSampling.nStrokes) + " strokes of " +
                              std::to_string(written) + (w.runOn ? ", run on" : "") + "; ways " +
                              std::to_string(w.ways[0]) + std::to_string(w.ways[1]) + std::to_string(w.ways[2]) + ")";

  std::vector<const JUNGCAND*> vowel;
  std::set<std::string> others;
  for (i32 i = 0; i < n; ++i) {
    const JUNGCAND& j = _udJungCand[i];
    if ((j.jung & ~kJungRereadBits) == jung) vowel.push_back(&j);
    else others.insert(Jamo(j.jung & ~kJungRereadBits));
  }
  if (vowel.empty()) {
    std::string found;
    for (const std::string& o : others) found += o;
    return "no vowel: found {" + found + "}" + strokes;
  }
  std::vector<const JUNGCAND*> live;
  for (const JUNGCAND* j : vowel)
    if (j->score != kHangulNoScore) live.push_back(j);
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
    if (jong == 0 ? j->jongWidth == 0 : j->jongWidth != 0 && Holds(j->jong, jong)) whole.push_back(j);
  }
  if (whole.empty()) {
    const JUNGCAND& j = *withCho[0];
    if (jong == 0) return "extra final: " + Split(j, w) + strokes;
    if (j.jongWidth == 0 && Live(j.jong[0])) return "no final part: " + Split(j, w) + strokes;
    if (!Live(j.jong[0])) return "final rejected: " + Split(j, w) + ClassOf(j, true, jong) + strokes;
    return "final missed: read " + Jamo(j.jong[0].code) + (Live(j.jong[1]) ? Jamo(j.jong[1].code) : "") + " " +
           Split(j, w) + ClassOf(j, true, jong) + strokes;
  }

  const u32 v = (jung >> 5) & 0x1F;
  bool joins = false;
  for (const JUNGCAND* j : whole) {
    const u8* ss = _udSampling.strokeStart;
    const bool choJoins = j->firstPoint == ss[j->firstStroke] || _cCJConnectInfo[(cho >> 10) + 32 * v];
    const bool jongJoins = jong == 0 || j->lastPoint == ss[j->lastStroke + 1] - 1 || _cJJConnectInfo[(jong >> 10) + 32 * v];
    joins = joins || (choJoins && jongJoins);
  }
  if (!joins) return "join table: " + Split(*whole[0], w) + strokes;

  // Compose again and rank what the composition gave.
  RCCONTEXT rc{};
  rc.nCand = 20;
  rc.nRecMode = RM_HANGUL_KSC | RM_UNICODE;
  MAIN_MakeResultListing(&rc, nullptr);
  std::vector<HANGULCAND> all(_udHangulCand, _udHangulCand + _cHangulCount);
  std::stable_sort(all.begin(), all.end(), [](const HANGULCAND& a, const HANGULCAND& b) { return a.score < b.score; });
  std::vector<u16> seen;
  i32 rank = 0, mine = -1;
  for (const HANGULCAND& c : all) {
    if (std::find(seen.begin(), seen.end(), c.code) != seen.end()) continue;
    seen.push_back(c.code);
    if (c.code == want) {
      mine = c.score;
      break;
    }
    ++rank;
  }
  if (mine < 0) return "ranked >20: " + Split(*whole[0], w) + strokes;
  return "ranked " + std::to_string(rank + 1) + ": score " + std::to_string(mine) + " against " +
         std::to_string(all[0].score) + " of " + Utf8(CODE_Ksa2Unicode(all[0].code)) + " " + Split(*whole[0], w) +
         strokes;
}

}  // namespace jamo
