#include <gtest/gtest.h>

#include "core/top20.h"
#include "disambig/lower_an.h"
#include "support/drawn_letter.h"
#include "support/fet_fixture.h"

namespace {

// Letters as written on a 0..140 pad, y downward, through their corners.
const DrawnLetter kA = Draw({{{90, 30}, {55, 20}, {20, 45}, {20, 80}, {45, 95}, {90, 70}, {92, 20}, {95, 100}}});
const DrawnLetter kN = Draw({{{20, 20}, {20, 100}, {20, 50}, {40, 25}, {65, 25}, {80, 45}, {80, 100}}});
const DrawnLetter kU = Draw({{{20, 20}, {20, 80}, {35, 100}, {65, 100}, {80, 80}, {80, 20}, {82, 100}}});
const DrawnLetter kH = Draw({{{20, 0}, {20, 100}, {20, 60}, {40, 45}, {65, 45}, {80, 60}, {80, 100}}});
const DrawnLetter kD = Draw({{{62, 0}, {62, 100}, {62, 60}, {35, 50}, {15, 70}, {20, 95}, {45, 100}, {62, 85}}});
const DrawnLetter kC = Draw({{{80, 30}, {50, 20}, {20, 40}, {15, 70}, {35, 95}, {65, 95}, {85, 80}}});
// The tail of this 'q' flicks up to the right.
const DrawnLetter kQ = Draw({{{80, 30}, {50, 20}, {20, 40}, {20, 70}, {45, 85}, {80, 65}, {80, 20}, {80, 120}, {110, 60}}});
// A printed 'a', begun with the arch over its top.
const DrawnLetter kA2 = Draw({{{20, 25}, {50, 5}, {78, 25}, {78, 60}, {35, 55}, {15, 80}, {35, 100}, {78, 85}, {85, 100}}});
// An 'n' begun at its foot, without going back up its stem.
const DrawnLetter kNFoot = Draw({{{20, 100}, {20, 20}, {40, 25}, {65, 25}, {80, 45}, {80, 100}}});
// A 'g' with a small head over a long tail.
const DrawnLetter kGSmall = Draw({{{60, 20}, {40, 15}, {30, 30}, {40, 45}, {60, 40}, {60, 120}, {40, 135}, {20, 120}}});
const DrawnLetter kG = Draw({{{80, 30}, {50, 20}, {20, 40}, {25, 60}, {50, 70}, {80, 55}, {80, 30}, {80, 120}, {60, 140}, {25, 135}}});
const DrawnLetter kS = Draw({{{80, 20}, {40, 15}, {20, 35}, {45, 55}, {75, 70}, {70, 95}, {35, 100}, {15, 90}}});
const DrawnLetter kY = Draw({{{15, 20}, {20, 50}, {40, 60}, {65, 50}, {70, 20}, {70, 110}, {50, 135}, {25, 125}}});
const DrawnLetter kF1 = Draw({{{70, 10}, {45, 0}, {30, 20}, {30, 130}}});
const DrawnLetter kK = Draw({{{20, 0}, {20, 100}, {20, 70}, {60, 45}, {40, 60}, {25, 70}, {45, 80}, {75, 100}}});
const DrawnLetter kR = Draw({{{20, 40}, {20, 100}, {20, 70}, {35, 50}, {55, 40}, {75, 45}}});
const DrawnLetter kB = Draw({{{20, 0}, {20, 100}, {20, 60}, {50, 50}, {75, 65}, {70, 95}, {40, 100}, {20, 90}}});
const DrawnLetter kP = Draw({{{20, 30}, {20, 130}, {20, 40}, {50, 25}, {75, 40}, {70, 65}, {40, 75}, {22, 70}}});
const DrawnLetter kM = Draw({{{15, 30}, {15, 100}, {15, 45}, {30, 30}, {45, 45}, {45, 100}, {45, 45}, {60, 30}, {75, 45}, {75, 100}}});
const DrawnLetter kE = Draw({{{20, 60}, {80, 55}, {70, 25}, {45, 20}, {20, 40}, {20, 80}, {45, 100}, {80, 90}}});
const DrawnLetter kL = Draw({{{30, 0}, {30, 100}}});
const DrawnLetter kCapR = Draw({{{20, 0}, {20, 100}, {20, 0}, {60, 5}, {70, 25}, {55, 45}, {20, 50}, {75, 100}}});
const DrawnLetter kT2 = Draw({{{40, 0}, {40, 90}, {55, 100}}, {{15, 30}, {75, 30}}});
const DrawnLetter kF2 = Draw({{{75, 10}, {55, 0}, {40, 15}, {40, 120}}, {{20, 40}, {65, 40}}});
const DrawnLetter kCapF2 = Draw({{{20, 100}, {20, 0}, {75, 0}}, {{20, 50}, {60, 50}}});
const DrawnLetter kI2 = Draw({{{40, 0}, {41, 2}}, {{40, 30}, {40, 100}}});
const DrawnLetter kJ2 = Draw({{{50, 0}, {51, 2}}, {{50, 30}, {50, 120}, {35, 135}, {15, 125}}});
const DrawnLetter kK2 = Draw({{{20, 0}, {20, 100}}, {{70, 30}, {25, 65}, {75, 100}}});
const DrawnLetter kStraight2 = Draw({{{20, 0}, {20, 100}}, {{70, 30}, {75, 100}}});

using Rule = i32 (*)(FetStroke*);

struct Case {
  const char* rule_name;
  Rule rule;
  const DrawnLetter* letter;
  i32 answer;
};

// Each rule, shown both letters it tells apart, answers the one written.
TEST(LowerAnRules, DrawnLettersAreToldApart) {
  SetTop20({'a'});
  const Case cases[] = {
      {"a_from_n: a", pair_a_from_n_1, &kA, 'a'},       {"a_from_n: n", pair_a_from_n_1, &kN, 'n'},
      {"a_from_u: a", pair_a_from_u_1, &kA, 'a'},       {"a_from_u: u", pair_a_from_u_1, &kU, 'u'},
      {"u_from_a: u", pair_u_from_a_1, &kU, 'u'},       {"a_from_q: a", pair_a_from_q, &kA, 'a'},
      {"a_from_q: q", pair_a_from_q, &kQ, 'q'},         {"d_from_a: a", pair_d_from_a_1, &kA2, 'a'},
      {"d_from_a: d", pair_d_from_a_1, &kD, 'd'},       {"c_from_a: a", pair_c_from_a_1, &kA, 'a'},
      {"c_from_a: c", pair_c_from_a_1, &kC, 'c'},       {"a_from_d: a", pair_a_from_d_1, &kA, 'a'},
      {"a_from_d: d", pair_a_from_d_1, &kD, 'd'},       {"f_from_t: t", pair_f_from_t_1, &kT2, 't'},
      {"f_from_t: f", pair_f_from_t_1, &kF2, 'f'},      {"F_from_f: F", pair_F_from_f_2, &kCapF2, 'F'},
      {"F_from_f: f", pair_F_from_f_2, &kF2, 'f'},      {"g_from_f: g", pair_g_from_f_1, &kGSmall, 'g'},
      {"g_from_f: f", pair_g_from_f_1, &kF1, 'f'},      {"q_from_g: g", pair_q_from_g_1, &kG, 'g'},
      {"q_from_g: q", pair_q_from_g_1, &kQ, 'q'},       {"h_from_a: a", pair_h_from_a_5, &kA, 'a'},
      {"h_from_a: h", pair_h_from_a_5, &kH, 'h'},       {"n_from_h: n", pair_n_from_h_2, &kN, 'n'},
      {"n_from_h: h", pair_n_from_h_2, &kH, 'h'},       {"h_from_n: n", pair_h_from_n_2, &kN, 'n'},
      {"h_from_n: h", pair_h_from_n_2, &kH, 'h'},       {"h_from_k: h", pair_h_from_k_1, &kH, 'h'},
      {"h_from_k: k", pair_h_from_k_1, &kK, 'k'},       {"r_from_h: r", pair_r_from_h_1, &kR, 'r'},
      {"r_from_h: h", pair_r_from_h_1, &kH, 'h'},       {"r_from_n: r", pair_r_from_n_1, &kR, 'r'},
      {"r_from_n: n", pair_r_from_n_1, &kN, 'n'},       {"b_from_h: b", pair_b_from_h_1, &kB, 'b'},
      {"b_from_h: h", pair_b_from_h_1, &kH, 'h'},       {"i_from_j: i", pair_i_from_j_1, &kI2, 'i'},
      {"i_from_j: j", pair_i_from_j_1, &kJ2, 'j'},      {"e_from_l: e", pair_e_from_l, &kE, 'e'},
      {"e_from_l: l", pair_e_from_l, &kL, 'l'},         {"c_from_l: c", pair_c_from_l_3, &kC, 'c'},
      {"c_from_l: l", pair_c_from_l_3, &kL, 'l'},       {"p_from_n: p", pair_p_from_n_1, &kP, 'p'},
      {"p_from_n: n", pair_p_from_n_1, &kN, 'n'},       {"m_from_n: m", pair_m_from_n_6, &kM, 'm'},
      {"m_from_n: n", pair_m_from_n_6, &kNFoot, 'n'},
  };
  for (const Case& c : cases) {
    DrawnLetter d = *c.letter;
    EXPECT_EQ(c.rule(d.fet), c.answer) << c.rule_name << "\n" << Describe(d);
  }
}

}  // namespace
