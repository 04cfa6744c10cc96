// The word trie, the pinyin check and the Chinese bigram and
// traditional-to-simplified tables, on dictionaries written in the file's
// own layout.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "classify/classifier_file.h"
#include "classify/word_dict.h"
#include "classify/word_dict_reader.h"
#include "support/dictionary_card.h"

namespace {

const u16* Units(const char16_t* text) { return reinterpret_cast<const u16*>(text); }

i32 IdOf(TemplateCard* card, const char16_t* word) { return GetWordId(&card->wordDict, Units(word)); }

// Ids follow the stored order and not the order given to DictionaryInputs. "company" shares its
// first letter with no other word, so it is a leaf of the root and takes 3; "a" is a word with
// children and takes 4 before "an" 5 and "and" 6, and the be words follow.
TEST(WordTrie, WordsTakeIdsInTrieOrderFromThree) {
  MappedCard card = MapCard(DictionaryInputs({"a", "an", "and", "be", "bee", "company"}));
  const struct {
    const char16_t* word;
    i32 id;
  } cases[] = {
      // A list holds its leaves before its inner children.
      {u"company", 3}, {u"a", 4},       {u"an", 5}, {u"and", 6},
      {u"be", 7},      {u"bee", 8},     {u"b", -1},                                             // inside a chain
      {u"andy", -1},   {u"compan", -1}, {u"", -1},  {u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", -1},  // 32 letters
  };
  for (const auto& c : cases) EXPECT_EQ(IdOf(card.card.get(), c.word), c.id) << std::u16string(c.word).size();
}

// A stream drawn by hand with the forms a writer may choose: string
// references (ending a leaf and inside a chain), a shared list, two-byte and
// absolute references, and three- and six-byte word counts.
struct HandTrie {
  // Bytes 0 to 4 hold the list with "e", 5 to 12 the one with "n", 135 to 137 "est" and 138 to 158
  // the root, which fills the array to its end. The back references count from the start of the
  // list they stand in: 138 - 3 is "est", 138 - 138 is the list at byte 0.
  u8 stream[159] = {};
  u8 strings[4] = {3, 4, 6, 7};  // "est"
  WordDict dict{};

  HandTrie() {
    const u8 counted300[] = {0xFF, 0x01, 0x2C, 0x10, 0x84};                      // "e", said to hold 300 words
    const u8 counted65536[] = {0xFF, 0xFF, 0x00, 0x01, 0x00, 0x00, 0x10, 0x85};  // "n"
    const u8 est[] = {0x01, 0x10, 0xC0};                                         // "est"
    const u8 root[] = {0x15, 0x80,                                               // leaf "a"
                       0x81, 0x03,                                               // "b" -> "est", 3 bytes back
                       0x02, 0x40, 0x80, 0x80,                                   // "c" "est" "a" -> shared list 0
                       0x83, 0xC0, 0x8A,                                         // "d" -> 138 bytes back
                       0x84, 0xFF, 0x00, 0x00, 0x87,                             // "e" -> byte 135
                       0x85, 0xFF, 0x00, 0x00, 0x05};                            // "n" -> byte 5
    std::memcpy(stream, counted300, sizeof counted300);
    std::memcpy(stream + 5, counted65536, sizeof counted65536);
    std::memcpy(stream + 135, est, sizeof est);
    std::memcpy(stream + 138, root, sizeof root);
    // The dictionary is given pointers, so the letters are static and the stream and strings are
    // members of the same object. A copied HandTrie would still point into the one it was copied
    // from.
    static const u8 letters[] = {'a', 'b', 'c', 'd', 'e', 'n', 's', 't'};
    dict.letterTable = letters;
    dict.letterCount = 8;
    dict.nodeBase = stream;
    dict.nodeBytes = sizeof stream;
    dict.stringArea = strings;
    dict.stringBytes = sizeof strings;
    for (const u8*& list : dict.sharedList) list = stream + 135;
    dict.rootList = stream + 138;
    dict.wordCount = 303 + 65536;
    dict.root.flags = 1;
    dict.root.firstId = 3;
    dict.root.lastId = 306 + 65537;
    dict.root.children = dict.rootList;
  }
};

TEST(WordTrie, EveryReferenceFormLeadsToItsWords) {
  HandTrie trie;
  // The lookups below follow references in the stream, so they run only once the trie has passed
  // the check.
  ASSERT_EQ(CheckTrie(&trie.dict), 1);
  const struct {
    const char16_t* word;
    i32 id;
  } cases[] = {
      {u"a", 3},    {u"best", 4},   {u"cestaest", 5}, {u"de", 6},   {u"eest", 306},
      {u"nn", 307}, {u"cesta", -1}, {u"ces", -1},     {u"bes", -1}, {u"d", -1},
  };
  // The list under "d" is said to hold 300 words though one is written, so "de" takes 6 and ids 7
  // to 305 are passed over: the next word, "eest", is 306.
  for (const auto& c : cases) {
    EXPECT_EQ(GetWordId(&trie.dict, Units(c.word)), c.id) << std::u16string(c.word).size();
  }
}

TEST(WordTrie, BranchesStopAtTheCallersRoom) {
  HandTrie trie;
  DictNode out[100];
  EXPECT_EQ(GetCharBranch(&trie.dict, DictCompGetRoot(&trie.dict), out, 0), 0);
  ASSERT_EQ(GetCharBranch(&trie.dict, DictCompGetRoot(&trie.dict), out, 2), 2);
  EXPECT_EQ(out[0].letter, 'a');
  EXPECT_TRUE(IsWordEnd(&out[0]));
  EXPECT_EQ(out[1].letter, 'b');
  EXPECT_FALSE(IsWordEnd(&out[1]));
  ASSERT_EQ(GetCharBranch(&trie.dict, DictCompGetRoot(&trie.dict), out, 100), 6);
  EXPECT_EQ(out[3].firstId, 6);
  // 6 + 300 - 1: the range comes from the count in the list and not from the words actually
  // written.
  EXPECT_EQ(out[3].lastId, 305);
  EXPECT_EQ(out[5].lastId, 307 + 65536 - 1);
}

TEST(WordTrie, EnglishTextIsLoweredWithZeroReadAsO) {
  carddata::Inputs in = DictionaryInputs({"home", "manager"});
  in.pinyin = {"zhang", "san"};
  MappedCard card = MapCard(in);
  const struct {
    const char* text;
    bool found;
  } cases[] = {
      {"home", true},
      {"HOME", true},
      {"H0ME", true},
      {"Manager", true},
      {"ho-me", false},
      {"home1", false},
      {"hom", false},
      {"", false},
      {"zhangsan", true},                           // legal pinyin
      {"homehomehomehomehomehomehomehome", false},  // no room in the word buffer
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EngWordInDict(card.card.get(), static_cast<i32>(std::strlen(c.text)), c.text), c.found) << c.text;
  }
  // make_unique clears the whole card, so its word list is empty; the lookup has to answer false
  // instead of following it.
  const auto unmapped = std::make_unique<TemplateCard>();
  EXPECT_FALSE(EngWordInDict(unmapped.get(), 4, "home")) << "a card without its word list";
  EXPECT_FALSE(EngWordInDict(nullptr, 4, "home")) << "no card";
  // Lowering works in place and needs an array it may write to. The 0 survives here, so reading
  // zero as o belongs to EngWordInDict and not to this step.
  char text[] = "H0Me-X";
  GetLowerCaseString(text, 6);
  EXPECT_STREQ(text, "h0me-x");
}

TEST(Pinyin, OneOrTwoSyllablesOfAtLeastTwoLettersPass) {
  carddata::Inputs in = DictionaryInputs({"home"});
  // "a" is listed as a syllable, so "aman" and the bare "a" fail for the length of the first
  // syllable and not for a missing entry. "lia" passes as li and a.
  in.pinyin = {"zhang", "san", "xian", "xi", "an", "a", "man", "li"};
  MappedCard card = MapCard(in);
  const struct {
    const char16_t* word;
    bool legal;
  } cases[] = {
      {u"xian", true},        {u"zhangsan", true}, {u"lia", true},  // the second may be one letter
      {u"aman", false},                                             // a one-letter first syllable is never split off
      {u"zhangsanli", false},                                       // three syllables
      {u"a", false},          {u"zhangx", false},  {u"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsLegalPinYin(&card->wordDict, Units(c.word)), c.legal) << std::u16string(c.word).size();
  }
  // GetWordId answers 32 for a word that is legal pinyin but not in the trie; "home" is in the
  // trie and gets its own id.
  EXPECT_EQ(IdOf(card.card.get(), u"zhangsan"), 32);
  EXPECT_EQ(IdOf(card.card.get(), u"home"), 3);
  EXPECT_FALSE(IsSameStr(nullptr, "a"));
  EXPECT_FALSE(IsSameStr(Units(u"a"), nullptr));
}

// The pairs are stored in simplified form only. 中國 is therefore known just through the mapping of
// 國 to 国, and 東国 becomes 东国, which no pair holds.
carddata::Inputs ChineseInputs() {
  carddata::Inputs in = DictionaryInputs({"home"});
  in.bigrams = {{u'中', u'国'}, {u'中', u'文'}, {u'公', u'司'}};
  in.tradPairs = {{u'國', u'国'}, {u'東', u'东'}};
  return in;
}

TEST(Bigrams, PairsAreLookedUpAfterSimplification) {
  MappedCard card = MapCard(ChineseInputs());
  const struct {
    char16_t first, second;
    bool known;
  } cases[] = {
      {u'中', u'国', true},  {u'中', u'國', true},  {u'中', u'文', true},  {u'公', u'司', true},
      {u'国', u'中', false}, {u'中', u'司', false}, {u'東', u'国', false}, {u'A', u'B', false},
  };
  for (const auto& c : cases) EXPECT_EQ(ChsWordInDict(card.card.get(), c.first, c.second), c.known);
  EXPECT_EQ(SimplifiedChs(card.card.get(), u'國'), u'国');
  EXPECT_EQ(SimplifiedChs(card.card.get(), u'東'), u'东');
  EXPECT_EQ(SimplifiedChs(card.card.get(), u'东'), u'东');
  EXPECT_EQ(SimplifiedChs(card.card.get(), u'A'), u'A');
  // The index is the distance from U+4E00, 0x4E05 - 0x4E00 = 5; a character below that range gives
  // 0.
  EXPECT_EQ(FindCharIndex(card.card.get(), 0x4E05), 5);
  EXPECT_EQ(FindCharIndex(card.card.get(), u'A'), 0);
}

TEST(Bigrams, FindCharSearchesLongAndShortRanges) {
  TemplateCard card{};
  u16 sorted[100];
  // Steps of two leave a gap after each value, so sorted[i] + 1 is a near miss at each place, also
  // past the last one.
  for (int i = 0; i < 100; i++) sorted[i] = static_cast<u16>(0x4E00 + 2 * i);
  for (int i = 0; i < 100; i++) {
    ASSERT_TRUE(FindChar(&card, sorted, sorted[i], 0, 100)) << i;
    EXPECT_EQ(card.foundIndex, i);
    EXPECT_FALSE(FindChar(&card, sorted, static_cast<u16>(sorted[i] + 1), 0, 100)) << i;
  }
  // The upper bound is exclusive: sorted[50] stands at index 50, just outside 0 to 50.
  EXPECT_FALSE(FindChar(&card, sorted, sorted[50], 0, 50));
  const u16 latin[] = {'A', 0x4E00};
  EXPECT_FALSE(FindChar(&card, latin, 'A', 0, 2));  // below U+4E00 is never found
}

// With an empty list nCand and code[0] stay 0, which is how the cases build a cell without
// candidates.
CharCell Chinese(std::initializer_list<char16_t> codes, u16 conf) {
  CharCell cell{};
  for (char16_t c : codes) cell.code[cell.nCand++] = c;
  cell.conf = conf;
  return cell;
}

TEST(Bigrams, NeighboursRepairACell) {
  MappedCard card = MapCard(ChineseInputs());
  // Stands in no listed pair, so a neighbour can't support it and the search has to go on to the
  // next candidate.
  const u16 odd = 0x5000;
  struct Case {
    const char* what;
    bool fromNext;
    CharCell neighbour;
    CharCell cur;
    i32 result;
    u16 first;
    u16 conf;
    // How many followers of the neighbour are handed back, as distances from U+4E00. They come
    // when the weak cell has no candidate that fits; a candidate that fits is moved to the front
    // instead, and a confidence of 20 then rises to 25 while 40 stays.
    i32 classes;
  } cases[] = {
      {"a traditional candidate that follows moves first", false, Chinese({u'中'}, 80), Chinese({odd, u'國'}, 20), 1,
       u'國', 25, 0},
      {"a fair reading with a weak neighbour stays", false, Chinese({u'中'}, 60), Chinese({odd, u'国'}, 40), 0, odd, 40,
       0},
      {"a fair reading with a strong neighbour moves", false, Chinese({u'中'}, 70), Chinese({odd, u'国'}, 40), 1, u'国',
       40, 0},
      {"a sure reading stays", false, Chinese({u'中'}, 99), Chinese({odd, u'国'}, 50), 0, odd, 50, 0},
      {"a weak cell without candidates gets the followers", false, Chinese({u'中'}, 80), Chinese({}, 10), 1, 0, 10, 2},
      {"a fair cell without candidates gets nothing", false, Chinese({u'中'}, 80), Chinese({}, 30), 0, 0, 30, 0},
      {"a weak cell whose candidates fail gets the followers", false, Chinese({u'中'}, 80), Chinese({odd}, 10), 1, odd,
       10, 2},
      {"a Latin candidate ends the search", false, Chinese({u'中'}, 80), Chinese({odd, u'A', u'国'}, 10), 0, odd, 10,
       0},
      {"an unknown neighbour decides nothing", false, Chinese({u'A'}, 80), Chinese({}, 10), 0, 0, 10, 0},
      {"a predecessor of the next cell moves first", true, Chinese({u'国'}, 80), Chinese({odd, u'中'}, 20), 1, u'中',
       25, 0},
  };
  for (Case& c : cases) {
    // The cell under repair is at index 0 when its neighbour follows and at index 1 when it
    // precedes.
    CharCell cells[2] = {c.fromNext ? c.cur : c.neighbour, c.fromNext ? c.neighbour : c.cur};
    const i32 at = c.fromNext ? 0 : 1;
    u16 classes[kBigramCandidates];
    // Starts at -1 so that the cases expecting 0 show that the call sets the count even when it
    // finds nothing.
    i32 count = -1;
    const i32 result = c.fromNext ? SearchNextCha(card.card.get(), at, cells, classes, &count)
                                  : SearchPrevCha(card.card.get(), at, cells, classes, &count);
    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_EQ(cells[at].code[0], c.first) << c.what;
    EXPECT_EQ(cells[at].conf, c.conf) << c.what;
    EXPECT_EQ(count, c.classes) << c.what;
    if (c.classes == 2) {
      EXPECT_EQ(classes[0], u'国' - 0x4E00) << c.what;
      EXPECT_EQ(classes[1], u'文' - 0x4E00) << c.what;
    }
  }
  CharCell cells[1] = {Chinese({}, 10)};
  u16 classes[kBigramCandidates];
  i32 count = -1;
  EXPECT_EQ(SearchPrevCha(card.card.get(), 0, cells, classes, &count), 0);  // no left neighbour
  EXPECT_EQ(count, 0);
}

TEST(Bigrams, FollowersAreCappedToTheCandidateList) {
  carddata::Inputs in = ChineseInputs();
  // 1500 followers in a row from U+4E00 exceed the room. 国 and 文 from ChineseInputs lie behind
  // them, the nearer at 2301 above U+4E00, so the class at place 999 is 999.
  for (u16 i = 0; i < 1500; i++) in.bigrams.emplace_back(u'中', static_cast<u16>(0x4E00 + i));
  MappedCard card = MapCard(in);
  CharCell cells[2] = {Chinese({u'中'}, 80), Chinese({}, 10)};
  std::vector<u16> classes(kBigramCandidates);  // exactly the engine's room
  i32 count = 0;
  ASSERT_EQ(SearchPrevCha(card.card.get(), 1, cells, classes.data(), &count), 1);
  EXPECT_EQ(count, kBigramCandidates);
  EXPECT_EQ(classes[999], 999);
}

TEST(GeneratedCardFile, CarriesThePackagedLists) {
  std::ifstream f(CARDDATA_FILE, std::ios::binary);
  ASSERT_TRUE(f) << CARDDATA_FILE;
  const std::vector<u8> file{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  auto card = std::make_unique<TemplateCard>();
  ASSERT_EQ(GetTempCard(card.get(), file.data(), static_cast<i32>(file.size())), 1);
  EXPECT_GT(card->wordDict.wordCount, 70000);
  // A filled entry at 402 shows that the syllable list reaches that far.
  EXPECT_STRNE(card->wordDict.pinyin[402], "");
  for (const char* word : {"company", "manager", "telephone", "address", "street", "london", "engineering"}) {
    EXPECT_TRUE(EngWordInDict(card.get(), static_cast<i32>(std::strlen(word)), word)) << word;
  }
  EXPECT_EQ(IdOf(card.get(), u"zhangsan"), 32);
  EXPECT_EQ(IdOf(card.get(), u"xiaoming"), 32);
  EXPECT_EQ(IdOf(card.get(), u"qwzrt"), -1);

  EXPECT_EQ(card->bigramTotal, 20000);
  for (const char16_t* pair : {u"公司", u"有限", u"限公", u"经理", u"中國", u"電話"}) {
    EXPECT_TRUE(ChsWordInDict(card.get(), pair[0], pair[1])) << std::u16string(pair).size();
  }
  EXPECT_FALSE(ChsWordInDict(card.get(), u'司', u'公'));
  EXPECT_EQ(SimplifiedChs(card.get(), u'號'), u'号');

  // The spare room of the string area still takes the largest trained
  // Chinese and English pre-classifier tables.
  const i32 growth = 2 * (102672 - card->chsMemberTotal) + 2 * (2880 - card->engMemberTotal) + 8;
  // Members take two bytes each, with 8 bytes on top: tables short by 1000 Chinese and 100 English
  // members need 2000 + 200 + 8 = 2208 bytes.
  EXPECT_GE(card->wordDict.stringBytes, growth);
}

}  // namespace
