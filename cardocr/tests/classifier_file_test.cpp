// The classifier file: the writer's output is accepted and mapped; a file
// spoilt in any count, offset or index table is refused before anything is
// read through it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/card_fixtures.h"

namespace {

// Returns the code of PrepareClassifier: 1 when the file is accepted, -1 when its contents are
// refused.
i32 Prepare(HostBlocks& host, const std::vector<u8>& file) {
  ClassifierInfo info{host.Para(), file.data(), static_cast<i32>(file.size())};
  return PrepareClassifier(&info);
}

TEST(ClassifierFile, WriterOutputIsMappedIntoTheTemplateCard) {
  HostBlocks host;
  const std::vector<u8> file = WriteCardFile(PlaceholderInputs());
  ASSERT_EQ(file.size(), static_cast<size_t>(kClassifierFileSize));
  ASSERT_EQ(Prepare(host, file), 1);

  const TemplateCard& card = host.Para()->templateCard;
  // The layout must point at the card inside the same EnginePara, not at a copy.
  EXPECT_EQ(host.Para()->layout.templateCard, &host.Para()->templateCard);
  EXPECT_EQ(card.wordDict.wordCount, 7);
  // The ids run from 3 up to but not including 10, which makes the seven words of the count above.
  EXPECT_EQ(card.wordDict.root.firstId, 3);
  EXPECT_EQ(card.wordDict.root.lastId, 10);
  EXPECT_EQ(card.wordDict.root.children, card.wordDict.rootList);
  EXPECT_STREQ(card.wordDict.pinyin[0], "zhang");
  EXPECT_STREQ(card.wordDict.pinyin[4], "");
  EXPECT_EQ(card.confusionCount[3], 2);
  EXPECT_EQ(card.confusionLetters[3][1], 'l');
  EXPECT_EQ(card.confusionCount[59], 12);
  // The letters are compared as a range of six, since nothing here relies on a closing zero behind
  // them.
  EXPECT_EQ(std::string(card.splitLetters, card.splitLetters + 6), "mNndqb");
  EXPECT_EQ(card.splitRules[0].count, 3);
  EXPECT_EQ(card.splitRules[0].pair[2][1], 'a');
  EXPECT_EQ(card.splitRules[5].count, 1);

  EXPECT_EQ(card.bigramNextCount, 3);
  EXPECT_EQ(card.bigramPrevCount, 4);
  EXPECT_EQ(card.bigramTotal, 4);
  EXPECT_EQ(card.bigramNextKeys[0], u'中');
  EXPECT_EQ(card.tradCount, 3u);
  EXPECT_EQ(card.tradCodes[0], u'國');
  EXPECT_EQ(card.simpCodes[1], u'东');
  EXPECT_EQ(card.engCodes[1], '1');
  EXPECT_EQ(card.chsCodes[0], 0x4E00);
  EXPECT_EQ(card.engMemberTotal, 720);
  EXPECT_EQ(card.engMemberCount, 720);
  EXPECT_EQ(card.chsMemberTotal, 1024);
  // The preselection pointers must lead to the records held in the card itself, so both ways of
  // reaching the tables give the same address.
  EXPECT_EQ(card.engPre->engPreMembers, card.engPreRecord.engPreMembers);
  EXPECT_EQ(card.chsPre->chsPreCentres, card.chsPreRecord.chsPreCentres);

  // Each row holds min/max up, down, left, right as 1..8; the card keeps
  // down first.
  const u8 expected[8] = {3, 4, 1, 2, 5, 6, 7, 8};
  for (int row = 0; row < 8; row++) EXPECT_EQ(card.notchRange[row][17], expected[row]) << row;

  // The square roots are scaled by 16 to fit a byte: 4 gives 2 * 16 = 32, and 255 gives 15.97 *
  // 16, cut to 255. The other two tables hold multiples of 1024 and powers of two, so entry 11 is
  // 2048.
  EXPECT_EQ(card.sqrtTable[0], 0);
  EXPECT_EQ(card.sqrtTable[1], 16);
  EXPECT_EQ(card.sqrtTable[4], 32);
  EXPECT_EQ(card.sqrtTable[255], 255);
  EXPECT_EQ(card.kiloTable[3], 3072);
  EXPECT_EQ(card.bitTable[11], 2048);
}

TEST(ClassifierFile, OpenCountsAndLargeTablesAtTheirLimitsAreAccepted) {
  carddata::Inputs in = PlaceholderInputs();
  // 26 one-letter words, 16 of them with two longer ones: the root has
  // more than 6 leaves and more than 14 inner children.
  in.words.clear();
  // The letters a to p get two longer words each and become the 16 inner children; q to z remain
  // as 10 leaves. 26 + 2 * 16 gives the 58 words expected below.
  for (char c = 'a'; c <= 'z'; c++) in.words.push_back(std::string(1, c));
  for (char c = 'a'; c < 'a' + 16; c++)
    in.words.push_back(std::string(1, c) + "a"), in.words.push_back(std::string(1, c) + "b");
  in.tradPairs.clear();
  // 6417 pairs are the largest number accepted; the table of spoilt files has one more and is
  // refused.
  for (u16 i = 0; i < 6417; i++) in.tradPairs.emplace_back(static_cast<u16>(0x4E00 + i), static_cast<u16>(0x4E00 + i));
  // 102,672 Chinese members and 2,880 English ones.
  std::vector<u8>& g = in.models.chsPre;
  // Appends a 32-bit number with its low byte first, the byte order of the file.
  auto put32 = [](std::vector<u8>& v, u32 x) {
    for (int i = 0; i < 4; i++) v.push_back(static_cast<u8>(x >> 8 * i));
  };
  // 32 coarse centres, each of 32 bytes followed by the end of its share of the fine ids. The ends
  // grow by 32 up to 1024, the number of fine ids appended next.
  for (u32 k = 0; k < 32; k++) g.insert(g.end(), 32, 0), put32(g, 32 * (k + 1));
  for (u32 i = 0; i < 1024; i++) g.push_back(static_cast<u8>(i)), g.push_back(static_cast<u8>(i >> 8));
  // 272 centres with 101 members and 752 with 100 make 27472 + 75200 = 102672, so the member list
  // below needs that many 16-bit entries. The counts and the list must be changed together.
  for (u32 m = 0; m < 1024; m++) g.insert(g.end(), 32, 0), put32(g, m < 272 ? 101 : 100);
  g.insert(g.end(), 2 * 102672, 0);
  std::vector<u8>& j = in.models.engPre;
  // 64 centres with 45 members each make the 2,880 English members.
  for (u32 k = 0; k < 64; k++) j.insert(j.end(), 16, 0), put32(j, 45);
  j.insert(j.end(), 2 * 2880, 0);

  HostBlocks host;
  // The file is a temporary that is gone after this statement, so the checks below look at counts
  // and not at table contents.
  ASSERT_EQ(Prepare(host, WriteCardFile(in)), 1);
  EXPECT_EQ(host.Para()->templateCard.wordDict.wordCount, 58);
  EXPECT_EQ(host.Para()->templateCard.tradCount, 6417u);
  EXPECT_EQ(host.Para()->templateCard.chsMemberTotal, 102672);
  EXPECT_EQ(host.Para()->templateCard.engMemberTotal, 2880);
}

// One way to damage a good file. `apply` changes the bytes in place and finds the sections by name
// in the layout the writer filled in.
struct Spoil {
  const char* what;
  std::function<void(std::vector<u8>&, const carddata::Layout&)> apply;
};

// The header holds the root list's offset, low byte first, relative to the start of the nodes. Two
// bytes of it are enough for the small dictionary used here.
size_t RootList(const std::vector<u8>& f, const carddata::Layout& at) {
  const size_t header = at.at("A.header");
  return at.at("A.nodes") + (f[header + 4] | f[header + 5] << 8);
}

// The list reference of the root's first inner child: after the leaf
// chains and the child's own chain.
size_t FirstReference(const std::vector<u8>& f, const carddata::Layout& at) {
  size_t pos = RootList(f, at);
  // Bits 4 to 6 of the first byte give the number of leaves, so this walk suits a root with few of
  // them.
  const int leaves = (f[pos++] >> 4) & 7;
  // The loop runs once more than there are leaves, to pass the child's own chain too. With no
  // leaves it still skips one chain.
  for (int chain = 0; chain <= leaves; chain++) {
    // A chain ends with the first byte that has its top bit set, and that byte is skipped as well.
    while ((f[pos++] & 0x80) == 0) {}
  }
  return pos;
}

// Several entries go one past a limit accepted above, such as 13 confusion letters against 12. The
// offsets follow from the record sizes: in G, 32 coarse centres of 36 bytes take 1152, 1024 fine
// ids of two bytes take 2048 and 1024 fine centres of 36 bytes take 36864, and the members come
// next. In J, 64 centres of 20 bytes put the members at 1280. A change to the file format has to
// be carried over to these numbers.
const Spoil kSpoilt[] = {
    {"one byte short", [](auto& f, auto&) { f.pop_back(); }},
    {"one byte long", [](auto& f, auto&) { f.push_back(0); }},
    {"a negative letter count", [](auto& f, auto& at) { PutU32(f, at.at("A") + 256, 0xFFFFFFFF); }},
    {"a letter count past the end", [](auto& f, auto& at) { PutU32(f, at.at("A") + 256, 0x7FFFFFF0); }},
    {"a negative word count", [](auto& f, auto& at) { PutU32(f, at.at("A.header"), 0x80000000); }},
    {"a root list outside the nodes", [](auto& f, auto& at) { PutU32(f, at.at("A.header") + 4, 100000); }},
    {"a node stream past the end", [](auto& f, auto& at) { PutU32(f, at.at("A.header") + 8, 0x7FFFFFF0); }},
    {"a trie reference outside the nodes", [](auto& f, auto& at) { f[FirstReference(f, at)] = 0x7F; }},
    {"a trie letter outside the letter table", [](auto& f, auto& at) { f[RootList(f, at) + 1] = 0x80 | 63; }},
    {"a trie string that is not in the string area", [](auto& f, auto& at) { f[RootList(f, at) + 1] = 0xC0; }},
    {"a shared list outside the nodes", [](auto& f, auto& at) { PutU32(f, at.at("A.sharedOffset") + 8, 0x10000); }},
    {"a string area past the end", [](auto& f, auto& at) { PutU32(f, at.at("A.strings"), 0x7FFFFFF0); }},
    {"a dictionary without its magic", [](auto& f, auto& at) { PutU16(f, at.at("A.magic"), 1233); }},
    {"a pinyin syllable of 7 letters", [](auto& f, auto& at) { f[at.at("A.pinyin")] = 7; }},
    {"13 confusion letters for a class", [](auto& f, auto& at) { f[at.at("B")] = 13; }},
    {"a negative bigram key count", [](auto& f, auto& at) { PutU32(f, at.at("C1"), 0xFFFFFFFF); }},
    {"a bigram record past its members", [](auto& f, auto& at) { PutU16(f, at.at("C1") + 4 + 8 + 2, 3); }},
    {"a reverse bigram record past its members", [](auto& f, auto& at) { PutU16(f, at.at("C2") + 4 + 8, 9); }},
    {"6418 traditional pairs", [](auto& f, auto& at) { PutU32(f, at.at("C3"), 6418); }},
    {"a coarse centre ending past the fine ids", [](auto& f, auto& at) { PutU32(f, at.at("G") + 32, 1025); }},
    {"coarse centre ends running backwards", [](auto& f, auto& at) { PutU32(f, at.at("G") + 36 + 32, 0); }},
    {"a fine id past the fine centres", [](auto& f, auto& at) { PutU16(f, at.at("G") + 1152, 1024); }},
    {"102,673 Chinese members", [](auto& f, auto& at) { PutU32(f, at.at("G") + 1152 + 2048 + 32, 101650); }},
    {"a Chinese member past the prototypes",
     [](auto& f, auto& at) { PutU16(f, at.at("G") + 1152 + 2048 + 36864, 4 * 6417); }},
    {"2,881 English members", [](auto& f, auto& at) { PutU32(f, at.at("J") + 16, 2160 + 12); }},
    {"an English member past the prototypes", [](auto& f, auto& at) { PutU16(f, at.at("J") + 1280, 720); }},
    {"English members ending before the file does", [](auto& f, auto& at) { PutU32(f, at.at("J") + 16, 9); }},
};

TEST(ClassifierFile, SpoiltFilesAreRefused) {
  carddata::Layout layout;
  const std::vector<u8> good = WriteCardFile(PlaceholderInputs(), &layout);
  // One host serves all cases and gets no good file in between, so recognition has nothing valid
  // left over to fall back on.
  HostBlocks host;
  for (const Spoil& spoil : kSpoilt) {
    // A fresh copy for each case keeps the damage of one from reaching the next.
    std::vector<u8> file = good;
    spoil.apply(file, layout);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Prepare(host, file), -1) << spoil.what;
    testing::internal::GetCapturedStdout();
    // An engine whose file was refused does not recognise.
    CardInfo card = host.Card();
    EXPECT_EQ(RecognizeOneImage(&card, host.text.get(), host.image.get()), -1) << spoil.what;
  }
}

