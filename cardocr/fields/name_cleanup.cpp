// The name line checked against the Chinese surname and given-name lists.
#include "classify/chs_surnames.h"
#include "classify/word_dict.h"
#include "fields/cleanup.h"
#include "fields/line_text.h"
#include "fields/result_lines.h"

namespace {

// Sorted by code; 佳 stands twice.
constexpr char16_t kGivenNameChars[] =
    u"世东中丹丽义之乐云亚亨亮仁以仪伊会伟伯佳佳俊信倩健元先光克全兰兴军冠冰凝凡凤刚利力功勇勤华博卫卿厚友发可叶君启和"
    u"咏哲善嘉园固国坚士壮天奇妍妹姣姬娅娜娟娣娥娴婉婕婵婷媛子学宁宇安宏宜家富寒山岚岩峰巍巧帅希平广庆康建弘强彩彪彬影"
    u"德心志思怡悦惠慧成才承振政敏敬文斌新旭时昌明星春昭晓晨晶月有朋朗杰松林枝枫柔栋树桂梁梅梦楠榕欢欣武毅毓民永江河波"
    u"泰泽洁洋浩海涛淑清滢澜炎燕爱爽玉环玲珊珍珠琛琦琬琰琳琴琼瑗瑞瑶瑾璐璧生畅盛眉真硕磊祥福秀秋竹策筠素红纨纯绍维美群"
    u"羽翔翠翰聪育腾致舒航良艳艺芝芬芳芸苑若英茂茗茜荔荣荷莉莎莲莺菁菊菲萍蓉蓓蕊薇融行裕言诚谦豪贞贵超轮辉辰达进邦钧锦"
    u"雁雄雅雪霄震霞霭露青静韵顺颖风飘飞香馥馨鸣鹏黛龙";
constexpr i32 kGivenNameCount = static_cast<i32>(sizeof kGivenNameChars / sizeof kGivenNameChars[0]) - 1;
// The count leaves out the literal's closing 0. A character added to the list must go in by code
// order, or the binary search below can miss entries, and this number must change with it.
static_assert(kGivenNameCount == 304);

}  // namespace

// Answers 1 when c is in the given-name list above. The first and last entries bound the binary
// search, so codes outside them are refused at once. The doubled 佳 does no harm, as either copy
// gives the same answer.
i32 IsFrequentChnLastName(u16 c) {
  if (c < static_cast<u16>(kGivenNameChars[0]) || c > static_cast<u16>(kGivenNameChars[kGivenNameCount - 1])) return 0;
  i32 lo = 0;
  i32 hi = kGivenNameCount - 1;
  while (lo <= hi) {
    const i32 mid = (lo + hi) / 2;
    const u16 m = static_cast<u16>(kGivenNameChars[mid]);
    if (m == c) return 1;
    if (m < c) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return 0;
}

i32 GetSimpAndTradChnNumInLine(LayoutContext* ctx, const u16* text, i32 start, i32 end, i32* simplified,
                               i32* traditional) {
  // On a bad or empty span the two counts are not written, so callers set them beforehand.
  if (text == nullptr || start < 0 || end <= start) return 0;
  i32 s = 0;
  i32 t = 0;
  for (i32 k = start; k < end; k++) {
    if (!IsChineseCode(text[k])) continue;
    // A character counts as traditional when SimplifiedChs changes it. Characters that are the
    // same in both scripts therefore count as simplified.
    if (SimplifiedChs(ctx->templateCard, text[k]) != text[k]) {
      t++;
    } else {
      s++;
    }
  }
  if (simplified != nullptr) *simplified = s;
  if (traditional != nullptr) *traditional = t;
  return 1;
}

// Swaps the text of the name slot with that of an untyped line that looks more like a Chinese
// name. The types stay with their slots, so the old name text ends up as FIELD_OTHER.
void CheckExactName(ResultText* r) {
  if (r == nullptr || r->lineNum < 1 || r->lineNum >= kResultSlots || r->itemType[0] != FIELD_NAME) return;
  const u16* name = r->itemText[0];
  const i32 len = GetCharNumInTextLine(name);
  i32 nameChs = 0;
  for (i32 k = 0; k < len; k++) nameChs += IsChineseCode(name[k]);
  // Two to four characters, all Chinese, already make a full name, and nothing is swapped.
  if (nameChs == len && len >= 2 && len <= 4) return;
  for (i32 i = 0; i < r->lineNum; i++) {
    if (r->itemType[i] != FIELD_OTHER) continue;
    u16 copy[kLineUnits] = {};
    i32 c = 0;
    i32 others = 0;
    const u16* text = r->itemText[i];
    for (i32 k = 0; k < kLineUnits && text[k] != 0; k++) {
      if (text[k] == ' ') continue;
      if (IsChineseCode(text[k])) {
        if (c < kMaxLineChars) copy[c] = text[k];
        // c goes on counting past the end of copy, so a long line still fails the limit of four
        // below.
        c++;
      } else {
        others++;
      }
    }
    if (c < 2 || c > 4 || others != 0) continue;
    i32 weak = 0;
    // A name slot without Chinese gives way to the first line of two to four Chinese characters.
    // One that holds some gives way only if the line starts like a known name: four characters are
    // tested by their first two, two or three by their first.
    const bool qualifies = nameChs == 0 || (c == 4 && IsFrequentChsName(copy[0], copy[1]) != 0) ||
                           (c <= 3 && IsFrequentChsNameChar(copy[0], &weak) != 0);
    if (!qualifies) continue;
    u16 old[kLineUnits];
    for (i32 k = 0; k < kLineUnits; k++) old[k] = r->itemText[0][k];
    // copy was zeroed, so the unit at c is the closing 0 and ends the new name.
    for (i32 k = 0; k <= c; k++) r->itemText[0][k] = copy[k];
    for (i32 k = 0; k < kLineUnits; k++) r->itemText[i][k] = old[k];
    return;
  }
}
