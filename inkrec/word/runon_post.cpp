/*
 * Rewrites the codes of the paths in lattice row 0 so that look-alike letters and digits agree
 * with the rest of their word. RUNON_PostProcessing drives it: a single character is settled by
 * size and location, while a longer path is classed character by character, matched to a word
 * pattern and converted to it. Letter boxes taken from the ink then correct the case, which has to
 * come last because it works on the converted codes. Classes 50 to 55 and the pattern numbers are
 * the shared language of these steps.
 */
#include "word/runon_post.h"

#include "core/char_class.h"
#include "core/char_post.h"
#include "core/engine_state.h"
#include "core/features.h"
#include "disambig/euro_lang.h"
#include "word/runon_rules.h"

namespace {

constexpr u32 kDigits = RM_DIGIT;

// Class 50 is lower case, 51 upper case and 52 digit; 53 fits both cases, 54 fits lower case or
// digit, and 55 fits none. One character can therefore add to two of the sums in
// RUNON_GetPostPssInfo.
bool FitsLower(i32 cls) { return cls == 50 || cls == 53 || cls == 54; }
bool FitsUpper(i32 cls) { return cls == 51 || cls == 53; }
bool FitsDigit(i32 cls) { return cls == 52 || cls == 54; }

// Accented C, O and U, whose capital and small forms differ only in size.
bool SharedShapeLatin(u16 c) {
  return c == 0xC7 || (c >= 0xD2 && c <= 0xD6) || (c >= 0xD9 && c <= 0xDC) || c == 0xE7 || (c >= 0xF2 && c <= 0xF6) ||
         (c >= 0xF9 && c <= 0xFC);
}

bool SharedShapeExtA(u16 c) {
  return (c >= 0x106 && c <= 0x10D) || (c >= 0x14C && c <= 0x151) || (c >= 0x15A && c <= 0x161) ||
         (c >= 0x168 && c <= 0x175) || (c >= 0x179 && c <= 0x17E);
}

void SinglePath(RCCONTEXT* rc, RUNONPATH* path) {
  const u16 c = path->codes[0];
  const CvtBox& g = _pcvtData->box;
  const InkRect box{static_cast<i16>(g.minY), static_cast<i16>(g.minX), static_cast<i16>(g.maxX),
                    static_cast<i16>(g.maxY)};
  if (HasSameShapeUpper(ToLower(c)) && (rc->nRecMode & RM_LETTERS) == RM_LETTERS) {
    // Size decides the case, but the code changes only if the original mode allows the case it
    // would change to.
    if (zelIsUpperSize(c, _rtWritingArea, box, static_cast<i16>(_sizeRate))) {
      if (IsLowerMode(c) && (_nOrgRecMode & RM_UPPER)) path->codes[0] = ToUpper(c);
    } else if (IsUpperMode(c) && (_nOrgRecMode & RM_LOWER)) {
      path->codes[0] = ToLower(c);
    }
  }
  if ((rc->nRecMode & 0x4200) == RM_SYMBOL) {
    const u16 s = zelSymbolOfLocation(rc, c, &box, &_rtWritingArea);
    // A result of 0 or 5 leaves the code as the case step above left it.
    if (s != 0 && s != 5) path->codes[0] = s;
  }
}

struct Lines {
  i32 top;
  i32 mean;
  i32 base;
};

Lines LinesWithout(const RUNONLETTERS& boxes, const RUNONPATH* path, i32 from, i32 to, i32 length) {
  Lines l{};
  RUNON_GetLetterPosY(boxes, path, from, to, length, &l.top, &l.mean, &l.base);
  return l;
}

}  // namespace