TEST(ClassifierFile, BadRecordsGetTheirCodeAndMessage) {
  HostBlocks host;
  const std::vector<u8> file = WriteCardFile(PlaceholderInputs());
  // The right size with no content, which gets past the size check and must be caught by the check
  // of the contents.
  const std::vector<u8> zeros(file.size());
  const i32 size = static_cast<i32>(file.size());
  struct Case {
    const char* what;
    EnginePara* para;
    const u8* data;
    i32 size;
    // -1 stands for missing or wrong data and -2 for a pointer that is not aligned, here one moved
    // by two bytes.
    i32 code;
    // Two of these texts spell out the file size, so a change of kClassifierFileSize must be made
    // here too.
    const char* message;
  } cases[] = {
      {"no EnginePara", nullptr, file.data(), size, -1, "ERROR! pInput->pPara is NULL pointer "},
      {"no data", host.Para(), nullptr, size, -1, "ERROR! pInput->pClassifierData is NULL pointer "},
      {"misaligned data", host.Para(), file.data() + 2, size, -2,
       "ERROR! Memory Start pos Error (pInput->pClassifierData = "},
      {"misaligned EnginePara", reinterpret_cast<EnginePara*>(host.para.get() + 2), file.data(), size, -2,
       "ERROR! Memory Start pos Error (pInput->pPara = "},
      {"data a byte short", host.Para(), file.data(), size - 1, -1,
       "ERROR! classifier data of 1702871 bytes, not 1702872"},
      {"data of the size that is no classifier file", host.Para(), zeros.data(), size, -1,
       "ERROR! the 1702872 bytes of classifier data are no classifier file"},
  };
  // The message goes to the log (standard error here), never into the
  // caller's standard output, and names what was refused.
  for (const Case& c : cases) {
    ClassifierInfo info{c.para, c.data, c.size};
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(PrepareClassifier(&info), c.code) << c.what;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.what;
    // Searched for as a part of the output, because the log may put more around the text, such as
    // the value behind "pClassifierData = ".
    EXPECT_NE(err.find(c.message), std::string::npos) << c.what << ": " << err;
  }
  testing::internal::CaptureStderr();
  EXPECT_EQ(PrepareClassifier(nullptr), -1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("ERROR! pInput is NULL pointer "), std::string::npos) << err;
  // A null record has to end the checks at once; a message about pPara would mean that its fields
  // were looked at.
  EXPECT_EQ(err.find("pPara"), std::string::npos) << err;
}

}  // namespace
