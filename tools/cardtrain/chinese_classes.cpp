#include "chinese_classes.h"

#include <iconv.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "classify/chs_classifier.h"
#include "input_file.h"

namespace cardtrain {
namespace {

// Label characters at the class numbers the card's label rules read them
// by: telephone, fax, mobile, pager, e-mail, postcode and address labels,
// with their traditional forms from class 5000 on, and what follows a house
// number.
constexpr std::pair<int, char16_t> kLabelClasses[] = {
    {4, u'号'},    {17, u'地'},   {39, u'讯'},   {42, u'电'},   {44, u'家'},   {45, u'楼'},   {62, u'室'},
    {67, u'址'},   {75, u'机'},   {90, u'通'},   {124, u'厂'},  {140, u'信'},  {147, u'呼'},  {194, u'总'},
    {200, u'件'},  {318, u'栋'},  {321, u'幢'},  {341, u'层'},  {377, u'座'},  {542, u'网'},  {565, u'传'},
    {566, u'政'},  {590, u'灵'},  {623, u'邮'},  {654, u'线'},  {664, u'热'},  {716, u'真'},  {766, u'直'},
    {787, u'宅'},  {858, u'码'},  {891, u'专'},  {932, u'箱'},  {970, u'住'},  {995, u'寓'},  {1054, u'话'},
    {1131, u'编'}, {1346, u'手'}, {1781, u'寻'}, {1995, u'询'}, {2046, u'报'}, {2142, u'站'}, {5040, u'號'},
    {5044, u'網'}, {5052, u'電'}, {5053, u'樓'}, {5065, u'機'}, {5105, u'總'}, {5223, u'廠'}, {5227, u'傳'},
    {5228, u'眞'}, {5246, u'郵'}, {5259, u'專'}, {5323, u'碼'}, {5335, u'熱'}, {5388, u'話'}, {5411, u'編'},
    {5672, u'報'}, {5704, u'線'}};

constexpr size_t kFirstLevelHanzi = 3755;

// Every Chinese character of GB2312 (rows 0xB0 to 0xF7), in code order.
std::vector<uint16_t> Gb2312Hanzi(std::string* error) {
  std::vector<uint16_t> out;
  iconv_t cd = iconv_open("UTF-16LE", "GB2312");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    *error = "no GB2312 converter in the C library";
    return out;
  }
  for (int lead = 0xB0; lead <= 0xF7; lead++) {
    for (int trail = 0xA1; trail <= 0xFE; trail++) {
      char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      unsigned char utf16[4] = {};
      char* pin = in;
      char* pout = reinterpret_cast<char*>(utf16);
      size_t inLeft = 2, outLeft = sizeof utf16;
      if (iconv(cd, &pin, &inLeft, &pout, &outLeft) == static_cast<size_t>(-1) || outLeft != 2) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        continue;
      }
      const uint16_t u = static_cast<uint16_t>(utf16[0] | utf16[1] << 8);
      if (u >= 0x4E00 && u <= 0x9FA5) out.push_back(u);
    }
  }
  iconv_close(cd);
  return out;
}

// UTF-8 of the Basic Multilingual Plane only; other bytes are skipped.
std::vector<uint16_t> Decode(const std::string& s) {
  std::vector<uint16_t> out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0xE0 && c < 0xF0 && i + 2 < s.size()) {
      out.push_back(static_cast<uint16_t>((c & 0x0F) << 12 | (s[i + 1] & 0x3F) << 6 | (s[i + 2] & 0x3F)));
      i += 3;
    } else {
      i++;
    }
  }
  return out;
}

}  // namespace

std::vector<uint16_t> ChineseClasses(const std::string& wordFrequencies, std::string* error) {
  const std::vector<uint16_t> hanzi = Gb2312Hanzi(error);
  if (hanzi.size() < static_cast<size_t>(kChineseClasses)) {
    if (error->empty()) *error = "GB2312 gave too few characters";
    return {};
  }
  std::string text;
  if (std::string failed = ReadInputText(wordFrequencies, kMaxToolInputBytes, &text); !failed.empty()) {
    *error = failed;
    return {};
  }
  std::istringstream in(text);
  // "word frequency tag" a line: a character counts every use in a word.
  std::map<uint16_t, long long> use;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream row(line);
    std::string word;
    long long frequency = 0;
    if (!(row >> word >> frequency)) continue;
    for (uint16_t c : Decode(word)) use[c] += frequency;
  }
  // The label rules name the characters they re-read among by class
  // number; those classes hold them, the rest follow in GB2312 order.
  std::vector<uint16_t> classes(kChineseClasses, 0);
  std::set<uint16_t> placed;
  for (const auto& [cls, c] : kLabelClasses) {
    classes[static_cast<size_t>(cls)] = c;
    placed.insert(c);
  }
  std::vector<uint16_t> ranked;
  for (uint16_t c : hanzi) {
    if (placed.count(c) == 0) ranked.push_back(c);
  }
  std::stable_sort(ranked.begin(), ranked.end(), [&use](uint16_t a, uint16_t b) { return use[a] > use[b]; });
  ranked.resize(kChineseClasses - placed.size());
  const std::set<uint16_t> kept(ranked.begin(), ranked.end());
  size_t next = 0;
  for (uint16_t c : hanzi) {
    if (kept.count(c) == 0) continue;
    while (classes[next] != 0) next++;
    classes[next] = c;
  }
  // The classifier takes the classes below kChsCommonClasses for the
  // common characters: GB2312's first level, rows 0xB0 to 0xD7.
  const std::set<uint16_t> common(hanzi.begin(), hanzi.begin() + kFirstLevelHanzi);
  for (int i = 0; i < kChineseClasses; i++) {
    if ((i < kChsCommonClasses) != (common.count(classes[static_cast<size_t>(i)]) == 1)) {
      *error = "the common characters are not the first " + std::to_string(kChsCommonClasses) + " classes";
      return {};
    }
  }
  return classes;
}

}  // namespace cardtrain
