/*
 * Describes how a character sits on the writing line and which look-alike could take its place
 * there. The code's range selects a table; one kind of table gives the position class from which
 * GetBasePosition estimates baseline and height, the other lists alternatives with a rule for
 * each. Look-alikes are walked through one global iterator, filtered by mode, languages and
 * candidate list. GetShiftMethod looks up a single pair and tests its rule against the box, which
 * also restarts that iterator, so it must not be called in the middle of a walk.
 */
#include "core/code_position.h"

#include "core/char_class.h"
#include "core/int_math.h"
#include "core/kana_class.h"
#include "core/kana_tables.h"
#include "disambig/euro_lang.h"

SHAPEITER _udShapeIter = {nullptr, -1, 0};

namespace {

constexpr u32 kMixSensitiveLimit = 0x3F8;
constexpr u32 kMixSymbols = 0x80;
constexpr u32 kLowLanguageBits = 0x7FFFFFFF;

// The length comes from the array type, so a resized table needs no change here.
template <i32 N>
const OffsetRow* Rows(const OffsetRow (&t)[N], i32* n) {
  *n = N;
  return t;
}

const OffsetRow* OffsetTable(u16 code, i32* n) {
  if (code <= 0x7E) return Rows(kOffsetAscii, n);
  if (code <= 0xFF) return Rows(kOffsetLatin1, n);
  if (code <= 0x1CC) return Rows(kOffsetLatinExA, n);
  if (code >= 0x401 && code <= 0x491) return Rows(kOffsetCyrillic, n);
  if (code >= 0x3041 && code <= 0x30FE) return Rows(kOffsetKana, n);
  *n = 0;
  return nullptr;
}

const SAMESHAPE* ShapeTable(u16 code, i16* n) {
  // Ranges match OffsetTable, except that ASCII and both Latin blocks share one table here.
  if (code <= 0x1CC) {
    *n = static_cast<i16>(sizeof kShapeLatin / sizeof kShapeLatin[0]);
    return kShapeLatin;
  }
  if (code >= 0x401 && code <= 0x491) {
    *n = static_cast<i16>(sizeof kShapeCyrillic / sizeof kShapeCyrillic[0]);
    return kShapeCyrillic;
  }
  if (code >= 0x3041 && code <= 0x30FE) {
    *n = static_cast<i16>(sizeof kShapeKana / sizeof kShapeKana[0]);
    return kShapeKana;
  }
  *n = 0;
  return nullptr;
}

// Scans the iterator's table from row `from` for the next acceptable row.
i32 ScanSameShape(const RCCONTEXT* ctx, u16 code, u16 alt, SAMESHAPE* out, const RCRESULT* list, i32 from) {
  SHAPEITER& it = _udShapeIter;
  if (it.table != nullptr && from >= 0) {
    for (i32 r = from; r < it.count; ++r) {
      const SAMESHAPE& row = it.table[r];
      if (row.code != code) continue;
      // With alt 0 an alternative need only be allowed in the current mode. A named alt must match
      // exactly, and FindFirst has already checked its mode.
      if (alt == 0 ? !AOFFSET_IsCodeInMode(ctx, row.alt, _bAlnumWordRec) : row.alt != alt) continue;
      if (!AOFFSET_IsInCand(ctx, list, row.alt)) continue;
      // The saved row is where FindNext resumes, one further on. Running out sets it to -1, which
      // makes later FindNext calls return 0; out is not written then.
      it.row = static_cast<i16>(r);
      *out = row;
      return 1;
    }
  }
  it.row = -1;
  return 0;
}

}  // namespace

i32 AOFFSET_GetOffsetOfCode(u16 code) {
  i32 n = 0;
  const OffsetRow* rows = OffsetTable(code, &n);
  // Stops at the first larger code, so the tables must be sorted by code in ascending order. An
  // unlisted code has class 0, the same as a plain one on the baseline.
  for (i32 i = 0; i < n && rows[i].code <= code; ++i) {
    if (rows[i].code == code) return rows[i].cls;
  }
  return 0;
}

