#include "photo_cards.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <random>
#include <stdexcept>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "render.h"

namespace {

const char* const kFirst[] = {"James",  "Olivia", "Daniel", "Sophie", "Michael", "Emma",   "Robert", "Grace",
                              "Thomas", "Laura",  "Peter",  "Helen",  "Andrew",  "Claire", "Kevin",  "Rachel"};
const char* const kLast[] = {"Harrington", "Fletcher", "Morrison", "Caldwell",  "Pemberton", "Whitaker", "Donovan",
                             "Sinclair",   "Brooks",   "Thornton", "Gallagher", "Kendall",   "Lambert",  "Prescott"};
const char* const kSurname[] = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "周", "吴", "林", "郑"};
const char* const kGiven[] = {"伟", "芳", "敏", "静", "丽", "强", "磊", "军",
                              "洋", "勇", "杰", "涛", "明", "华", "平", "刚"};
const char* const kTitles[] = {"Senior Engineer",   "Sales Manager",     "Marketing Director", "Product Designer",
                               "Finance Officer",   "Project Manager",   "Software Architect", "Account Executive",
                               "Managing Director", "Operations Manager"};
const char* const kChineseTitle[] = {"销售经理", "高级工程师", "市场总监", "项目经理",
                                     "技术总监", "财务主管",   "总经理",   "行政助理"};
const char* const kCompanyWord[][2] = {{"Northwind", "northwind"},   {"Bluestone", "bluestone"},
                                       {"Silverline", "silverline"}, {"Redwood", "redwood"},
                                       {"Brightpath", "brightpath"}, {"Clearwater", "clearwater"},
                                       {"Summit", "summit"},         {"Evergreen", "evergreen"},
                                       {"Oakridge", "oakridge"},     {"Westbury", "westbury"}};
const char* const kCompanyKind[][2] = {{"Trading Ltd.", "trading"},   {"Systems Inc.", "systems"},
                                       {"Consulting Group", "group"}, {"Logistics Co., Ltd.", "logistics"},
                                       {"Technologies Ltd.", "tech"}, {"Partners LLC", "partners"}};
const char* const kChineseCity[] = {"上海", "北京", "深圳", "广州", "杭州", "南京"};
const char* const kChineseWord[] = {"蓝石", "远航", "华信", "新达", "金桥", "东方"};
const char* const kChineseKind[] = {"科技有限公司", "贸易有限公司", "电子有限公司", "咨询有限公司"};
const char* const kStreet[] = {"Harbour Road",  "Nathan Road",  "King Street", "Victoria Avenue", "Garden Road",
                               "Market Street", "Station Road", "Park Lane",   "Bridge Street"};
const char* const kCity[] = {"Hong Kong", "Singapore", "London", "Sydney", "Toronto", "Kowloon"};
const char* const kPhoneLabel[] = {"Tel: ", "Phone: ", "Tel "};
const char* const kMobileLabel[] = {"Mobile: ", "Mob: "};
const char* const kEmailLabel[] = {"E-mail: ", "Email: ", ""};
const char* const kWebLabel[] = {"Web: ", ""};

// Card field types, in the engine's numbering.
enum : int32_t {
  kName = 0,
  kTel = 3,
  kFax = 5,
  kMobile = 6,
  kEmail = 7,
  kWeb = 8,
  kTitle = 9,
  kCompany = 10,
  kAddress = 11
};

struct Rng {
  std::mt19937 gen;
  int32_t Int(int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(gen); }
  double Real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(gen); }
  template <typename T, size_t N>
  const T& Pick(const T (&list)[N]) {
    return list[Int(0, static_cast<int32_t>(N) - 1)];
  }
};

std::string Digits(Rng& rng, int32_t n) {
  std::string s;
  for (int32_t i = 0; i < n; ++i) s += static_cast<char>('0' + rng.Int(i == 0 ? 2 : 0, 9));
  return s;
}

