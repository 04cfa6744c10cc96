// Maps ClassifierCard.dat into the TemplateCard. The file may come from
// outside (a Java byte array), so every count, offset and index table is
// checked here once; the classifiers and dictionaries then trust it.
#include <bit>
#include <cstring>

#include "classify/classifier_file.h"
#include "classify/data_reader.h"
#include "classify/word_dict_reader.h"
#include "records/int_sqrt.h"

static_assert(std::endian::native == std::endian::little, "tables are read in place as little-endian");

void FillComputedTables(TemplateCard* card) {
  for (int i = 0; i < 64; i++) card->kiloTable[i] = i * 1024;
  for (int i = 0; i < 12; i++) card->bitTable[i] = static_cast<i16>(1 << i);
  // Entries are 16 times the square root, rounded: for 64 the root of 64 * 65536 is 2048, and
  // (2048 + 8) / 16 gives 128.
  for (u32 i = 0; i < 256; i++) card->sqrtTable[i] = static_cast<u8>((FastSqrt(i * 65536) + 8) / 16);
}

namespace {

constexpr u32 kMaxTradPairs = 6417;
constexpr i32 kMaxChsMembers = 102672;
constexpr i32 kMaxEngMembers = 2880;
constexpr i32 kCoarseCentres = 32;
constexpr i32 kFineCentres = 1024;
constexpr i32 kEngPreCentres = 64;
constexpr i32 kCentreBytes = 36;
constexpr i32 kEngCentreBytes = 20;

// One half of the bigram dictionary: keys, {count, start} records and the
// member list. Every record must stay inside the members.
bool ReadBigramHalf(DataReader* in, i32* keyCount, const u16** keys, const u8** recs, const u16** members, i32* total,
                    bool sumTotal) {
  *keyCount = in->I32();
  if (in->failed || *keyCount < 0) return false;
  *keys = in->TakeU16Padded(*keyCount);
  *recs = in->Take(4 * static_cast<i64>(*keyCount));
  if (in->failed) return false;
  if (sumTotal) {
    // Summed in 64 bits, so a large key count cannot wrap the total before it is checked.
    i64 sum = 0;
    for (i32 i = 0; i < *keyCount; i++) sum += LoadU16(*recs + 4 * i);
    if (sum > INT32_MAX / 2) return false;
    *total = static_cast<i32>(sum);
  }
  for (i32 i = 0; i < *keyCount; i++) {
    const i32 count = LoadU16(*recs + 4 * i);
    const i32 start = LoadU16(*recs + 4 * i + 2);
    // Both values come from 16-bit fields, so their sum cannot overflow. For the second half,
    // total is still the first half's sum, which its records are held to as well.
    if (start + count > *total) return false;
  }
  *members = in->TakeU16Padded(*total);
  return !in->failed;
}

bool ReadBigrams(TemplateCard* card, DataReader* in) {
  i32 total = 0;
  if (!ReadBigramHalf(in, &card->bigramNextCount, &card->bigramNextKeys, &card->bigramNextRecs,
                      &card->bigramNextMembers, &total, true))
    return false;
  card->bigramTotal = total;
  if (!ReadBigramHalf(in, &card->bigramPrevCount, &card->bigramPrevKeys, &card->bigramPrevRecs,
                      &card->bigramPrevMembers, &total, false))
    return false;
  card->tradCount = in->U32();
  // The count is bounded before it sizes the two parallel code lists.
  if (in->failed || card->tradCount > kMaxTradPairs) return false;
  card->tradCodes = in->TakeU16Padded(card->tradCount);
  card->simpCodes = in->TakeU16Padded(card->tradCount);
  return !in->failed;
}

// The 22-byte rows give min/max up, down, left and right counts; the card
// keeps them down first (see template_card.h).
void ReadNotchRanges(TemplateCard* card, const u8* rows) {
  // Pairs 0 and 1 of the file (up) go to rows 2 and 3, pairs 2 and 3 (down) to rows 0 and 1; left
  // and right keep their places.
  constexpr int kRowOf[8] = {2, 3, 0, 1, 4, 5, 6, 7};
  for (int c = 0; c < kEngClassCount; c++) {
    for (int k = 0; k < 8; k++) {
      // Each count is one digit character at every second byte from 5 to 19 of the row, so '7' is
      // stored as 7.
      card->notchRange[kRowOf[k]][c] = static_cast<u8>(rows[22 * c + 5 + 2 * k] - '0');
    }
  }
}

// Section G: coarse centres with cumulative ends into fineId, fine centres
// with member counts, then the members.
bool ReadChsPre(TemplateCard* card, DataReader* in) {
  // The three blocks are taken without aligning between them, because the classifier finds the ids
  // and the fine centres by fixed offsets from the coarse block, the only pointer kept.
  const u8* coarse = in->Take(kCoarseCentres * kCentreBytes);
  const u8* fineIds = in->Take(2 * kFineCentres);
  const u8* fine = in->Take(kFineCentres * kCentreBytes);
  if (in->failed) return false;
  u32 previousEnd = 0;
  for (int k = 0; k < kCoarseCentres; k++) {
    const u32 end = LoadU32(coarse + k * kCentreBytes + 32);
    // Ends may not fall or pass 1024: ChsPreClassifier uses one centre's end as the next one's
    // start.
    if (end < previousEnd || end > kFineCentres) return false;
    previousEnd = end;
  }
  for (int i = 0; i < kFineCentres; i++) {
    if (LoadU16(fineIds + 2 * i) >= kFineCentres) return false;
  }
  // 1024 counts of 32 bits need at most 42 bits, so the sum is exact, and the limit is checked
  // before it is narrowed to i32.
  i64 sum = 0;
  for (int m = 0; m < kFineCentres; m++) sum += LoadU32(fine + m * kCentreBytes + 32);
  if (sum > kMaxChsMembers) return false;
  const i32 members = static_cast<i32>(sum);
  card->chsMemberTotal = members;
  card->chsMemberCount = members;
  card->chsPreRecord.chsPreCentres = coarse;
  card->chsPreRecord.chsPreMembers = in->TakeU16Padded(members);
  if (in->failed) return false;
  for (i32 i = 0; i < members; i++) {
    // A member is 4 * class + prototype, so this bound keeps both the class and its prototype
    // inside the first-stage table.
    if (card->chsPreRecord.chsPreMembers[i] >= 4 * kChsClassCount) return false;
  }
  return true;
}

bool ReadEngPre(TemplateCard* card, DataReader* in) {
  const u8* centres = in->Take(kEngPreCentres * kEngCentreBytes);
  if (centres == nullptr) return false;
  i64 sum = 0;
  // These centres are 20 bytes long, with the member count in the last four.
  for (int k = 0; k < kEngPreCentres; k++) sum += LoadU32(centres + k * kEngCentreBytes + 16);
  if (sum > kMaxEngMembers) return false;
  const i32 members = static_cast<i32>(sum);
  card->engMemberTotal = members;
  card->engMemberCount = members;
  card->engPreRecord.engPreCentres = centres;
  card->engPreRecord.engPreMembers = in->TakeU16Padded(members);
  if (in->failed) return false;
  for (i32 i = 0; i < members; i++) {
    // The same kind of check as for the Chinese members, with twelve numbers to a class.
    if (card->engPreRecord.engPreMembers[i] >= 12 * kEngClassCount) return false;
  }
  return true;
}

// Sections have no directory: each starts where the previous one ended, so the order of the reads
// is the file format and must not change.
bool MapSections(TemplateCard* card, DataReader* in) {
  if (GetDict(card, in) != 1) return false;
  in->Align();
  if (!ReadBigrams(card, in)) return false;

  in->Align();
  card->engCodes = in->TakeU16Padded(kEngClassCount);
  card->chsCodes = reinterpret_cast<const u16*>(in->Take(2 * kChsClassCount));
  in->Align();
  const u8* notchRows = in->Take(22 * kEngClassCount);
  // The notch rows are read at once, so a failed take has to be caught here; the code tables
  // before them are merely stored.
  if (in->failed) return false;
  ReadNotchRanges(card, notchRows);

  in->Align();
  card->engFirstProtos = in->Take(720 * 20);
  in->Align();
  card->engSecondProtos = in->Take(kEngClassCount * 8 * 32);
  in->Align();
  card->engLda = reinterpret_cast<const i8*>(in->Take(28 * 64));
  in->Align();
  if (in->failed || !ReadChsPre(card, in)) return false;

  in->Align();
  card->chsLda = reinterpret_cast<const i8*>(in->Take(64 * 440));
  in->Align();
  const u8* book4 = in->Take(256 * 4);
  const u8* book2 = in->Take(256 * 2);
  if (in->failed) return false;
  // The codebooks are copied into the card, whereas the tables taken around them stay pointers
  // into the caller's data, which must therefore outlive the card.
  std::memcpy(card->codebook4, book4, sizeof card->codebook4);
  std::memcpy(card->codebook2, book2, sizeof card->codebook2);

  in->Align();
  card->chsFirstProtos = in->Take(kChsClassCount * 4 * 8);
  in->Align();
  card->chsSecondProtos = in->Take(kChsClassCount * 4 * 32);
  in->Align();
  card->chsRadius = reinterpret_cast<const u16*>(in->Take(2 * kChsClassCount));
  in->Align();
  if (in->failed || !ReadEngPre(card, in)) return false;
  // Ending exactly at the file size shows that the counts read along the way agree with the
  // layout.
  return in->offset == kClassifierFileSize;
}

}  // namespace

i32 GetTempCard(TemplateCard* card, const u8* data, i32 size) {
  // The size must match exactly, so a shortened or extended file is refused before anything is
  // written to the card.
  if (data == nullptr || size != kClassifierFileSize) return -1;
  FillComputedTables(card);
  DataReader in{data, size, 0, false};
  if (!MapSections(card, &in)) return -1;
  // Set only after all sections passed; after a failure the card may be partly filled. Both point
  // into the card itself, so a plain copy of the card would still refer to the original's records.
  card->engPre = &card->engPreRecord;
  card->chsPre = &card->chsPreRecord;
  return 1;
}