i32 AOFFSET_GetBasePosition(u16 code, const InkRect* box, BASEPOS* out) {
  // out is left unwritten for code 0, so check the result first.
  if (code == 0) return 0;
  const i32 t = box->top, l = box->left, r = box->right, b = box->bottom;
  // The height counts both end rows, the width does not. Rows grow downwards: adding to b puts the
  // baseline below the ink.
  const i32 h = b + 1 - t;
  const i32 w = r - l;
  const i32 cls = AOFFSET_GetOffsetOfCode(code);
  i32 base = b;
  i32 height = h;
  // For a box from row 10 to 39, h is 30: class 1 gives base 39 and height 60, class 3 gives base
  // 29 and height 20, class 8 gives base 54 and height 60. Unlisted classes keep the bottom and
  // height of the box.
  switch (cls) {
    case 1: height = 2 * h; break;
    case 2: base = (t + b) / 2; break;
    case 3:
      base = (2 * b + t) / 3;
      height = 2 * h / 3;
      break;
    case 4: height = 5 * h / 4; break;
    case 5: height = 2 * h / 3; break;
    case 6:
      base = b + h / 4;
      height = 5 * h / 4;
      break;
    case 8:
      base = b + h / 2;
      height = 2 * h;
      break;
    case 9:
      base = (t + b) / 2;
      // Very flat ink would give a useless estimate, so up to a difference of 7 rows a fixed 21 is
      // used; at 8 rows the formula gives 27. Class 15 has the same floor.
      height = b - t > 7 ? 3 + 3 * (b - t) : 21;
      break;
    case 10:
      base = (t + b) / 2;
      height = 1;
      break;
    case 11:
      base = (t + b) / 2;
      // Classes 11, 12, 13 and 16 derive the height from the width of the ink, not from its
      // height.
      height = 3 * w / 2;
      break;
    case 12:
    case 13:
      base = b + w;
      height = 3 * w / 2;
      break;
    case 14:
      base = b + 3 * (b - t) / 2;
      height = 5 * (b - t) / 2;
      break;
    case 15:
      height = b - t > 7 ? (5 * (b - t) + 5) / 2 : 21;
      base = t + height;
      break;
    case 16:
      base = b + w / 2;
      height = w;
      break;
    default: break;
  }
  out->cls = cls;
  out->center = to_i16((l + r) / 2);
  out->base = to_i16(base);
  out->height = to_i16(height);
  return 1;
}

i32 AOFFSET_SensitiveCode(u16 code) {
  return code == 'g' || code == '9' || code == 'e' || code == 'q' || code == ',' || code == '\'' ? 1 : 0;
}

i32 AOFFSET_IsInCand(const RCCONTEXT* ctx, const RCRESULT* list, u16 code) {
  // Codes other than the sensitive ones pass without a look at the list. A sensitive one needs the
  // recognizer's own support.
  if (!AOFFSET_SensitiveCode(code)) return 1;
  if (list == nullptr) return 0;
  const i32 limit = (ctx->nMixMode & kMixSensitiveLimit) ? 80 : 1000;
  const i32 n = list->nCand < kMaxCands ? list->nCand : kMaxCands;
  // The scan ends at the first distance over the limit, so the list must ascend. With limit 80 and
  // distances 20, 90, the second entry is never compared.
  for (i32 i = 0; i < n && list->cand[i].distance <= limit; ++i) {
    if (list->cand[i].code == code) return 1;
  }
  return 0;
}

i32 AOFFSET_IsCodeInMode(const RCCONTEXT* ctx, u16 code, i32 wordFlag) {
  const u32 mode = ctx->nRecMode;
  if ((mode & RM_LETTERS) && ((ctx->nEuroLang1 | ctx->nEuroLang2) & kLowLanguageBits)) {
    // With letters and a language set, this answer is final; the symbol, digit and kana tests
    // below are not reached.
    return zelIsValidEuroAlpha(ctx, code, wordFlag);
  }
  if (mode & RM_SYMBOL) {
    const i32 symbol = (ctx->nMixMode & kMixSymbols) ? IsMixSymbolMode(ctx, code) : IsSymbolMode(ctx, code);
    if (symbol) return 1;
  }
  if ((mode & RM_UPPER) && IsUpperAlpha(code)) return 1;
  if ((mode & RM_LOWER) && IsLowerAlpha(code)) return 1;
  if ((mode & RM_DIGIT) && IsNumericMode(code)) return 1;
  if ((mode & RM_HIRAGANA) && IsHiraganaCode(code)) return 1;
  if ((mode & RM_KATAKANA) && IsKatakanaCode(code)) return 1;
  return 0;
}

i32 AOFFSET_FindFirstSameShape(const RCCONTEXT* ctx, u16 code, u16 alt, SAMESHAPE* out, const RCRESULT* list) {
  _udShapeIter.table = ShapeTable(code, &_udShapeIter.count);
  _udShapeIter.row = -1;
  if (alt != 0 && !AOFFSET_IsCodeInMode(ctx, alt, _bAlnumWordRec)) {
    // Dropping the table leaves no walk to continue, and row is already -1.
    _udShapeIter.table = nullptr;
    return 0;
  }
  return ScanSameShape(ctx, code, alt, out, list, 0);
}