std::string PhoneNumber(Rng& rng) {
  switch (rng.Int(0, 3)) {
    case 0: return "+852 " + Digits(rng, 4) + " " + Digits(rng, 4);
    case 1: return "(021) " + Digits(rng, 4) + "-" + Digits(rng, 4);
    case 2: return "+86 21 " + Digits(rng, 4) + " " + Digits(rng, 4);
    default: return "+44 20 " + Digits(rng, 4) + " " + Digits(rng, 4);
  }
}

// A line to draw and the field it shows (type -1: shown but not scored).
struct Entry {
  std::string drawn;
  TruthField truth;
  bool chinese = false;
  bool large = false;
};

// A Chinese name, title or company. Company words that read alike in
// simplified and traditional characters stand in for faces that lack the
// simplified ones.
std::string ChineseLine(Rng& rng, int32_t type, bool alikeWords = false) {
  static const char* const kAlikeWord[] = {"金石", "大同", "天成", "新光"};
  if (type == kName) return std::string(rng.Pick(kSurname)) + rng.Pick(kGiven) + rng.Pick(kGiven);
  if (type == kTitle) return rng.Pick(kChineseTitle);
  const std::string city = rng.Pick(kChineseCity);
  return city + (alikeWords ? rng.Pick(kAlikeWord) : rng.Pick(kChineseWord)) + rng.Pick(kChineseKind);
}

std::vector<Entry> Content(Rng& rng, bool chinese) {
  const char* first = rng.Pick(kFirst);
  const char* last = rng.Pick(kLast);
  const auto& word = rng.Pick(kCompanyWord);
  const auto& kind = rng.Pick(kCompanyKind);
  const std::string company = std::string(word[0]) + " " + kind[0];
  const bool hyphen = rng.Int(0, 2) == 0;  // a domain with a hyphen
  const std::string domain = std::string(word[1]) + (hyphen ? std::string("-") + kind[1] : "") + ".com";
  std::string lower = std::string(first) + "." + last;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
  std::vector<Entry> e;
  if (chinese) {
    const std::string name = ChineseLine(rng, kName);
    e.push_back(Entry{name, {kName, name}, true, true});
    const std::string title = ChineseLine(rng, kTitle);
    e.push_back(Entry{title, {kTitle, title}, true});
    const std::string zh = ChineseLine(rng, kCompany);
    e.push_back(Entry{zh, {kCompany, zh}, true});
  } else {
    const std::string name = std::string(first) + " " + last;
    e.push_back(Entry{name, {kName, name}, false, true});
    const std::string title = rng.Pick(kTitles);
    e.push_back(Entry{title, {kTitle, title}});
  }
  e.push_back(Entry{company, {kCompany, company}});
  const std::string address = std::to_string(rng.Int(2, 998)) + " " + rng.Pick(kStreet) + ", " + rng.Pick(kCity);
  e.push_back(Entry{address, {kAddress, address}});
  const std::string tel = PhoneNumber(rng);
  e.push_back(Entry{rng.Pick(kPhoneLabel) + tel, {kTel, tel}});
  if (rng.Int(0, 1) == 0) {
    const std::string fax = PhoneNumber(rng);
    e.push_back(Entry{"Fax: " + fax, {kFax, fax}});
  }
  const std::string mobile = "+852 " + std::to_string(rng.Int(5, 9)) + Digits(rng, 3) + " " + Digits(rng, 4);
  e.push_back(Entry{rng.Pick(kMobileLabel) + mobile, {kMobile, mobile}});
  const std::string email = lower + "@" + domain;
  e.push_back(Entry{rng.Pick(kEmailLabel) + email, {kEmail, email}});
  if (rng.Int(0, 3) != 0) {
    const std::string web = "www." + domain;
    e.push_back(Entry{rng.Pick(kWebLabel) + web, {kWeb, web}});
  }
  return e;
}

// Rough width of a drawn line: Latin letters take about 0.55 of the pixel
// size, Chinese characters a whole one.
double TextWidth(const std::string& s, int32_t px) {
  double w = 0;
  for (const unsigned char c : s)
    if (c < 0x80)
      w += 0.55 * px;
    else if (c >= 0xE0)
      w += px;
  return w;
}