i32 RUNON_SetPostPssMode(u16 code, const RUNONPATH* path, i32 position, i32 length) {
  const bool oneStroke = path->strokes[position] == 1;
  i32 cls;
  // These letters are settled before the set tests, so their class here wins whatever sets they
  // belong to.
  if (code == 'q' || code == 'g' || code == 'l') {
    cls = 50;
  } else if (code == 'n' && (position == 0 || position == length - 1) && oneStroke) {
    cls = 50;
  } else if (code == 'I') {
    cls = 51;
  } else if (RUNON_InCharSet(RunonSet::kLowerOnly, code)) {
    cls = 50;
  } else if (RUNON_InCharSet(RunonSet::kUpperOnly, code)) {
    cls = 51;
  } else if (RUNON_InCharSet(RunonSet::kDigitOnly, code)) {
    // The shared shapes must be tested before the two Latin ranges below, which contain them and
    // would give them a single case.
    cls = 52;
  } else if (RUNON_InCharSet(RunonSet::kCaseAlike, code) || SharedShapeLatin(code)) {
    cls = 53;
  } else if (code >= 0xC0 && code <= 0xDF) {
    cls = 51;
  } else if (code >= 0xE0 && code <= 0xFF) {
    cls = 50;
  } else if (code >= 0x100 && code <= 0x1B0 &&
             (SharedShapeExtA(code) || IsUpperEuropean(code) || IsLowerEuropean(code))) {
    cls = SharedShapeExtA(code) ? 53 : (IsUpperEuropean(code) ? 51 : 50);
  } else if (RUNON_InCharSet(RunonSet::kLowerOrDigit, code)) {
    cls = 54;
  } else {
    cls = 55;
  }
  // A second stroke settles some characters that are still ambiguous: a 5, 0 or 7 then counts as a
  // digit only, and a Z as a letter of either case.
  if ((cls == 54 || cls == 55) && !oneStroke) {
    if (code == '5' || code == '0' || code == '7') cls = 52;
    if (code == 'Z' || code == 'z') cls = 53;
    if (code == 'I') cls = 51;
    if (code == 'n') cls = 50;
  }
  return cls;
}

// Scores each pattern by how many characters fit it. Needs a length of 1 to 19, and positions
// zeroed by the caller with room for index 15; patterns without a split leave their entry alone.
i32 RUNON_GetPostPssInfo(i32* positions, const RUNONPATH* path, i32 length) {
  i32 cls[kRunonMaxChars];
  i32 s1 = 0, s2 = 0, s3 = 0;
  bool hasS = false;
  for (i32 i = 0; i < length; ++i) {
    cls[i] = RUNON_SetPostPssMode(path->codes[i], path, i, length);
    s1 += FitsLower(cls[i]);
    s2 += FitsUpper(cls[i]);
    s3 += FitsDigit(cls[i]);
    hasS = hasS || path->codes[i] == 'S' || path->codes[i] == 's';
  }
  i32 pattern;
  i32 score;
  // On ties lower case beats upper case, while a tie with digits goes to digits, unless all three
  // are equal and the word holds an S.
  if (s1 > s2 && s1 > s3) {
    pattern = 1, score = s1;
  } else if (s2 > s1 && s2 > s3) {
    pattern = 2, score = s2;
  } else if (s1 == s2 && s1 > s3) {
    pattern = 1, score = s1;
  } else if (s1 == s2 && s2 == s3 && hasS) {
    pattern = 1, score = s1;
  } else {
    pattern = 3, score = s3;
  }
  // Split patterns: {pattern, fits before, fits after, the last best split wins}.
  struct Split {
    i32 pattern;
    bool (*before)(i32);
    bool (*after)(i32);
    bool last;
    i32 best;
    i32 at;
  };
  Split splits[] = {{7, FitsLower, FitsDigit, false, -1, 0},
                    {10, FitsUpper, FitsDigit, false, -1, 0},
                    {14, FitsDigit, FitsLower, true, -1, 0},
                    {15, FitsDigit, FitsUpper, true, -1, 0}};
  // Classes 50, 50, 52, 52 score 3, 4 and 3 for pattern 7 at splits 1, 2 and 3, so it keeps split
  // 2. Starting best at -1 makes split 1 register even with a score of 0.
  for (Split& sp : splits) {
    for (i32 p = 1; p < length; ++p) {
      i32 sc = 0;
      for (i32 i = 0; i < length; ++i) sc += i < p ? sp.before(cls[i]) : sp.after(cls[i]);
      if (sc > sp.best || (sp.last && sc == sp.best)) {
        sp.best = sc;
        sp.at = p;
      }
    }
    positions[sp.pattern] = sp.at;
  }
  // Score for a capital followed by lower case. A first class of 51 is not in s1 and adds one, so
  // 51, 50, 50 gives 3 against 2 for plain lower case; a 53 is already counted and only ties.
  const i32 capital = cls[0] == 51 ? s1 + 1 : (cls[0] == 53 ? s1 : s1 - 1);
  const i32 order[][2] = {
      {7, splits[0].best}, {8, capital}, {10, splits[1].best}, {14, splits[2].best}, {15, splits[3].best}};
  for (const auto& o : order) {
    // A mixed pattern must score strictly more, so ties keep the plain pattern or the earlier
    // entry of the list.
    if (o[1] > score) {
      pattern = o[0];
      score = o[1];
    }
  }
  return pattern;
}