i32 AOFFSET_FindNextSameShape(const RCCONTEXT* ctx, u16 code, u16 alt, SAMESHAPE* out, const RCRESULT* list) {
  // Pass the same code and alt as to FindFirst: the table is not chosen again here.
  if (_udShapeIter.row < 0) return 0;
  return ScanSameShape(ctx, code, alt, out, list, _udShapeIter.row + 1);
}

u16 AOFFSET_GetFirstSameShapeCode(const RCCONTEXT* ctx, u16 code, const RCRESULT* list) {
  SAMESHAPE row;
  return AOFFSET_FindFirstSameShape(ctx, code, 0, &row, list) ? row.alt : 0;
}

u16 AOFFSET_GetNextSameShapeCode(const RCCONTEXT* ctx, u16 code, const RCRESULT* list) {
  SAMESHAPE row;
  return AOFFSET_FindNextSameShape(ctx, code, 0, &row, list) ? row.alt : 0;
}

u8 AOFFSET_GetNumSameShapeCode(const RCCONTEXT* ctx, u16 code, const RCRESULT* list) {
  i32 classes[32];
  i32 n = 0;
  for (u16 alt = AOFFSET_GetFirstSameShapeCode(ctx, code, list); alt != 0;
       alt = AOFFSET_GetNextSameShapeCode(ctx, code, list)) {
    const i32 cls = AOFFSET_GetOffsetOfCode(alt);
    bool seen = false;
    // Counts distinct position classes, not codes: alternatives of classes 0, 0 and 3 give 2. The
    // walk runs to its end and uses up the global iterator.
    for (i32 i = 0; i < n; ++i) seen = seen || classes[i] == cls;
    if (!seen && n < 32) classes[n++] = cls;
  }
  return static_cast<u8>(n);
}

i32 AOFFSET_GetShiftMethod(const RCCONTEXT* ctx, const RCRESULT* list, u16 code, u16 alt, i32 h, i32 base,
                           const InkRect* box) {
  SAMESHAPE row;
  if (code == 0 || alt == 0 || !AOFFSET_FindFirstSameShape(ctx, code, alt, &row, list)) return kShiftRefused;
  // Rules 0 to 3 need capitals to be allowed, rules 4 to 9 small letters.
  if (row.rule <= 3 && !(ctx->nRecMode & RM_UPPER)) return kShiftRefused;
  if (row.rule >= 4 && row.rule <= 9 && !(ctx->nRecMode & RM_LOWER)) return kShiftRefused;
  const i32 t = box->top, b = box->bottom;
  const i32 boxH = b + 1 - t;
  // Reference rows for the tests below: d is the top of a character of height h, u the top of one
  // half as tall again, v the top of the lowest third. For h 40 and base 100 they are 61, 41 and
  // 88.
  const i32 d = base - h + 1;
  const i32 u = base + 1 - 3 * h / 2;
  const i32 v = base + 1 - h / 3;
  bool refused = false;
  switch (row.rule) {
    case 0:
    // The top must come within a fifth of the way from d to the baseline. With the numbers above,
    // 5 * t may not exceed 344, so row 68 is accepted and 69 refused.
    case 4: refused = 5 * t > base + 4 * d; break;
    case 1:
    case 5: refused = 5 * t > base + 4 * u; break;
    case 2: refused = 3 * d + base < 4 * t; break;
    case 3: refused = base < b; break;
    case 6: refused = 10 * t < 3 * base + 7 * u; break;
    case 7: refused = 3 * t < base + 2 * d; break;
    case 8: refused = base + d > 2 * t; break;
    case 9: refused = base > b; break;
    // Rules 14 and 16 want ink of at most half the line height, low for 14 and in the upper half
    // for 16. Rule 15 wants it at least that tall, with its top above the middle.
    case 14: refused = h < 2 * (b - t) || t < v; break;
    case 15: refused = h > 2 * (b - t) || t > base - h / 2; break;
    case 16: refused = h < 2 * (b - t) || b > base - h / 2; break;
    case 17: refused = base - h / 3 >= t; break;
    case 18: refused = base - h / 3 < b; break;
    case 19:
    case 20: {
      // Percentages of the small form: its largest height and how far down
      // the line its top sits. A kana without a small form cannot shift.
      u16 rec[4] = {row.rule == 19 ? code : alt, 0, 0, 0};
      if (!GetSmallKanaInfo(rec)) return kShiftRefused;
      const i32 a = rec[2], p = rec[3];
      if (row.rule == 19) {
        refused = 100 * boxH > a * h || 100 * t < (100 - p) * base + p * d;
      } else {
        refused = 100 * boxH < a * h && 100 * t > (100 - p) * base + p * d;
      }
      break;
    }
    // A rule without a case has no placement test and returns its method.
    default: break;
  }
  return refused ? kShiftRefused : row.method;
}
