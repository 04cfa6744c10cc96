// The whole engine on drawn business cards: turned, blurred, noisy, in other
// fonts and sizes, upright and sideways. Whatever it reads, it ends with one
// of its result codes and leaves its records inside their limits, and the
// fields the card shows clearly come out with their types and texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "krd/krd_api.h"
#include "support/card_fixtures.h"
#include "support/field_card.h"
#include "support/result_lines.h"
#include "synthetic_card.h"

namespace {

std::vector<u8> ClassifierFile() {
  std::ifstream f(CARDDATA_FILE, std::ios::binary);
  return std::vector<u8>(std::istreambuf_iterator<char>(f), {});
}

struct Plan {
  const char* what;
  double angle;
  i32 size;
  bool chinese;
  const char* font;
  bool blur;
  i32 noise;
  bool quarterTurn;
  std::vector<TestLine> reads;          // result lines the card must give
  std::vector<std::string> texts = {};  // none: a business card's lines
};

std::vector<CardLine> Lines(const std::vector<std::string>& texts, i32 size) {
  std::vector<CardLine> lines;
  i32 y = 90;
  for (const std::string& t : texts) {
    lines.push_back({t, size, 60, y, nullptr});
    y += size * 8 / 5;
  }
  return lines;
}

void ExpectSoundRun(HostBlocks& host, const Plan& p) {
  CardPlan plan;
  plan.angleDeg = p.angle;
  plan.lines = p.texts.empty() ? BusinessLines(p.size, p.chinese) : Lines(p.texts, p.size);
  plan.font = p.font;
  plan.blur = p.blur;
  plan.noise = p.noise;
  plan.quarterTurn = p.quarterTurn;
  const SyntheticCard card = DrawCard(plan);
  const i32 rc = host.Recognize(card.gray);
  EXPECT_TRUE(rc == 1 || rc == -1 || rc == -6) << rc;
  const LayoutContext& ctx = host.Para()->layout;
  EXPECT_LE(ctx.cellCount, kMaxCells);
  EXPECT_LT(ctx.lineCount, kMaxLines);
  EXPECT_LE(host.text->lineNum, KRD_RESULT_LINES);
  if (p.reads.empty()) return;
  ASSERT_EQ(rc, 1);
  for (const TestLine& want : p.reads) {
    bool found = false;
    for (i32 i = 0; i < std::min<i32>(host.text->lineNum, KRD_RESULT_LINES); i++)
      found = found || (host.text->itemType[i] == want.type && LineText(*host.text, i) == want.text);
    EXPECT_TRUE(found) << "type " << want.type << " \"" << Utf8(want.text) << "\"";
  }
}

TEST(DrawnCards, AreReadWithoutFaultAtAnyAngle) {
  HostBlocks host;
  const std::vector<u8> file = ClassifierFile();  // the card's tables point into it
  ASSERT_TRUE(host.Prepare(file));
  const TestLine name{FIELD_NAME, u"Jonathan Whitfield"};
  const TestLine tel{FIELD_TELEPHONE, u"+85223456789"};
  const TestLine fax{FIELD_FAX, u"+85223456780"};
  const TestLine email{FIELD_EMAIL, u"jonathan.whitfield@halcyon.example.com"};
  const TestLine title{FIELD_TITLE, u"Senior Engineer, Optical Systems"};
  const TestLine company{FIELD_COMPANY, u"Halcyon Instruments Ltd."};
  const TestLine address{FIELD_ADDRESS, u"28 Harbour Road, Wan Chai, Hong Kong"};
  // Two cards are marginal for the English tables: the i of "Whitfield"
  // read sideways as a weak t makes "htt", the start of a web address, and
  // a blurred "tf" read as "@" spoils the e-mail.
  const Plan plans[] = {
      {"upright", 0, 30, false, kDejaVuSans, false, 0, false, {name, tel, fax, email, company}},
      {"turned left", -6, 30, false, kDejaVuSans, false, 0, false, {name, tel, fax, email, title, company}},
      {"turned right, small print", 9, 22, false, kDejaVuSans, false, 0, false, {name}},
      {"large serif print", 2.5, 44, false, kDejaVuSerif, false, 0, false, {name, tel, fax, title, company, address}},
      {"blurred and noisy", -2, 30, false, kDejaVuSans, true, 25, false, {name, tel, fax, email, title}},
      {"with Chinese lines", 3, 30, true, kWqyMicroHei, false, 0, false, {tel, fax}},
      {"sideways", 1, 30, false, kDejaVuSans, false, 0, true, {name, tel, fax}},
      {"sideways and turned far", 13, 30, false, kDejaVuSans, true, 20, true, {name, tel}},
      {"sideways the other way", -12, 30, false, kDejaVuSans, true, 20, true, {name, tel}},
      {"touching letters for the splitter",
       -3,
       24,
       false,
       kDejaVuSans,
       true,
       0,
       false,
       {},
       {"www.rnmwwm.com mmm nnn rn", "MMMM WWW wwww NNN UUU HHH", "1200 Main Street Dallas TX 75001",
        "(+852) 2345-6789 / ext.12"}},
  };
  for (const Plan& p : plans) {
    SCOPED_TRACE(p.what);
    ExpectSoundRun(host, p);
  }
}

}  // namespace