// Maps by likeness of shape as well as by case, so '6' and 'G' both become 'b'. Codes without a
// rule, such as 'A' or 'R', stay as they are.
void RUNON_IntoLower(RUNONPATH* path, i32 from, i32 to) {
  for (i32 i = from; i < to; ++i) {
    u16& c = path->codes[i];
    switch (c) {
      case '1': c = 'l'; break;
      case '2':
      case 'Z': c = 'z'; break;
      case '6':
      case 'B':
      case 'G': c = 'b'; break;
      case '7':
      case 'N': c = 'n'; break;
      case '8':
      case '9': c = 'q'; break;
      case 'T': c = 'i'; break;
      default:
        if (OneOf(c, {'C', 'D', 'F', 'H', 'J', 'K', 'M', 'O', 'P', 'S', 'U', 'V', 'W', 'X', 'Y'})) {
          c = static_cast<u16>(c + 32);
        } else if (c >= 0xC0 && c <= 0xDE && c != 0xD7) {
          c = static_cast<u16>(c + 32);
        } else if (c >= 0x100 && c <= 0x1B0) {
          c = ToLower(c);
        }
        break;
    }
  }
}

void RUNON_IntoUpper(RUNONPATH* path, i32 from, i32 to) {
  for (i32 i = from; i < to; ++i) {
    u16& c = path->codes[i];
    switch (c) {
      case '1':
      case 'i':
      case 'l': c = 'I'; break;
      case '2':
      case 'z': c = 'Z'; break;
      case '6':
      case 'o': c = 'O'; break;
      case '7':
      case 'n': c = 'N'; break;
      case 'g':
      case 's': c = 'S'; break;
      // The capital of this letter lies outside Latin-1; subtracting 32 would give 0xDF, the sharp
      // s.
      case 0xFF: c = 0x178; break;
      default:
        if (OneOf(c, {'a', 'b', 'c', 'f', 'h', 'j', 'k', 'm', 'p', 't', 'u', 'v', 'w', 'x', 'y'})) {
          c = static_cast<u16>(c - 32);
        } else if (c >= 0xE0 && c <= 0xFE && c != 0xF7) {
          c = static_cast<u16>(c - 32);
        } else if (c >= 0x100 && c <= 0x1B0) {
          c = ToUpper(c);
        }
        break;
    }
  }
}

// Letters with no digit likeness are kept, so the range may still hold letters afterwards.
void RUNON_IntoDigit(RUNONPATH* path, i32 from, i32 to) {
  for (i32 i = from; i < to; ++i) {
    u16& c = path->codes[i];
    switch (c) {
      case 'L':
      case 'l': c = '1'; break;
      case 'O':
      case 'o': c = '0'; break;
      case 'S':
      case 's': c = '5'; break;
      case 'Z':
      case 'z':
        // A two-stroke Z is crossed, which a 2 never is.
        if (path->strokes[i] == 1) c = '2';
        break;
      case 'a':
      case 'e':
      case 'g':
      case 'q': c = '9'; break;
      case 'b': c = '6'; break;
      case 'n': c = '7'; break;
      default: break;
    }
  }
}

// Hands out the ink's strokes in order by the path's stroke counts: counts 1, 2, 1 give the ranges
// [0, 1), [1, 3) and [3, 4). The counts must therefore not exceed the strokes in the ink.
RUNONLETTERS RUNON_SetBoundData(const ZelInk* ink, const RUNONPATH* path, i32 length) {
  RUNONLETTERS boxes{};
  i32 start = 0;
  for (i32 i = 0; i < length; ++i) {
    const i32 end = start + path->strokes[i];
    const InkRect r = RUNON_StrokeBox(ink, start, end);
    boxes.top[i] = r.top;
    boxes.bottom[i] = r.bottom;
    start = end;
  }
  return boxes;
}