FT_Face OpenFace(const char* font) {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) throw std::runtime_error("FreeType does not start");
    return l;
  }();
  FT_Face face = nullptr;
  if (FT_New_Face(lib, font, 0, &face) != 0) throw std::runtime_error(std::string("cannot open ") + font);
  return face;
}

// The pen advance of a Latin line in a font, in pixels: where the text ends
// as drawn, which an estimate from the character count misses on wide faces.
int32_t Advance(const char* font, const std::string& text, int32_t px) {
  FT_Face face = OpenFace(font);
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px));
  int32_t pen = 0;
  for (const unsigned char c : text)
    if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) == 0) pen += static_cast<int32_t>(face->glyph->advance.x >> 6);
  FT_Done_Face(face);
  return pen;
}

// Whether the face has a glyph for every character of a UTF-8 line.
bool HasGlyphs(FT_Face face, const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<uint8_t>(text[i]);
    const int32_t extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    FT_ULong cp = extra == 0 ? c : c & (0x3Fu >> extra);
    for (++i; extra > 0 && i < text.size() && (static_cast<uint8_t>(text[i]) & 0xC0) == 0x80; ++i)
      cp = (cp << 6) | (static_cast<uint8_t>(text[i]) & 0x3Fu);
    if (cp != ' ' && FT_Get_Char_Index(face, cp) == 0) return false;
  }
  return true;
}

// A Japanese or Korean face lacks many simplified characters and would draw
// empty boxes that the engine is then blamed for: such a card's Chinese lines
// are drawn again from the same lists, from a stream of their own so that
// the rest of the card stays as its seed drew it.
void KeepToFace(const char* font, uint32_t seed, int32_t index, std::vector<Entry>* entries) {
  Rng again{std::mt19937(seed * 104729u + static_cast<uint32_t>(index))};
  FT_Face face = OpenFace(font);
  for (Entry& e : *entries) {
    if (!e.chinese) continue;
    for (int32_t tries = 0; tries < 200 && !HasGlyphs(face, e.drawn); ++tries)
      e.drawn = ChineseLine(again, e.truth.type, tries >= 100);
    e.truth.text = e.drawn;
  }
  FT_Done_Face(face);
}

void Vignette(std::vector<uint8_t>& g, double strength) {
  const double cx = kCardPictureWidth / 2.0;
  const double cy = kCardPictureHeight / 2.0;
  const double r2 = cx * cx + cy * cy;
  for (int32_t y = 0; y < kCardPictureHeight; ++y)
    for (int32_t x = 0; x < kCardPictureWidth; ++x) {
      const double d = ((x - cx) * (x - cx) + (y - cy) * (y - cy)) / r2;
      uint8_t& p = g[static_cast<size_t>(y) * kCardPictureWidth + x];
      p = static_cast<uint8_t>(p * (1.0 - strength * d));
    }
}

}  // namespace

bool FaceDraws(const char* font, const std::string& text) {
  FT_Face face = OpenFace(font);
  const bool all = HasGlyphs(face, text);
  FT_Done_Face(face);
  return all;
}

