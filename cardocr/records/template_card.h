// The classifier tables mapped from ClassifierCard.dat. Most members point
// into the caller's copy of the file, which must outlive the engine.
#pragma once
#include "records/boxes.h"
#include "records/krd_types.h"

inline constexpr i32 kClassifierFileSize = 1702872;
inline constexpr i32 kEngClassCount = 60;
inline constexpr i32 kChsClassCount = 6417;
inline constexpr i32 kPinyinCount = 403;
inline constexpr i32 kConfusionRoom = 12;

// A cursor in the word trie.
struct DictNode {
  u8 letter;
  u8 depth;
  u8 strPos;
  u8 strLen;
  u32 flags;  // bit 0: chain finished, bit 1: ends a word
  i32 firstId;
  i32 lastId;
  const u8* stream;
  const u8* children;
};

struct WordDict {
  i32 nodeBytes;
  u16 stringOffset[64];
  i32 stringBytes;
  const u8* charTable;  // the 256-byte table, kept as it is
  const u8* letterTable;
  i32 letterCount;
  i32 wordCount;
  i32 reservedValue;
  DictNode root;
  const u8* nodeBase;
  const u8* rootList;
  const u8* stringArea;
  const u8* sharedList[64];
  char pinyin[kPinyinCount][8];
};

struct SplitRule {
  i32 count;
  u16 pair[3][2];
};

struct ChsPreClassifier {
  const u8* chsPreCentres;
  const u16* chsPreMembers;
};

struct EngPreClassifier {
  const u8* engPreCentres;
  const u16* engPreMembers;
};

struct TemplateCard {
  const u16* engCodes;
  const u16* chsCodes;
  const u8* chsFirstProtos;
  const u8* chsSecondProtos;
  const ChsPreClassifier* chsPre;
  ChsPreClassifier chsPreRecord;
  const u8* engFirstProtos;
  const u8* engSecondProtos;
  const EngPreClassifier* engPre;
  EngPreClassifier engPreRecord;
  i16 bitTable[12];
  i32 engMemberTotal;
  i32 engMemberCount;
  i32 chsMemberTotal;
  i32 chsMemberCount;
  i32 kiloTable[64];
  const u16* chsRadius;
  const i8* engLda;
  const i8* chsLda;
  i8 codebook4[256][4];
  i8 codebook2[256][2];
  const u8* bigramNextRecs;
  const u8* bigramPrevRecs;
  u32 tradCount;
  const u16* bigramNextKeys;
  const u16* bigramNextMembers;
  const u16* bigramPrevKeys;
  const u16* bigramPrevMembers;
  const u16* simpCodes;
  const u16* tradCodes;
  i32 foundIndex;
  WordDict wordDict;
  SplitRule splitRules[6];
  u16 wordBuf[32];
  u8 editPos[32];
  u8 editClass[32];
  u8 splitLetters[6];
  u8 confusionCount[kEngClassCount];
  u8 confusionLetters[kEngClassCount][kConfusionRoom];
  u8 engZoneFea[20];
  u8 engDirFea[64];
  u8 chsDirFea[440];
  i8 chsFirstFea[32];
  i8 chsProjFea[64];
  u16 candCodes[100];
  u16 candScores[100];
  u16 candDists[kChsClassCount];
  u16 candClasses[kChsClassCount];
  u8 candProto[256];
  i32 bigramNextCount;
  i32 bigramPrevCount;
  i32 bigramTotal;
  i32 candCount;
  i32 bestProto;
  i32 aspect;
  u8 normImage[4096];
  CharCell* wordCells;
  u8 sqrtTable[256];
  // Rows: min/max downCount, min/max upCount, min/max leftCount,
  // min/max rightCount; column: English class.
  u8 notchRange[8][kEngClassCount];
  i32 colonShape;
  i32 lowInk;
};