// Estimates the word's lines as the mean of what each letter outside [from, to) implies by its
// form. An 'a' from 40 to 60 and a 'g' from 40 to 80 both imply top 20, mean 40 and base 60. With
// no letters left all three are 0.
void RUNON_GetLetterPosY(const RUNONLETTERS& boxes, const RUNONPATH* path, i32 from, i32 to, i32 length, i32* topLine,
                         i32* meanLine, i32* baseLine) {
  i32 top = 0, mean = 0, base = 0, count = 0;
  for (i32 i = 0; i < length; ++i) {
    if (i >= from && i < to) continue;
    const u16 c = path->codes[i];
    const i32 t = boxes.top[i];
    const i32 b = boxes.bottom[i];
    const i32 h = b - t;
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || OneOf(c, {'b', 'd', 'f', 'h', 'k', 'l'})) {
      top += t, mean += (t + b) / 2, base += b;
    } else if (OneOf(c, {'g', 'p', 'q', 'y'})) {
      top += t - h / 2, mean += t, base += t + h / 2;
    } else if (c == 'i' || c == 't') {
      top += t - h / 3, mean += t + h / 3, base += b;
    } else if (c == 'j') {
      top += t - h / 5, mean += t + h / 5, base += b - 2 * h / 5;
    } else {
      top += 2 * t - b, mean += t, base += b;
    }
    ++count;
  }
  *topLine = count ? top / count : 0;
  *meanLine = count ? mean / count : 0;
  *baseLine = count ? base / count : 0;
}

// A from of -1 asks for the all-capitals check. Otherwise letters in [from, to) have their case
// judged against the lines of the others, and letters outside it get only height corrections.
void RUNON_ChangeCase(const RCCONTEXT* rc, const RUNONLETTERS& boxes, RUNONPATH* path, i32 from, i32 to, i32 length) {
  if (from == -1) {
    // An all-capital word whose later letters sit low is a capitalised one.
    const i32 t = boxes.top[0];
    const i32 h = boxes.bottom[0] - boxes.top[0];
    for (i32 j = 1; j < length; ++j) {
      const u16 c = path->codes[j];
      if (c == 'I' || c == 'K') continue;
      if (!RUNON_InCharSet(RunonSet::kCaseAlike, c) && !RUNON_InCharSet(RunonSet::kLetterOrDigit, c)) continue;
      // The first letter that passes the filters decides for the whole word. With a first letter
      // from 10 to 60 the limit is 30: a top at 30 keeps the capitals, one at 31 lowers every
      // letter after the first.
      if (boxes.top[j] <= t + 2 * h / 5) return;
      for (i32 i = 1; i < length; ++i) {
        u16& x = path->codes[i];
        // RUNON_IntoUpper turned 'l' into 'I', so it goes back to 'l' rather than to 'i'.
        if (x == 'I') {
          x = 'l';
        } else if (IsUpperMode(x)) {
          x = ToLower(x);
        }
      }
      return;
    }
    return;
  }
  const Lines all = LinesWithout(boxes, path, from, to, length);
  // A zero base is how RUNON_GetLetterPosY reports that no letters were left to measure against.
  if (all.base == 0) return;
  const i32 d = all.base - all.top;
  for (i32 j = 0; j < length; ++j) {
    u16& c = path->codes[j];
    const i32 h = boxes.bottom[j] - boxes.top[j];
    if (j >= from && j < to) {
      // Only the first letter can be raised for its height. Any letter in the range is lowered
      // when under five eighths of the line distance, which is below 50 when d is 80.
      if (j == 0 && h > d) {
        if (OneOf(c, {'o', 'c', 'u', 's', 'w', 'v', 'z', 'x', 'm', 'a', 'n'})) c = ToUpper(c);
      } else if (8 * h < 5 * d) {
        if (OneOf(c, {'O', 'C', 'U', 'S', 'W', 'V', 'Z', 'X', 'M', 'A', 'N'})) c = ToLower(c);
        if (c == 'L') c = 'c';
        if (c == '2') c = 'z';
      }
      if (j == 0) {
        const CvtData* cvt = _pcvtData;
        // A second stroke starting within the top quarter of the first one's height marks a
        // capital. Strokes 0 and 1 are read directly, which is why this applies to the first
        // letter alone.
        if (c == 'k' && cvt != nullptr && cvt->nStrokes > 1 &&
            cvt->strokes[1].box.minY < cvt->strokes[0].box.minY + cvt->strokes[0].box.h / 4) {
          c = 'K';
        }
        if ((c == 'y' || c == 'p') && boxes.top[j] < all.top) c = ToUpper(c);
      }
      continue;
    }
    // The letter is left out of its own reference lines so that its height cannot sway the result.
    const Lines own = LinesWithout(boxes, path, j, j + 1, length);
    const i32 dj = own.base - own.top;
    // With dj at 80, an 'h' under 45 becomes 'n', a 'j' from 45 to 59 becomes 'i' and an 'i' over
    // 160 becomes 'j'.
    if (16 * h < 9 * dj) {
      if (c == 'h') c = 'n';
    } else if (16 * h < 12 * dj) {
      if (c == 'j') c = 'i';
    } else if (h > 2 * dj) {
      if (c == 'i') c = 'j';
    }
    // Accented i and l are told apart by height, if the alphabet in use has the other one. Heights
    // from dj to 1.25 dj change nothing, so borderline letters keep their reading.
    if (h < dj && c == 0x13A && zelIsValidEuroAlpha(rc, 0xED, _bAlnumWordRec)) {
      c = 0xED;
    } else if (5 * dj < 4 * h && c == 0xED && zelIsValidEuroAlpha(rc, 0x13A, _bAlnumWordRec)) {
      c = 0x13A;
    }
  }
}