PhotoCard DrawPhotoCard(uint32_t seed, int32_t index, const FontGroup& fonts, double share) {
  Rng rng{std::mt19937(seed * 7919u + static_cast<uint32_t>(index))};
  static const int32_t kTurns[] = {0, 0, 0, 0, 0, 90, 180, 270};
  static const char* const kLayouts[] = {"stacked", "centred", "two-column", "chinese-english"};
  const int32_t layout = index % 4;
  const int32_t turn = kTurns[(index / 4 + index) % 8];
  const bool chinese = layout == 3;
  std::vector<Entry> entries = Content(rng, chinese);
  // A group without Latin or without Chinese fonts borrows the benchmark's.
  static const FontGroup kBenchmark = BenchmarkFonts();
  const FontGroup& latinFrom = fonts.latin.empty() ? kBenchmark : fonts;
  const FontGroup& chineseFrom = fonts.chinese.empty() ? kBenchmark : fonts;
  const std::array<std::string, 2>& latin =
      latinFrom.latin[rng.Int(0, static_cast<int32_t>(latinFrom.latin.size()) - 1)];
  const char* cjk = chineseFrom.chinese[rng.Int(0, static_cast<int32_t>(chineseFrom.chinese.size()) - 1)].c_str();
  if (chinese) KeepToFace(cjk, seed, index, &entries);

  CardPlan plan;
  double skew = rng.Real(-15, 15);
  const double ratio = rng.Real(1.55, 1.75);
  const double across = turn % 180 == 0 ? 1600 : 1200;
  const double down = turn % 180 == 0 ? 1200 : 1600;
  // The widest card that keeps a margin of 40 pixels in the frame at a skew.
  const auto fitAt = [&](double degrees) {
    const double r = std::abs(degrees) * 3.14159265358979 / 180.0;
    return std::min((across - 80) / (std::cos(r) + std::sin(r) / ratio),
                    (down - 80) / (std::sin(r) + std::cos(r) / ratio));
  };
  const double shrink = rng.Real(0.8, 1.0);
  double width = std::min(1350.0, fitAt(skew)) * shrink;
  if (share > 0) {
    // A card of the asked width: where it would not fit at its skew, the
    // skew is made smaller, and at none the card narrower.
    width = share * across;
    while (fitAt(skew) < width && std::abs(skew) > 0)
      skew = std::abs(skew) <= 0.25 ? 0 : skew - std::copysign(0.25, skew);
    width = std::min(width, fitAt(skew));
  }
  plan.angleDeg = turn + skew;
  const double a = std::abs(skew) * 3.14159265358979 / 180.0;
  plan.cardWidth = static_cast<int32_t>(width);
  plan.cardHeight = static_cast<int32_t>(plan.cardWidth / ratio);
  const double spanX = turn % 180 == 0 ? plan.cardWidth * std::cos(a) + plan.cardHeight * std::sin(a)
                                       : plan.cardHeight * std::cos(a) + plan.cardWidth * std::sin(a);
  const double spanY = turn % 180 == 0 ? plan.cardWidth * std::sin(a) + plan.cardHeight * std::cos(a)
                                       : plan.cardHeight * std::sin(a) + plan.cardWidth * std::cos(a);
  const int32_t slackX = std::max(0, static_cast<int32_t>((1600 - spanX) / 2) - 30);
  const int32_t slackY = std::max(0, static_cast<int32_t>((1200 - spanY) / 2) - 30);
  plan.centreX = 800 + rng.Int(-slackX, slackX);
  plan.centreY = 600 + rng.Int(-slackY, slackY);
  plan.table = static_cast<Table>(rng.Int(0, 2));
  plan.background = static_cast<uint8_t>(plan.table == Table::Wood ? rng.Int(70, 110) : rng.Int(90, 150));
  plan.paper = static_cast<uint8_t>(rng.Int(215, 245));
  plan.ink = static_cast<uint8_t>(rng.Int(15, 50));
  plan.shadow = rng.Int(0, 20);
  plan.gradient = rng.Int(0, 30);
  plan.noise = rng.Int(2, 8);
  plan.blur = rng.Int(0, 2) != 0;
  plan.seed = seed + static_cast<uint32_t>(index);
  plan.font = latin[0].c_str();

  // Text sizes: body 28 to 48 pixels (22 to 40 high), the name larger, all
  // shrunk until the lines fit the card.
  const int32_t w = plan.cardWidth;
  const int32_t h = plan.cardHeight;
  const int32_t margin = w * 7 / 100;
  int32_t body = rng.Int(28, 48);
  const double nameScale = rng.Real(1.3, 1.9);
  // Two columns: name and title across the top; company and address at the
  // bottom left, the numbers beside them, e-mail and web across the foot.
  // The right column starts two body sizes after the left one's longest line
  // ends as drawn, so the body text keeps its size rather than shrinking to
  // fit a fixed split, and the columns never run into one line.
  const bool twoColumns = layout == 2;
  auto column = [&](size_t i) {
    if (!twoColumns || i < 2) return 0;
    const int32_t type = entries[i].truth.type;
    return type == kCompany || type == kAddress ? 1 : type == kEmail || type == kWeb ? 3 : 2;
  };
  int32_t rows[4] = {};
  for (size_t i = 0; i < entries.size(); ++i) ++rows[column(i)];
  int32_t split = 0;
  for (;; --body) {
    const int32_t name = static_cast<int32_t>(body * nameScale);
    double widest[4] = {};
    for (size_t i = 0; i < entries.size(); ++i)
      widest[column(i)] =
          std::max(widest[column(i)], column(i) == 1 ? Advance(latin[0].c_str(), entries[i].drawn, body)
                                                     : TextWidth(entries[i].drawn, entries[i].large ? name : body));
    const double left = widest[1], right = widest[2], full = std::max(widest[0], widest[3]);
    split = static_cast<int32_t>(margin + left + 2 * body);
    const bool fits = full <= w - 2.0 * margin && split + right <= w - margin;
    const double height = twoColumns ? name * 1.4 + body * 1.5 * (std::max(rows[1], rows[2]) + rows[3]) + body * 1.5
                                     : name * 1.4 + body * 1.5 * static_cast<double>(entries.size() - 1) + body;
    if ((fits && height <= h - 2.0 * margin) || body <= 18) break;
  }
  const int32_t name = static_cast<int32_t>(body * nameScale);
  const int32_t pitch = body * 3 / 2;
  int32_t y = margin + name;
  // Baselines of the first line of each column, bottom aligned.
  const int32_t foot = h - margin - pitch * (rows[3] - 1);
  const int32_t columnsEnd = foot - pitch - body / 2;
  int32_t yColumn[4] = {0, columnsEnd - pitch * (rows[1] - 1), columnsEnd - pitch * (rows[2] - 1), foot};
  for (size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    const int32_t size = e.large ? name : body;
    const char* font = e.chinese ? cjk : e.large ? latin[1].c_str() : nullptr;
    int32_t x = margin;
    int32_t baseline = y;
    if (layout == 1) x = static_cast<int32_t>((w - TextWidth(e.drawn, size)) / 2);
    const int32_t col = column(i);
    if (col > 0) {
      x = col == 2 ? split : margin;
      baseline = yColumn[col];
      yColumn[col] += pitch;
    } else {
      baseline = y;
      y += e.large ? name * 2 / 5 + pitch : pitch;
      if (i == 1) y += body / 2;  // a gap below the title
    }
    plan.lines.push_back({e.drawn, size, std::max(x, 10), baseline, font});
  }

  const SyntheticCard drawn = DrawCard(plan);
  PhotoCard card;
  card.gray = drawn.gray;
  if (rng.Int(0, 1) == 0) BoxBlur(card.gray);
  Vignette(card.gray, rng.Real(0.0, 0.3));
  cardtrain::JpegRoundTrip(&card.gray, kCardPictureWidth, kCardPictureHeight, rng.Int(60, 92));
  card.turn = turn;
  card.skew = skew;
  std::copy(std::begin(drawn.corner), std::end(drawn.corner), card.corner);
  const auto base = [](const std::string& path) { return path.substr(path.rfind('/') + 1); };
  for (size_t i = 0; i < entries.size(); ++i) {
    card.fields.push_back(entries[i].truth);
    card.fields.back().x = plan.lines[i].x;
    card.fields.back().y = plan.lines[i].y;
    card.fields.back().font = base(plan.lines[i].font != nullptr ? plan.lines[i].font : latin[0]);
    if (i < drawn.lines.size()) card.fields.back().ink = drawn.lines[i];
  }
  card.layout = kLayouts[layout];
  card.bodyPx = body;
  card.fonts = base(latin[0]);
  if (chinese) card.fonts.append(" ").append(base(cjk));
  return card;
}
