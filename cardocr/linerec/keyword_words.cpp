// The keyword table. Readers map the index of the best-matching word to a
// field type, so every list keeps exactly this order.
#include <iterator>

#include "linerec/keyword_words.h"
#include "records/string_utils.h"

namespace {

// Four units so that a three-character word still has its literal's 0;
// only the first three are copied.
constexpr char16_t kChsTitle[][4] = {
    u"经理",   u"助理",   u"代理", u"代表", u"代办",   u"理事",   u"董事",   u"总裁",   u"总监", u"总编",   u"监理",
    u"监督",   u"监察",   u"检察", u"律师", u"医师",   u"医生",   u"专员",   u"委员",   u"会员", u"会长",   u"会计",
    u"所长",   u"厂长",   u"场长", u"科长", u"局长",   u"处长",   u"院长",   u"部长",   u"段长", u"馆长",   u"股长",
    u"社长",   u"行长",   u"船长", u"课长", u"室长",   u"县长",   u"镇长",   u"乡长",   u"村长", u"市长",   u"省长",
    u"署长",   u"机长",   u"校长", u"站长", u"店长",   u"车长",   u"队长",   u"组长",   u"主管", u"主任",   u"主席",
    u"主办",   u"主编",   u"主持", u"主教", u"编辑",   u"编委",   u"编导",   u"编审",   u"裁判", u"记者",   u"顾问",
    u"经纪",   u"秘书",   u"教授", u"院士", u"教师",   u"教练",   u"导师",   u"博士",   u"博导", u"导演",   u"硕士",
    u"讲师",   u"书记",   u"咨询", u"执行", u"销售",   u"教导员", u"研究员", u"业务员", u"工程", u"经济师", u"设计师",
    u"科学家", u"负责人", u"技术", u"副理", u"营业员", u"合伙人",
};

// A slot holds 15 letters and the terminator; a longer literal does not
// compile.
constexpr char kEngTitle[][16] = {
    "manager",    "director",      "president", "engineer",   "professor",   "assistant",
    "supervisor", "administrator", "chairman",  "member",     "officer",     "representative",
    "consultant", "specialist",    "scientist", "secretary",  "doctor",      "attorney",
    "lawyer",     "editor",        "reporter",  "controller", "designer",    "researcher",
    "reviewer",   "mgr",           "gm",        "ceo",        "cto",         "admin",
    "associate",  "assoc",         "advisor",   "dean",       "fellow",      "observer",
    "teacher",    "sales",         "executive", "staff",      "academician", "leader",
    "senior",     "marketing",     "dept",      "auditor",    "gerente",     "general",
    "department",
};

// These slots are 16 bytes as in the title list, since CopyWords takes rows of exactly that size;
// "universidad", with 11 letters, leaves its last five bytes zero.
constexpr char kEngCompany[][16] = {"limited", "university", "universidad", "institut", "corporation"};

// "telephone" stands twice; every later index counts the second copy.
constexpr char kEngLabel[][16] = {
    "phone",      "telephone", "telefono",  "telephone", "directline",  "hotline",   "telefone",
    "email",      "e-mail",    "e_mail",    "mobile",    "movil",       "movel",     "cellular",
    "cellulaire", "cellule",   "celular",   "portable",  "portatil",    "handphone", "cellphone",
    "website",    "internet",  "address",   "addresse",  "siegesocial", "endereco",  "zipcode",
    "postal",     "postcode",  "facsimile", "telecopie", "rifax",
};

// Taken from the lists themselves, so an added or dropped word changes its count here and then
// fails the fixed numbers asserted below.
constexpr i32 kChsTitleCount = static_cast<i32>(std::size(kChsTitle));
constexpr i32 kEngTitleCount = static_cast<i32>(std::size(kEngTitle));
constexpr i32 kEngCompanyCount = static_cast<i32>(std::size(kEngCompany));
constexpr i32 kEngLabelCount = static_cast<i32>(std::size(kEngLabel));

// Stops the build when a list changes length, because an inserted word shifts the index of every
// word after it. Two words that trade places keep the length and pass, so order has to be checked
// by eye.
static_assert(kChsTitleCount == 94 && kEngTitleCount == 49 && kEngCompanyCount == 5 && kEngLabelCount == 33);
// The table's arrays may be longer than the lists; SetKeyWord leaves the slots past each count
// unwritten, so readers must stop at the stored counts.
static_assert(kChsTitleCount <= static_cast<i32>(std::size(KeywordTable{}.chsTitle)));
static_assert(kEngTitleCount <= static_cast<i32>(std::size(KeywordTable{}.engTitle)));
static_assert(kEngCompanyCount <= static_cast<i32>(std::size(KeywordTable{}.engCompany)));
static_assert(kEngLabelCount <= static_cast<i32>(std::size(KeywordTable{}.engLabel)));
static_assert(sizeof(kEngTitle[0]) == sizeof(KeywordTable{}.engTitle[0]));

// The result is that of the last copy, or 1 when count is 0. The caller must provide room for
// count rows in dst.
i32 CopyWords(char (*dst)[16], const char (*src)[16], i32 count) {
  i32 result = 1;
  for (i32 i = 0; i < count; i++) result = CopyString(dst[i], src[i]);
  return result;
}

}  // namespace

// A null table is refused before anything is written. Otherwise the counts and the four lists are
// stored, and the returned value is that of copying the last label, "rifax".
int SetKeyWord(KeywordTable* table) {
  if (table == nullptr) return -1;
  table->chsTitleNum = kChsTitleCount;
  table->engTitleNum = kEngTitleCount;
  table->engCompanyNum = kEngCompanyCount;
  table->engLabelNum = kEngLabelCount;
  for (i32 i = 0; i < kChsTitleCount; i++) {
    // A two-character word such as "经理" brings its terminating 0 along as the third unit, while
    // "教导员" at index 82 fills all three and has no 0 after it. A reader must therefore stop at
    // three units as well as at a 0.
    for (i32 k = 0; k < 3; k++) table->chsTitle[i][k] = static_cast<u16>(kChsTitle[i][k]);
  }
  CopyWords(table->engTitle, kEngTitle, kEngTitleCount);
  CopyWords(table->engCompany, kEngCompany, kEngCompanyCount);
  return CopyWords(table->engLabel, kEngLabel, kEngLabelCount);
}