// Picks the letters whose case is in doubt: those before the split for 7 and 10, those after it
// for 14 and 15. Pattern 3 needs no case work.
void RUNON_CorrectCases(const RCCONTEXT* rc, const RUNONLETTERS& boxes, i32 pattern, RUNONPATH* path, i32 split,
                        i32 length) {
  if (length < 2 || pattern < 1 || pattern > 15) return;
  switch (pattern) {
    case 1: RUNON_ChangeCase(rc, boxes, path, 0, 1, length); break;
    case 2: RUNON_ChangeCase(rc, boxes, path, -1, length, length); break;
    case 7:
    case 10: RUNON_ChangeCase(rc, boxes, path, 0, split, length); break;
    case 8:
      RUNON_ChangeCase(rc, boxes, path, 0, 1, length);
      if (length == 2) RUNON_ChangeCase(rc, boxes, path, 1, 2, length);
      break;
    case 9:
      if (length == 2) RUNON_ChangeCase(rc, boxes, path, 1, 2, length);
      break;
    case 14:
    case 15: RUNON_ChangeCase(rc, boxes, path, split, length, length); break;
    default: break;
  }
}

void RUNON_PostProcessing(RCCONTEXT* rc, const ZelInk* ink) {
  if (_pppRes == nullptr || _pcvtData == nullptr) return;
  // nCand may exceed the records of a row, so both limits are needed.
  for (i32 i = 0; i < rc->nCand && i < kRunonPathLen; ++i) {
    RUNONPATH* path = _pppRes[0][i];
    if (path->distance >= kRunonEmptyPath) continue;
    const i32 length = RUNON_PathLength(path);
    if (length == 0) continue;
    if (length == 1) {
      SinglePath(rc, path);
      continue;
    }
    i32 positions[kPostPatterns] = {};
    const i32 pattern = RUNON_GetPostPssInfo(positions, path, length);
    // Without a letter mode the path keeps its codes, since the conversions and case rules below
    // are meant for words with letters.
    if (!(rc->nRecMode & RM_LETTERS)) continue;
    const i32 p = positions[pattern];
    const bool digits = (rc->nRecMode & kDigits) != 0;
    switch (pattern) {
      case 1: RUNON_IntoLower(path, 0, length); break;
      case 2: RUNON_IntoUpper(path, 0, length); break;
      case 3:
        // Digits are written only when the mode allows them; otherwise that part of the path keeps
        // its codes.
        if (digits) RUNON_IntoDigit(path, 0, length);
        break;
      case 7:
        RUNON_IntoLower(path, 0, p);
        if (digits) RUNON_IntoDigit(path, p, length);
        break;
      case 8:
        RUNON_IntoUpper(path, 0, 1);
        RUNON_IntoLower(path, 1, length);
        break;
      case 10:
        RUNON_IntoUpper(path, 0, p);
        if (digits) RUNON_IntoDigit(path, p, length);
        break;
      case 14:
        if (digits) RUNON_IntoDigit(path, 0, p);
        RUNON_IntoLower(path, p, length);
        break;
      case 15:
        if (digits) RUNON_IntoDigit(path, 0, p);
        RUNON_IntoUpper(path, p, length);
        break;
      default: break;
    }
    // The conversions change codes but not stroke counts, so the boxes still match the letters.
    const RUNONLETTERS boxes = RUNON_SetBoundData(ink, path, length);
    RUNON_CorrectCases(rc, boxes, pattern, path, p, length);
  }
}
