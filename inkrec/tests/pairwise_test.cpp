/*
 * Checks the pairwise rules that revise the first candidate of a recognition, by replacing the
 * answers of single rules and watching which of them run. Most tests load the global top-20 arrays
 * and call a dispatcher, AlnumPairWiseRecognition or PairWiseRecognizer. They then compare the
 * arrays or the list, and the recorded rule names, with what the case expects. The arrays, the
 * stroke data, the user set and the probe are all globals, so a case has to load what it depends
 * on before its call. Expect comes first, because it also wipes the record of the case before.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/top20.h"
#include "core/user_sets.h"
#include "disambig/dispatch_tables.h"
#include "disambig/pair_probe.h"
#include "disambig/pairwise.h"
#include "support/fet_fixture.h"
#include "support/list_fixture.h"

namespace {

// The probe stands in for the discriminators: it records every rule that
// runs and answers what the case says, or the rule's own answer.
struct ProbeState {
  // Names stand in the order the rules ran and repeats are kept, so a rule asked twice in one call
  // leaves two entries.
  std::vector<std::string> calls;
  // The key is the rule's name alone, so a rule that runs twice within a case gives the same
  // answer both times.
  std::map<std::string, i32> answers;
  // A rule without a given answer keeps the decision (a penalty rule adds 0)
  // instead of judging the drawn strokes.
  bool keepUnlisted = false;
};
// Global because the hook is a plain function and has no object through which it could reach the
// fixture.
ProbeState g_probe;

// The name is recorded before the answer is chosen, so a rule counts as run whatever it answers. A
// given answer wins over keepUnlisted, and both win over the rule's own answer passed in.
i32 Probe(const char* rule, i32 answer) {
  g_probe.calls.emplace_back(rule);
  const auto it = g_probe.answers.find(rule);
  if (it != g_probe.answers.end()) return it->second;
  if (!g_probe.keepUnlisted) return answer;
  // rfind with position 0 is a prefix test. Names that begin with PAIR_confirm yield a distance to
  // add, so their neutral answer is 0. The others yield a code, so theirs is the current top, read
  // at the moment of the call. The test is case-sensitive: confirm_MW4 and PAIR_b_from_h_4 both
  // belong to the second group.
  return std::string(rule).rfind("PAIR_confirm", 0) == 0 ? 0 : _ucMinModels[0];
}

using Answers = std::vector<std::pair<std::string, i32>>;
using Rules = std::vector<std::string>;

// Gives each test the same starting globals and takes the probe out again afterwards. The top-20
// arrays are not part of that start: a test that depends on them fills them itself, through
// Mirror, SetTop20 or by hand.
class PairwiseTest : public ::testing::Test {
 protected:
  // The starting state is a clean probe, one stroke, no user set and a level line in every stroke
  // slot. A test changes just what it is about, for instance nStrokes for a two-stroke letter.
  void SetUp() override {
    Expect({});
    _pairProbe = Probe;
    // Set again for each test, since one of them points it at nothing.
    _pcvtData = &_cvtData;
    _cvtData.nStrokes = 1;
    _nUserCharSet = 0;
    for (FetStroke& s : fet) s = MakeFet(FetLine(10, 50, 90, 50));
  }
  // These globals outlive the fixture object, so the hook must not stay installed for tests that
  // follow and expect the rules' own answers.
  void TearDown() override {
    _pairProbe = nullptr;
    _pcvtData = &_cvtData;
    _nUserCharSet = 0;
  }

  // Forgets the calls so far; the named rules answer as given from now on.
  static void Expect(const Answers& answers) {
    // Resetting the whole struct also turns keepUnlisted back to false, so a test that wants it
    // has to set it after this call, not before.
    g_probe = {};
    for (const auto& [rule, answer] : answers) g_probe.answers[rule] = answer;
  }

  // The top-20 arrays as the recogniser leaves them: the list mirrored, the
  // top template's flags in entry 0.
  static void Mirror(const RCRESULT& list, u16 flags0) {
    // Writes all kMaxCands entries, not just the used ones. With a list of two, entries from index
    // 2 on get kEmptyCode and kNoMatchDist, so no candidate of an earlier case is left behind
    // them.
    for (int i = 0; i < kMaxCands; ++i) {
      const bool used = i < list.nCand;
      _ucMinModels[i] = used ? list.cand[i].code : kEmptyCode;
      _unMinDist[i] = used ? list.cand[i].distance : kNoMatchDist;
      _cModelInfo[i] = 0;
    }
    // Has to follow the loop, which clears the flags of entry 0 along with the rest.
    _cModelInfo[0] = flags0;
  }

  // Keeps the table dispatchers out of a record that also holds single rules, in the order they
  // ran. Their names appear when AlnumPairWiseRecognition runs them; the tests that call a
  // dispatcher directly expect no such name in the record.
  static Rules DispatcherCalls() {
    Rules out;
    for (const std::string& c : g_probe.calls) {
      if (c.rfind("PairRec4General", 0) == 0) out.push_back(c);
    }
    return out;
  }

  // Matches the full name and is satisfied by one run, so it says nothing about order or repeats.
  // Tests that care about those compare the whole record.
  static bool Called(const std::string& rule) {
    return std::find(g_probe.calls.begin(), g_probe.calls.end(), rule) != g_probe.calls.end();
  }

  // Stops at nCand, so a list that grew or shrank shows up as a different length and not just as
  // different values.
  static std::vector<u16> Dists(const RCRESULT& r) {
    std::vector<u16> v;
    for (int i = 0; i < r.nCand; ++i) v.push_back(r.cand[i].distance);
    return v;
  }

  // Holds the greatest number of strokes, so a case may ask for three or four strokes without
  // drawing them: SetUp has filled the slots.
  FetStroke fet[kMaxCvtStrokes];
};

// ---------------------------------------------------------------------------
// The tables themselves.

TEST_F(PairwiseTest, EveryTableHandlesExactlyItsCodesWithOneRowPerStrokeCount) {
  const struct {
    const char* name;
    const DispatchTable* table;
    std::u16string codes;  // every code the dispatcher handles
  } cases[] = {
      {"letters of both cases", &kEngLowUpperTable, u"DGJMSUWchnsuvwy"},
      {"digits", &kNumTable, u"0123456789"},
      {"capitals A to Y except J L O Q X", &kEngUpperTable, u"ABCDEFGHIKMNPRSTUVWY"},
      {"small letters except b e m p x", &kEngLowerTable, u"acdfghijklnoqrstuvwyz"},
      {"symbols", &kSpecTable, u"!#()*-/:;<?[\\]{}\u00A1\u00A6\u00BF"},
      {"round brackets against digits", &kNumSymTable, u"()"},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    std::set<u16> codes;
    // Collects, per code, the stroke-count bits claimed by the rows so far. A code not met before
    // starts at 0, as the map creates it on first access.
    std::map<u16, u8> strokesSeen;
    for (int i = 0; i < tc.table->count; ++i) {
      const DispatchRow& row = tc.table->rows[i];
      codes.insert(row.code);
      EXPECT_NE(row.run, nullptr);
      EXPECT_NE(row.strokes, 0) << "row " << i << " never runs";
      // Any bit left after masking with kAnyStrokes stands for a stroke count that the table has
      // no business naming.
      EXPECT_EQ(row.strokes & ~kAnyStrokes, 0) << "row " << i << " names a stroke count outside 1..6";
      // One code may own several rows as long as their masks are disjoint. Masks 0x01 and 0x02 can
      // stand together, while 0x01 followed by 0x03 shares bit 0 and fails, because the later row
      // could not be reached for that count.
      EXPECT_EQ(strokesSeen[row.code] & row.strokes, 0) << "row " << i << " is shadowed by an earlier row";
      strokesSeen[row.code] |= row.strokes;
    }
    // Equality of the sets works both ways: it catches a code that lost its row and a row for a
    // code that is not listed.
    EXPECT_EQ(codes, std::set<u16>(tc.codes.begin(), tc.codes.end()));
  }
}

// Asks for every class, so a 0 from a dispatcher in the membership test comes from its table and
// not from a mode that leaves the class out.
RCCONTEXT g_every = ModeOf(RM_LETTERS | RM_DIGIT | RM_ANY_SYMBOL);
// Left undrawn, because the membership cases expect no rule to run.
FetStroke g_memberFet[kMaxCvtStrokes];

// The five wrappers bring the dispatchers to one signature, so a case can hold a plain function
// pointer. The selector bits are fixed at 0, and the digit dispatcher differs in taking no
// context.
i32 AskUpper(i32 n) { return PairRec4GeneralEngUpper(&g_every, nullptr, g_memberFet, n, 0); }
i32 AskLower(i32 n) { return PairRec4GeneralEngLower(&g_every, nullptr, g_memberFet, n, 0); }
i32 AskNum(i32 n) { return PairRec4GeneralNum(nullptr, g_memberFet, n, 0); }
i32 AskSpec(i32 n) { return PairRec4GeneralSpec(&g_every, nullptr, g_memberFet, n, 0); }
i32 AskNumSym(i32 n) { return PairRec4GeneralNumSym(&g_every, nullptr, g_memberFet, n, 0); }

// The result tells membership, not whether a row ran. An 'A' in two strokes gives 1 although no
// row fits, while 'J' gives 0 because the upper-case table does not hold it at all.
TEST_F(PairwiseTest, ADispatcherAnswersWhetherTheTopIsOneOfItsCodes) {
  const struct {
    const char* what;
    i32 (*dispatch)(i32 n);
    u16 top;
    i32 n;
    i32 result;
  } cases[] = {
      {"'J' is no capital of the upper-case table", AskUpper, 'J', 1, 0},
      {"'A' written in two strokes matches no row but belongs", AskUpper, 'A', 2, 1},
      {"'b' is left out of the lower-case table", AskLower, 'b', 1, 0},
      {"a letter is no digit", AskNum, 'a', 1, 0},
      {"'*' belongs to the symbols and changes nothing", AskSpec, '*', 1, 1},
      {"'[' is not a round bracket", AskNumSym, '[', 1, 0},
      {"')' is a round bracket", AskNumSym, ')', 3, 1},
  };
  for (const auto& tc : cases) {
    SetTop20({tc.top, 'o'});
    EXPECT_EQ(tc.dispatch(tc.n), tc.result) << tc.what;
    EXPECT_EQ(_ucMinModels[0], tc.top) << tc.what;
  }
  // Nothing clears the record inside the loop, so one check after it covers all the cases.
  EXPECT_TRUE(g_probe.calls.empty());
}

// ---------------------------------------------------------------------------
// Dispatch by top, stroke count and selector bits.

enum class Table { LowUpper, Num, Upper, Lower, Spec, NumSym };

// One call of one dispatcher: the state it finds, the answers its rules get, and what must come
// out. Rules missing from answers keep the decision, so a case names just the answers that matter
// to it.
struct DispatchCase {
  const char* what;
  Table table;
  std::u16string codes;  // top-20 codes, the top first
  u16 dist0;             // the top's distance; each later code stands gap further
  u16 gap;
  i32 n;
  // Stored as the flag word of the top entry. For the dispatchers other than the symbol one, the
  // low seven bits are also the selector argument: 0x06 sets bits 1 and 2.
  u16 s;
  u32 mode;
  Answers answers;
  // The exact sequence matters where the result alone says too little. A 'D' over 'O' with bits 1
  // and 2 swaps to 'O' and back to 'D', which looks the same as no test having run; the two
  // confirm_circle_D entries tell them apart.
  Rules calls;
  u16 top;   // expected top
  u16 dist;  // expected top distance
};

constexpr u32 kLetters = RM_LETTERS;

// clang-format off
const DispatchCase kDispatchCases[] = {
    // Letters of both cases.
    {"a one-stroke 'D' with 'n' second asks pair_n_from_D", Table::LowUpper, u"Dn", 100, 10, 1, 0, kLetters,
     {{"pair_n_from_D", 'n'}}, {"pair_n_from_D"}, 'n', 100},
    {"a one-stroke 'D' with another second is left alone", Table::LowUpper, u"Do", 100, 10, 1, 0, kLetters,
     {}, {}, 'D', 100},
    {"a four-stroke 'M' at 500 that confirm_MW4 rejects becomes no candidate", Table::LowUpper, u"MW", 500, 10,
     4, 0, kLetters, {{"confirm_MW4", 5}}, {"confirm_MW4"}, kEmptyCode, 500},
    {"a four-stroke 'w' at 499 is not examined", Table::LowUpper, u"wW", 499, 10, 4, 0, kLetters,
     {{"confirm_MW4", 5}}, {}, 'w', 499},
    {"'U' with 'w' fifth stays a capital when pair_w_from_u_1 reads 'u'", Table::LowUpper, u"Uabcw", 100, 10,
     1, 0, kLetters, {{"pair_w_from_u_1", 'u'}}, {"pair_w_from_u_1"}, 'U', 100},
    {"'h' with bit 3 read as 'b' ends as 'b' 125 further away", Table::LowUpper, u"hb", 100, 10, 1, 0x08,
     kLetters, {{"PAIR_b_from_h_4", 'b'}}, {"PAIR_b_from_h_4"}, 'b', 225},
    {"'h' with bit 5 and 'e' second stops before its penalty", Table::LowUpper, u"he", 100, 10, 1, 0x20,
     kLetters, {{"PAIR_confirm_1stk_h_20", 250}}, {}, 'h', 100},
    {"'h' with bit 5 and another second takes the penalty", Table::LowUpper, u"hk", 100, 10, 1, 0x20,
     kLetters, {{"PAIR_confirm_1stk_h_20", 250}}, {"PAIR_confirm_1stk_h_20"}, 'h', 350},
    {"a two-stroke 'n' stops once pair_D_from_n_1 decides 'D'", Table::LowUpper, u"n", 100, 10, 2, 0x01,
     kLetters, {{"pair_D_from_n_1", 'D'}}, {"pair_D_from_n_1"}, 'D', 100},
    {"an undecided two-stroke 'n' runs its whole chain", Table::LowUpper, u"n", 100, 10, 2, 0x01, kLetters,
     {}, {"pair_D_from_n_1", "pair_M_from_n_1", "pair_B_from_n_1"}, 'n', 100},
    // Digits.
    {"'5' with bits 0 and 1 runs both rules even after a '3'", Table::Num, u"5", 100, 10, 1, 0x03, 0,
     {{"pair_37_from_5_1", '3'}, {"pair_9_from_5_2", '9'}}, {"pair_37_from_5_1", "pair_9_from_5_2"}, '9', 100},
    {"'3' with bits 0 and 1: the second rule overrides the first", Table::Num, u"3", 100, 10, 1, 0x03, 0,
     {{"pair_9_from_3_1", '9'}, {"pair_3_from_1", '3'}}, {"pair_9_from_3_1", "pair_3_from_1"}, '3', 100},
    {"'0' with '8' close behind asks pair_0_from_8_2 and stops", Table::Num, u"08", 100, 399, 1, 0x03, 0,
     {}, {"pair_0_from_8_2"}, '0', 100},
    {"'0' with '8' 400 behind goes on to the '4' test", Table::Num, u"08", 100, 400, 1, 0x03, 0,
     {{"pair_4_from_0_2", '4'}}, {"pair_4_from_0_2"}, '4', 100},
    {"'1' with bit 5 that is no '3' and no '1' either takes the second code", Table::Num, u"17", 100, 10, 1,
     0x20, 0, {{"pair_1_from_9_1", '9'}}, {"pair_3_from_1", "pair_1_from_9_1"}, '7', 100},
    {"'7' read as '9' still runs the bit 1 rule, then stops", Table::Num, u"7", 100, 10, 1, 0x1F, 0,
     {{"pair_9_from_7_1", '9'}, {"pair_3_from_7_2", '3'}}, {"pair_9_from_7_1", "pair_3_from_7_2"}, '3', 100},
    {"'8' read as '0' by bit 1 may go on to '4'", Table::Num, u"8", 100, 10, 1, 0x02, 0,
     {{"pair_0_from_8_2", '0'}, {"pair_4_from_0_2", '4'}}, {"pair_0_from_8_2", "pair_4_from_0_2"}, '4', 100},
    {"'8' without bits 1 and 2 is confirmed", Table::Num, u"8", 100, 10, 1, 0x00, 0,
     {{"confirm_numeric_8", 5}}, {"confirm_numeric_8"}, kEmptyCode, 100},
    {"'2' that confirm_number_2 rejects in its low byte gives way to the second", Table::Num, u"2Z", 100, 10, 1,
     0x01, 0, {{"confirm_number_2", 0x100}}, {"confirm_number_2"}, 'Z', 100},
    // Capitals.
    {"'D' with two circle tests failing swaps twice and ends as it began", Table::Upper, u"DO", 100, 10, 1,
     0x06, RM_UPPER, {{"confirm_circle_D", 0}}, {"confirm_circle_D", "confirm_circle_D"}, 'D', 100},
    {"'D' with one circle test failing swaps once", Table::Upper, u"DO", 100, 10, 1, 0x02, RM_UPPER,
     {{"confirm_circle_D", 0}}, {"confirm_circle_D"}, 'O', 100},
    {"'D' without a round look-alike in the list skips the circle tests", Table::Upper, u"DP", 100, 10, 1, 0x06,
     RM_UPPER, {{"confirm_circle_D", 0}}, {}, 'D', 100},
    {"'N' read as a small 'w' becomes the capital 'W'", Table::Upper, u"N", 100, 10, 1, 0x02, kLetters,
     {{"pair_N_from_w_2", 'w'}}, {"pair_N_from_w_2"}, 'W', 100},
    {"'U' with exactly bit 0 read as 'v' stays a capital 'V'", Table::Upper, u"U", 100, 10, 1, 0x01, kLetters,
     {{"pair_U_from_V_1", 'v'}}, {"pair_U_from_V_1"}, 'V', 100},
    {"a three-stroke 'H' with bit 1 takes its penalty", Table::Upper, u"H", 100, 10, 3, 0x02, kLetters,
     {{"PAIR_confirm_3stk_H", 1500}}, {"PAIR_confirm_3stk_H"}, 'H', 1600},
    // Small letters.
    {"'a' read as 'd' by bit 4 gets 200 closer, not below 0", Table::Lower, u"a", 150, 10, 1, 0x10, kLetters,
     {{"pair_d_from_a_1", 'd'}}, {"pair_d_from_a_1"}, 'd', 0},
    {"'i' with 'j' exactly 350 behind is not examined", Table::Lower, u"ij", 100, 350, 2, 0x01, kLetters,
     {}, {}, 'i', 100},
    {"'i' with 'j' 349 behind is examined", Table::Lower, u"ij", 100, 349, 2, 0x01, kLetters,
     {}, {"pair_i_from_j_1"}, 'i', 100},
    {"'r' with a second exactly 350 behind is examined", Table::Lower, u"rx", 100, 350, 1, 0x01, kLetters,
     {}, {"confirm_q", "pair_v_from_r_1", "pair_p_from_r_1"}, 'r', 100},
    {"'r' with a second 351 behind is not", Table::Lower, u"rx", 100, 351, 1, 0x01, kLetters, {}, {}, 'r', 100},
    {"'r' with 'u' second is not", Table::Lower, u"ru", 100, 10, 1, 0x01, kLetters, {}, {}, 'r', 100},
    {"'h' with only bit 4 stops after pair_h_from_a_5", Table::Lower, u"h", 100, 10, 1, 0x10, kLetters,
     {}, {"pair_h_from_a_5"}, 'h', 100},
    {"'h' with bits 1 and 4 ends with pair_b_from_h_1", Table::Lower, u"h", 100, 10, 1, 0x12, kLetters,
     {}, {"pair_h_from_a_5", "pair_n_from_h_2", "pair_b_from_h_1"}, 'h', 100},
    {"'w' is read as 'N' only when capitals are asked", Table::Lower, u"w", 100, 10, 1, 0x02, RM_LOWER,
     {}, {}, 'w', 100},
    {"a two-stroke 't' adds both of its penalties", Table::Lower, u"t", 100, 10, 2, 0x03, kLetters,
     {{"PAIR_confirm_2stk_t_1", 500}, {"PAIR_confirm_2stk_t", 1000}},
     {"pair_f_from_t_1", "PAIR_confirm_2stk_t_1", "PAIR_confirm_2stk_t"}, 't', 1600},
    // Symbols.
    {"'#' written with 3 strokes keeps its code at distance 16", Table::Spec, u"#", 300, 10, 3, 0, RM_SYMBOL,
     {}, {}, '#', 16},
    {"a four-stroke '#' that confirm_symbol_sharp rejects keeps its distance", Table::Spec, u"#", 300, 10, 4, 0,
     RM_SYMBOL, {{"confirm_symbol_sharp", 5}}, {"confirm_symbol_sharp"}, kEmptyCode, 300},
    {"a rejected '\\' ends as no candidate at 5000", Table::Spec, u"\\", 300, 10, 1, 0, RM_SYMBOL,
     {{"confirm_symbol_slash", 5}}, {"confirm_symbol_slash"}, kEmptyCode, 5000},
    {"'/' under the mode bit 0x4000 is never changed", Table::Spec, u"/", 300, 10, 1, 0x0F, RM_SYMBOL | 0x4000,
     {{"confirm_resampledBrackets", '['}}, {}, '/', 300},
    {"')' under the mode bit 0x4000 is", Table::Spec, u")", 300, 10, 1, 0x08, RM_SYMBOL | 0x4000,
     {{"confirm_resampledBrackets", '['}}, {"confirm_resampledBrackets"}, ']', 300},
    {"')' that reads as a comma gets 200 closer", Table::Spec, u")", 300, 10, 1, 0, RM_SYMBOL,
     {{"pair_comma_from_confused_char", ','}}, {"confirm_resampledBrackets", "pair_comma_from_confused_char"},
     ')', 100},
    {"')' at 200 that reads as a comma keeps its distance", Table::Spec, u")", 200, 10, 1, 0, RM_SYMBOL,
     {{"pair_comma_from_confused_char", ','}}, {"confirm_resampledBrackets", "pair_comma_from_confused_char"},
     ')', 200},
    {"'(' drawn straight with the bar in the list becomes the bar", Table::Spec, u"(|", 300, 10, 1, 0x08,
     RM_SYMBOL, {{"pair_verticalbar_from_brackets", '|'}}, {"pair_verticalbar_from_brackets"}, '|', 300},
    {"a full flag word with bit 7 reads like the selector bits", Table::Spec, u"(", 300, 10, 1, 0x88, RM_SYMBOL,
     {{"confirm_resampledBrackets", '['}}, {"confirm_resampledBrackets"}, '[', 300},
    {"an inverted question mark that is none gives way to the second", Table::Spec, u"\u00BF;", 300, 10, 2, 0,
     RM_SYMBOL, {{"pair_invquestion_from_semicolon", ';'}}, {"pair_invquestion_from_semicolon"}, ';', 300},
    {"'!' read as ':' is asked again whether it is ';'", Table::Spec, u"!", 300, 10, 2, 0, RM_SYMBOL,
     {{"pair_colon_from_emark", ':'}}, {"pair_colon_from_emark", "pair_semicolon_from_colon"}, ':', 300},
    {"a round bracket with bit 1 may be the digit one", Table::NumSym, u"(", 300, 10, 1, 0x02, RM_SYMBOL,
     {{"pair_1_from_RoundBracket", '1'}}, {"pair_1_from_RoundBracket"}, '1', 300},
    {"a round bracket without bit 1 is not asked", Table::NumSym, u")", 300, 10, 1, 0x01, RM_SYMBOL,
     {}, {}, ')', 300},
};
// clang-format on

TEST_F(PairwiseTest, DispatchRunsTheRowOfTheTopByStrokesAndSelectorBits) {
  for (const DispatchCase& tc : kDispatchCases) {
    SCOPED_TRACE(tc.what);
    Expect(tc.answers);
    // Comes after Expect, which would switch it off again. With it, the shared level strokes
    // cannot sway a rule that the case does not list.
    g_probe.keepUnlisted = true;
    RCCONTEXT ctx = ModeOf(tc.mode);
    // Starts from an empty top-20, since a case names just a few codes. Otherwise the 'w' in fifth
    // place of "Uabcw" could still be found by the two-code case after it.
    SetTop20({});
    for (size_t i = 0; i < tc.codes.size(); ++i) {
      _ucMinModels[i] = tc.codes[i];
      // Spaces the entries evenly from the top. With dist0 100 and gap 399 the second stands at
      // 499; with gap 400 it stands at 500, and that single step decides whether '0' is compared
      // with '8' or with '4'.
      _unMinDist[i] = static_cast<u16>(tc.dist0 + tc.gap * i);
    }
    _cModelInfo[0] = tc.s;
    // Drops bit 7, which is no selector bit: a word of 0x81 would select like 0x01.
    const u8 s = static_cast<u8>(tc.s & 0x7F);
    switch (tc.table) {
      case Table::LowUpper: PairRec4GeneralEngLowUpper(&ctx, nullptr, fet, tc.n, s); break;
      case Table::Num: PairRec4GeneralNum(nullptr, fet, tc.n, s); break;
      case Table::Upper: PairRec4GeneralEngUpper(&ctx, nullptr, fet, tc.n, s); break;
      case Table::Lower: PairRec4GeneralEngLower(&ctx, nullptr, fet, tc.n, s); break;
      // Gets the flag word unmasked, unlike its neighbours. The case with 0x88 depends on this:
      // bit 7 comes along, and the bracket must still be read as with 0x08.
      case Table::Spec: PairRec4GeneralSpec(&ctx, nullptr, fet, tc.n, tc.s); break;
      case Table::NumSym: PairRec4GeneralNumSym(&ctx, nullptr, fet, tc.n, s); break;
    }
    // Compares whole vectors, so a rule too many, one too few or a changed order fails even if the
    // top comes out right.
    EXPECT_EQ(g_probe.calls, tc.calls);
    EXPECT_EQ(_ucMinModels[0], tc.top);
    // Shows the penalties and bonuses. The two-stroke 't' ends at 100 + 500 + 1000 = 1600, while
    // the 'a' at 150 that gets 200 closer stops at 0 and does not wrap around in the unsigned
    // distance.
    EXPECT_EQ(_unMinDist[0], tc.dist);
  }
}

// ---------------------------------------------------------------------------
// The hyphen rule, on drawn strokes.

FetPoints Reversed(FetPoints p) {
  // Takes its points by value, so turning them round leaves the caller's array, such as the
  // constant kWave, as it was.
  std::reverse(p.begin(), p.end());
  return p;
}

// Left to right, rising by `rise` to the middle and back.
FetPoints Arch(int rise) {
  FetPoints p{};
  for (int i = 0; i < kFetPoints; ++i) {
    // Counts steps from the nearer end: 0 at both ends and 5 at the two middle points 5 and 6. The
    // shape is therefore symmetric, and drawing it backwards gives the same heights.
    const int up = std::min(i, 11 - i);
    // Smaller y is higher. With a rise of 30, point 0 lies at 60, point 1 at 60 - 30 * 1 / 5 = 54
    // and points 5 and 6 at 30. Multiplying before the integer division keeps the steps exact, and
    // the rise must not exceed 60, or the u8 would wrap.
    p[i] = {static_cast<u8>(9 * i), static_cast<u8>(60 - rise * std::min(up, 5) / 5)};
  }
  return p;
}

// Starts at height 50, climbs to 35 at x 18, drops to 65 at x 54 and climbs to 35 again at x 90.
// It thus leaves its starting height by 15 on either side, where Arch bends to one side only.
const FetPoints kWave = Pts({{0, 50},
                             {9, 40},
                             {18, 35},
                             {27, 40},
                             {36, 50},
                             {45, 60},
                             {54, 65},
                             {63, 60},
                             {72, 50},
                             {81, 40},
                             {90, 35},
                             {99, 40}});

// The geometry itself is under test here, so no answers are given and keepUnlisted stays off: the
// rule judges the drawn points and the probe passes its own answer on.
TEST_F(PairwiseTest, HyphenRuleTellsDashCaretAndTilde) {
  const struct {
    const char* what;
    FetPoints pts;
    u16 top;
  } cases[] = {
      {"a level stroke stays a hyphen", FetLine(0, 50, 100, 50), '-'},
      {"a middle rising 30 above its ends is a caret", Arch(30), '^'},
      {"the same caret drawn right to left is a caret too", Reversed(Arch(30)), '^'},
      {"a rise of exactly 20 is still a hyphen", Arch(20), '-'},
      {"a swing to both sides is a tilde", kWave, '~'},
      {"the tilde drawn right to left is a tilde too", Reversed(kWave), '~'},
  };
  RCCONTEXT ctx = ModeOf(RM_SYMBOL);
  for (const auto& tc : cases) {
    fet[0] = MakeFet(tc.pts);
    // Reloaded for each shape, since the call before may have replaced the hyphen at the top.
    SetTop20({'-', '~', '^'});
    PairRec4GeneralSpec(&ctx, nullptr, fet, 1, 0x01);
    EXPECT_EQ(_ucMinModels[0], tc.top) << tc.what;
  }
  SetTop20({'-'});
  fet[0] = MakeFet(kWave);
  PairRec4GeneralSpec(&ctx, nullptr, fet, 1, 0x00);
  EXPECT_EQ(_ucMinModels[0], '-') << "without bit 0 the hyphen is not examined";
}

// ---------------------------------------------------------------------------
// PairWiseRecognizer: choosing the rule sets and carrying the decision back.

TEST_F(PairwiseTest, AListWithoutACandidateComesBackUnchanged) {
  RCCONTEXT ctx = ModeOf(RM_LETTERS);
  // Both values count as no candidate in first place, and the first place decides: the real 'a'
  // behind it does not get the list examined.
  for (u16 first : {u16{0}, kEmptyCode}) {
    RCRESULT list = ListOf({{first, 5000}, {'a', 5000}});
    EXPECT_EQ(PairWiseRecognizer(&list, nullptr, fet, &ctx), 0);
    EXPECT_EQ(Codes(list), (std::vector<u16>{first, 'a'}));
    EXPECT_EQ(Dists(list), (std::vector<u16>{5000, 5000}));
  }
  // An empty list and a null list get the same 0 as a list whose first entry is blank.
  RCRESULT empty = ListOf({});
  EXPECT_EQ(PairWiseRecognizer(&empty, nullptr, fet, &ctx), 0);
  EXPECT_EQ(PairWiseRecognizer(nullptr, nullptr, fet, &ctx), 0);
  EXPECT_TRUE(g_probe.calls.empty());
}

// Codes and distances travel separately. A swap moves codes while the distances keep their places.
// A rise of the top's distance is added to every entry: with 1000 more, 300, 400 and 4500 become
// 1300, 1400 and 5000, the last one capped. A fall, as with '#' from 300 to 16, touches the first
// entry only. A new code at the top pushes the others down and lengthens the list, here with 370
// as the added last distance.
TEST_F(PairwiseTest, TheDecisionMovesIntoTheListWhileTheDistanceColumnStays) {
  // clang-format off
  const struct {
    const char* what;
    u32 mode;
    u8 strokes;
    u16 flags;
    std::vector<std::pair<u16, u16>> list;
    Answers answers;
    std::vector<u16> codes;
    std::vector<u16> dists;
  } cases[] = {
      {"'b' read as 'o' swaps the codes, not the distances", RM_LETTERS, 1, 0x01,
       {{'b', 300}, {'o', 320}}, {{"pair_o_from_b_1", 'o'}}, {'o', 'b'}, {300, 320}},
      {"a penalty of 1000 lifts the whole list, capped at 5000", RM_UPPER, 3, 0x02,
       {{'H', 300}, {'A', 400}, {'N', 4500}}, {{"PAIR_confirm_3stk_H", 1000}}, {'H', 'A', 'N'},
       {1300, 1400, 5000}},
      {"a lower top distance changes only the first", RM_SYMBOL, 3, 0x01,
       {{'#', 300}, {'H', 400}}, {}, {'#', 'H'}, {16, 400}},
      {"a decided code absent from the list enters it at the top", RM_LOWER | RM_DIGIT, 2, 0x00,
       {{'t', 300}, {'f', 320}}, {{"pair_5_from_t", '5'}}, {'5', 't', 'f'}, {300, 320, 370}},
      {"a rule that rejects every candidate promotes nothing", RM_LETTERS, 4, 0x00,
       {{'M', 600}, {'W', 700}}, {{"confirm_MW4", 5}}, {'M', 'W'}, {600, 700}},
  };
  // clang-format on
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.what);
    Expect(tc.answers);
    g_probe.keepUnlisted = true;
    RCCONTEXT ctx = ModeOf(tc.mode);
    // PairWiseRecognizer has no parameter for the stroke count, so the rules find it in the shared
    // stroke data.
    _cvtData.nStrokes = tc.strokes;
    RCRESULT list{};
    for (const auto& [code, dist] : tc.list) list.cand[list.nCand++] = {code, dist, 0, {}};
    // The list and the top-20 arrays have to agree before the call, because the rules decide on
    // the arrays and the result is then carried back into the list.
    Mirror(list, tc.flags);
    // The answer is 1 even for the case whose only rule rejects the top, so it does not tell
    // whether the list changed.
    EXPECT_EQ(PairWiseRecognizer(&list, nullptr, fet, &ctx), 1);
    EXPECT_EQ(Codes(list), tc.codes);
    EXPECT_EQ(Dists(list), tc.dists);
  }
}

// The same rejection looks different at the two levels. AlnumPairWiseRecognition answers 0 and
// blanks the top of the arrays; PairWiseRecognizer answers 1, keeps the codes in order and moves
// every distance to 5000.
TEST_F(PairwiseTest, ASingleStraightStrokeIsNoneOfTheArchedLetters) {
  RCCONTEXT ctx = ModeOf(RM_LETTERS);
  fet[0] = MakeFet(FetLine(10, 10, 90, 90));
  RCRESULT list = ListOf({{'w', 300}, {'v', 350}, {'u', 400}});
  Mirror(list, 0);
  EXPECT_EQ(AlnumPairWiseRecognition(&ctx, nullptr, fet), 0);
  EXPECT_EQ(_ucMinModels[0], kEmptyCode);
  EXPECT_EQ(_unMinDist[19], kNoMatchDist);
  // The direct call has blanked the arrays but was never given the list, so the untouched list can
  // fill them again for the second call.
  Mirror(list, 0);
  EXPECT_EQ(PairWiseRecognizer(&list, nullptr, fet, &ctx), 1);
  EXPECT_EQ(Codes(list), (std::vector<u16>{'w', 'v', 'u'}));
  EXPECT_EQ(Dists(list), (std::vector<u16>{5000, 5000, 5000}));
}

// Rule sets report to the probe under their own names, like single rules. A case lists just the
// names it is about: those in ran must occur, those in skipped must not, and others may do either.
TEST_F(PairwiseTest, LanguagesAndModeChooseTheRuleSets) {
  // clang-format off
  const struct {
    const char* what;
    // The shape penalty looks at 0x3F8, which is bits 3 to 9. So 0x8 is the lowest value that
    // brings it in, and 0x4 lies just below.
    u32 mode;
    u32 mix;
    u32 lang1;
    u32 lang2;
    u16 first;
    Rules ran;
    Rules skipped;
  } cases[] = {
      {"a Cyrillic top with Cyrillic languages and letters goes to the Cyrillic rules", RM_LETTERS, 0, 0, 0x1,
       0x0438, {"CyrillicPairWiseRecognition"}, {"AlnumPairWiseRecognition"}},
      {"a Latin top with the same languages goes to the alphanumeric rules", RM_LETTERS, 0, 0, 0x1, 'a',
       {"AlnumPairWiseRecognition"}, {"CyrillicPairWiseRecognition"}},
      {"without letters, digits or symbols neither runs", RM_GESTURE, 0, 0, 0x1, 0x0438, {},
       {"CyrillicPairWiseRecognition", "AlnumPairWiseRecognition"}},
      {"a first-mask language starts the Latin-1 rules", RM_LETTERS, 0, 0x1, 0, 'a',
       {"Eng_Latin1_EX_PairWiseRecognition"}, {}},
      {"a second-mask Latin language starts them too", RM_LETTERS, 0, 0, 0x400, 'a',
       {"Eng_Latin1_EX_PairWiseRecognition"}, {}},
      {"bit 22 of the first mask alone does not", RM_LETTERS, 0, 0x00400000, 0, 'a', {},
       {"Eng_Latin1_EX_PairWiseRecognition"}},
      {"mixed classes end with the shape penalty", RM_LETTERS, 0x8, 0, 0, 'a', {"MIXPAIR_AddShapePenalty"}, {}},
      {"a mixed-mode bit outside 0x3F8 has none", RM_LETTERS, 0x4, 0, 0, 'a', {}, {"MIXPAIR_AddShapePenalty"}},
  };
  // clang-format on
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.what);
    // Without a fresh record, a set run by an earlier case would count against the skipped names
    // of this one.
    Expect({});
    RCCONTEXT ctx = ModeOf(tc.mode);
    ctx.nMixMode = tc.mix;
    ctx.nEuroLang1 = tc.lang1;
    ctx.nEuroLang2 = tc.lang2;
    RCRESULT list = ListOf({{tc.first, 300}, {'o', 400}});
    Mirror(list, 0);
    EXPECT_EQ(PairWiseRecognizer(&list, nullptr, fet, &ctx), 1);
    for (const std::string& r : tc.ran) EXPECT_TRUE(Called(r)) << r;
    for (const std::string& r : tc.skipped) EXPECT_FALSE(Called(r)) << r;
  }
}

// The order is both cases, digits, capitals or small letters, symbols, brackets against digits.
// When both cases are asked, the top's own case picks the letter table: 'S' goes to the capitals,
// 'u' to the small letters. That is why the case asking every class lists no small-letter table.
TEST_F(PairwiseTest, TheAlphanumericRulesRunTheTablesInOrder) {
  const std::string both = "PairRec4GeneralEngLowUpper";
  const std::string upper = "PairRec4GeneralEngUpper";
  const std::string lower = "PairRec4GeneralEngLower";
  // clang-format off
  const struct {
    const char* what;
    u32 mode;
    i32 userSet;
    u32 lang1;
    u16 top;
    u16 flags;
    Rules tables;
  } cases[] = {
      {"both cases and no user set: 'S' goes through the both-case and capital tables", RM_LETTERS, 0, 0,
       'S', 0x01, {both, upper}},
      {"with a user set 'S' skips the both-case table", RM_LETTERS, 3, 0, 'S', 0x01, {upper}},
      {"with a user set 'u' still goes through it", RM_LETTERS, 3, 0, 'u', 0x01, {both, lower}},
      {"a case-shared template without selector bits stops after the both-case table", RM_LETTERS, 0, 0,
       'S', 0x80, {both}},
      {"every class asked runs every table", RM_LETTERS | RM_DIGIT | RM_SYMBOL, 0, 0, 'S', 0x01,
       {both, "PairRec4GeneralNum", upper, "PairRec4GeneralSpec", "PairRec4GeneralNumSym"}},
      {"only small letters send even a capital to the small-letter table", RM_LOWER, 0, 0, 'S', 0x01, {lower}},
      {"an accented top under accent-shape languages only is left to the accent rule", RM_LETTERS, 0, 0x2,
       0xE9, 0x01, {}},
      {"with a language that switches the accent rule off the tables run", RM_LETTERS, 0, 0x3, 0xE9, 0x01,
       {both, lower}},
  };
  // clang-format on
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.what);
    Expect({});
    RCCONTEXT ctx = ModeOf(tc.mode);
    ctx.nEuroLang1 = tc.lang1;
    // Written for every case, so the 3 of one does not reach the next, and TearDown sets it back
    // to 0 after the last.
    _nUserCharSet = tc.userSet;
    SetTop20({tc.top, 'o'});
    _cModelInfo[0] = tc.flags;
    EXPECT_EQ(AlnumPairWiseRecognition(&ctx, nullptr, fet), 1);
    EXPECT_EQ(DispatcherCalls(), tc.tables);
  }
}

TEST_F(PairwiseTest, ASecondMaskLatinLanguageUndoesALetterItDoesNotWrite) {
  // Language bit 10 of the second mask writes 'y' but not 'x'.
  for (const u32 lang2 : {0x400u, 0u}) {
    // The rule answers 'x' in both rounds, so a different top at the end can only come from the
    // language mask.
    Expect({{"pair_x_from_y_2", 'x'}});
    RCCONTEXT ctx = ModeOf(RM_LETTERS);
    ctx.nEuroLang2 = lang2;
    _cvtData.nStrokes = 2;
    SetTop20({'y', 'x'});
    _cModelInfo[0] = 0x01;
    AlnumPairWiseRecognition(&ctx, nullptr, fet);
    // Makes sure that the 'y' kept under 0x400 is a decision taken back and not a rule that was
    // never asked.
    EXPECT_TRUE(Called("pair_x_from_y_2"));
    EXPECT_EQ(_ucMinModels[0], lang2 != 0 ? 'y' : 'x') << "second mask " << lang2;
  }
}

TEST_F(PairwiseTest, TheDigitFiveIsTakenFromATwoStrokeTWhenDigitsAreAsked) {
  // clang-format off
  const struct {
    const char* what;
    u32 mode;
    u16 top;
  } cases[] = {
      {"small letters and digits take the '5'", RM_LOWER | RM_DIGIT, '5'},
      {"small letters alone do not ask", RM_LOWER, 't'},
  };
  // clang-format on
  for (const auto& tc : cases) {
    // The answer '5' is on offer in both cases, so the 't' that stays in the second is due to the
    // mode without digits.
    Expect({{"pair_5_from_t", '5'}});
    RCCONTEXT ctx = ModeOf(tc.mode);
    _cvtData.nStrokes = 2;
    SetTop20({'t', 'f'});
    AlnumPairWiseRecognition(&ctx, nullptr, fet);
    EXPECT_EQ(_ucMinModels[0], tc.top) << tc.what;
  }
}

// Each call breaks one precondition: no strokes, more than six, no stroke data, no drawn strokes,
// no context. The answer is the ordinary 1, as 0 is what a rejected top gives.
TEST_F(PairwiseTest, WithoutStrokesTheAlphanumericRulesDoNothing) {
  RCCONTEXT ctx = ModeOf(RM_LETTERS | RM_DIGIT | RM_SYMBOL);
  SetTop20({'w', 'v'});
  _cModelInfo[0] = 0x01;
  _cvtData.nStrokes = 0;
  EXPECT_EQ(AlnumPairWiseRecognition(&ctx, nullptr, fet), 1);
  // The dispatch tables know the counts 1 to 6, so 7 is the first value beyond them.
  _cvtData.nStrokes = 7;
  EXPECT_EQ(AlnumPairWiseRecognition(&ctx, nullptr, fet), 1);
  _pcvtData = nullptr;
  EXPECT_EQ(AlnumPairWiseRecognition(&ctx, nullptr, fet), 1);
  // Valid stroke data and a valid count go back in first, so the last two calls differ from a
  // normal one just by their null argument.
  _pcvtData = &_cvtData;
  _cvtData.nStrokes = 1;
  EXPECT_EQ(AlnumPairWiseRecognition(&ctx, nullptr, nullptr), 1);
  EXPECT_EQ(AlnumPairWiseRecognition(nullptr, nullptr, fet), 1);
  // Covers all five calls together, since neither the record nor the top-20 is reloaded between
  // them.
  EXPECT_TRUE(g_probe.calls.empty());
  EXPECT_EQ(_ucMinModels[0], 'w');
}

}  // namespace
