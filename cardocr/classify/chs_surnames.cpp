// Frequent Chinese surnames, compiled in as fixed sets.
#include "classify/chs_surnames.h"

namespace {

// The literal's closing zero ends the scan in Contains.
constexpr char16_t kFrequent[] =
    u"王李刘张杨陈赵黄吴周孙徐马朱郭胡何林梁高罗郑谢宋韩唐许曹萧邓曾冯蔡程潘彭余袁董于叶苏魏吕田蒋丁杜姜沈傅肖贾卢阎"
    u"薛夏戴汪钟范任石方谭姚邹廖金熊段陆孔郝史邵常毛顾万武赖贺康尹严施钱洪牛崔龚韦邱江秦侯孟白雷汤龙易黎文乔欧居葛焦"
    u"左毕詹卓云章祖倪齐岳卞童柯连满尚凌莫席季苗花郁慕卫褚陶尤喻戚水柏奚窦鲁郎凤昌酆柳费鲍岑廉殷滕安邬阳容单闻俞薄";

// Tried after kFrequent, so a character in both sets would count as frequent, not weak.
constexpr char16_t kWeak[] = u"华富镇";

// First and second characters of each compound surname, pair by pair.
constexpr char16_t kCompound[] =
    u"欧阳慕容司马司徒司空上官夏侯诸葛万俟闻人东方赫连皇甫尉迟公羊公冶公孙申屠澹台宗政濮阳单于淳于太叔仲孙轩辕令狐徐离"
    u"宇文长孙";

bool Contains(const char16_t* set, u16 c) {
  for (; *set != 0; set++) {
    if (static_cast<u16>(*set) == c) return true;
  }
  return false;
}

}  // namespace

i32 IsFrequentChsNameChar(u16 c, i32* weakSurname) {
  if (c == 0) return 0;
  i32 weak = -1;
  if (Contains(kFrequent, c))
    weak = 0;
  else if (Contains(kWeak, c))
    weak = 1;
  if (weak < 0) return 0;
  // The caller may pass null when only membership matters.
  if (weakSurname != nullptr) *weakSurname = weak;
  return 1;
}

i32 IsFrequentChsName(u16 first, u16 second) {
  // Stepping by two compares whole pairs only: 欧阳 and 慕容 match, but 阳慕, which straddles them, does
  // not.
  for (i32 i = 0; kCompound[i] != 0 && kCompound[i + 1] != 0; i += 2) {
    if (static_cast<u16>(kCompound[i]) == first && static_cast<u16>(kCompound[i + 1]) == second) return 1;
  }
  return 0;
}
