/*
 * Lays out the classifier file as a flat byte vector, section after section, and brings it to its
 * fixed size. Write checks the inputs, builds the trie once, and then runs the same layout code
 * twice: the first run measures, the second puts the missing bytes into the string area of the
 * dictionary. The section writers append through a shared Out, which also records named offsets,
 * so their order of calls is the file's order.
 */
#include "carddata_writer.h"

#include <algorithm>
#include <set>

#include "carddata_trie.h"

namespace carddata {
namespace {

constexpr uint16_t kDictMagic = 1234;

// Appends to the caller's vector and layout by reference. Multi-byte values go out low byte first,
// whatever the host's byte order.
struct Out {
  std::vector<uint8_t>& bytes;
  Layout& layout;

  size_t Size() const { return bytes.size(); }
  void Mark(const std::string& name) { layout[name] = bytes.size(); }
  void U8(uint8_t v) { bytes.push_back(v); }
  void U16(uint16_t v) { U8(v & 0xFF), U8(v >> 8); }
  void U32(uint32_t v) { U16(v & 0xFFFF), U16(v >> 16); }
  void Bytes(const std::vector<uint8_t>& v) { bytes.insert(bytes.end(), v.begin(), v.end()); }
  void Zeros(size_t n) { bytes.insert(bytes.end(), n, 0); }
  // Pads to a multiple of four counted from the start of the file: at size 5 it adds 3 bytes, at
  // size 8 none.
  void Align() { Zeros((4 - bytes.size() % 4) % 4); }
  void U16Padded(const std::vector<uint16_t>& v) {
    for (uint16_t x : v) U16(x);
    if (v.size() % 2) U16(0);
  }
};

void WriteDictionary(const Inputs& in, const Trie& trie, size_t stringBytes, Out& o) {
  o.Mark("A");
  o.Zeros(256);
  o.U32(static_cast<uint32_t>(trie.letters.size()));
  o.Bytes(trie.letters);
  o.Align();
  o.Mark("A.header");
  o.U32(trie.wordCount);
  o.U32(trie.root);
  o.U32(static_cast<uint32_t>(trie.stream.size()));
  o.Mark("A.nodes");
  o.Bytes(trie.stream);
  o.Align();
  o.Mark("A.strings");
  o.U32(static_cast<uint32_t>(stringBytes));
  o.Zeros(stringBytes);  // no shared strings; the room balances the file's size
  o.Align();
  o.Mark("A.stringOffset");
  for (int i = 0; i < 64; i++) o.U16(0);
  o.Mark("A.sharedOffset");
  for (uint32_t shared : trie.shared) o.U32(shared);
  o.U16(0);
  o.Mark("A.magic");
  o.U16(kDictMagic);
  o.Mark("A.pinyin");
  // The table has 403 entries in any case; a syllable that is not given becomes a single zero
  // length byte.
  for (int i = 0; i < kPinyinCount; i++) {
    const std::string s = i < static_cast<int>(in.pinyin.size()) ? in.pinyin[i] : std::string();
    o.U8(static_cast<uint8_t>(s.size()));
    for (char c : s) o.U8(static_cast<uint8_t>(c));
  }
}

// Keys with {count, start} records into one member list.
void WriteBigramHalf(const std::map<uint16_t, std::set<uint16_t>>& byKey, Out& o) {
  std::vector<uint16_t> keys;
  std::vector<uint16_t> members;
  o.U32(static_cast<uint32_t>(byKey.size()));
  for (const auto& [key, set] : byKey) keys.push_back(key);
  o.U16Padded(keys);
  // `start` is the member count so far, counted in members, not bytes. Keys with sets {B, C} and
  // {B} give the records {2, 0} and {1, 2} over the members B, C, B.
  for (const auto& [key, set] : byKey) {
    o.U16(static_cast<uint16_t>(set.size()));
    o.U16(static_cast<uint16_t>(members.size()));
    members.insert(members.end(), set.begin(), set.end());
  }
  o.U16Padded(members);
}

void WriteBigrams(const Inputs& in, Out& o) {
  // The same pairs are indexed by first and by second character. The sets store a repeated pair
  // once and give sorted members; the maps give sorted keys.
  std::map<uint16_t, std::set<uint16_t>> next;
  std::map<uint16_t, std::set<uint16_t>> prev;
  for (const auto& [first, second] : in.bigrams) {
    next[first].insert(second);
    prev[second].insert(first);
  }
  o.Align();
  o.Mark("C1");
  WriteBigramHalf(next, o);
  // No Align is needed here or before C3: a half consists of a four-byte count, padded lists and
  // four-byte records, so it ends on a multiple of four.
  o.Mark("C2");
  WriteBigramHalf(prev, o);
  // Sorts by traditional code; where a character occurs twice, the map keeps its first pair.
  std::map<uint16_t, uint16_t> pairs(in.tradPairs.begin(), in.tradPairs.end());
  std::vector<uint16_t> trad;
  std::vector<uint16_t> simp;
  for (const auto& [t, s] : pairs) trad.push_back(t), simp.push_back(s);
  o.Mark("C3");
  o.U32(static_cast<uint32_t>(trad.size()));
  o.U16Padded(trad);
  o.U16Padded(simp);
}

// The size serves the placeholder only; CheckInputs has already held a given table to the same
// number, so the two must be changed together.
void WriteModel(const std::vector<uint8_t>& model, size_t size, Out& o) {
  if (model.empty())
    o.Zeros(size);
  else
    o.Bytes(model);
}

// Section G placeholder: every coarse centre owns 32 fine centres, every
// fine centre one member.
void WriteChsPre(const Models& m, Out& o) {
  if (!m.chsPre.empty()) {
    o.Bytes(m.chsPre);
    return;
  }
  // The number after each coarse centre is a running end: 32, 64 and so on up to 1024, the number
  // of fine indices that follow.
  for (uint32_t k = 0; k < 32; k++) o.Zeros(32), o.U32(32 * (k + 1));
  for (uint16_t i = 0; i < 1024; i++) o.U16(i);
  for (int m2 = 0; m2 < 1024; m2++) o.Zeros(32), o.U32(1);
  std::vector<uint16_t> members;
  // Spreads 1024 members evenly over 4 * 6417 = 25668 numbers: i = 1 gives 25 and i = 1023 gives
  // 25642, still below the end.
  for (uint32_t i = 0; i < 1024; i++) members.push_back(static_cast<uint16_t>(i * 4 * kChsClasses / 1024));
  o.U16Padded(members);
}

// Section J placeholder: the 720 first-stage prototypes spread over the 64
// centres, each once.
void WriteEngPre(const Models& m, Out& o) {
  if (!m.engPre.empty()) {
    o.Bytes(m.engPre);
    return;
  }
  constexpr uint32_t kProtos = 12 * kEngClasses;
  // 720 / 64 is not whole, so each count is the difference of two rounded-down bounds: 11, 11, 11,
  // 12 and so on, which add up to exactly 720.
  for (uint32_t k = 0; k < 64; k++) o.Zeros(16), o.U32((k + 1) * kProtos / 64 - k * kProtos / 64);
  std::vector<uint16_t> members;
  for (uint16_t i = 0; i < kProtos; i++) members.push_back(i);
  o.U16Padded(members);
}

// Success is judged by the message still being empty, so the caller must clear it first. Checking
// goes on after a failure, and the last one found is reported.
bool CheckInputs(const Inputs& in, std::string* error) {
  if (in.pinyin.size() > kPinyinCount) *error = "more than 403 pinyin syllables";
  for (const std::string& s : in.pinyin) {
    if (s.empty() || s.size() > 6) *error = "a pinyin syllable of " + std::to_string(s.size()) + " letters";
  }
  for (const std::string& c : in.confusion) {
    if (c.size() > 12) *error = "more than 12 confusion letters for a class";
  }
  if (!in.chsCodes.empty() && in.chsCodes.size() != kChsClasses) *error = "the Chinese class list needs 6417 codes";
  if (in.tradPairs.size() > kChsClasses) *error = "more than 6417 traditional characters";
  for (const auto& row : in.notch) {
    for (uint8_t v : row) {
      if (v > 9) *error = "a notch count above 9";
    }
  }
  // These sizes must match those passed to WriteModel in WriteAll. The two index tables chsPre and
  // engPre are not listed; their length counts only in the total that Write compares.
  const std::pair<const std::vector<uint8_t>*, size_t> fixed[] = {
      {&in.models.engFirst, 14400},   {&in.models.engSecond, 15360}, {&in.models.engLda, 1792},
      {&in.models.chsLda, 28160},     {&in.models.codebooks, 1536},  {&in.models.chsFirst, 205344},
      {&in.models.chsSecond, 821376}, {&in.models.chsRadius, 12834}};
  for (const auto& [model, size] : fixed) {
    if (!model->empty() && model->size() != size) *error = "a model table of the wrong size";
  }
  return error->empty();
}

void WriteAll(const Inputs& in, const Trie& trie, size_t stringBytes, Out& o) {
  WriteDictionary(in, trie, stringBytes, o);
  o.Align();
  o.Mark("B");
  for (const std::string& c : in.confusion) {
    o.U8(static_cast<uint8_t>(c.size()));
    for (char l : c) o.U8(static_cast<uint8_t>(l));
  }
  WriteBigrams(in, o);
  o.Align();
  o.Mark("D");
  for (uint16_t c : in.engCodes) o.U16(c);
  for (int i = 0; i < kChsClasses; i++) o.U16(in.chsCodes.empty() ? static_cast<uint16_t>(0x4E00 + i) : in.chsCodes[i]);
  o.Align();
  o.Mark("E");
  for (const auto& row : in.notch) {
    uint8_t text[22];
    std::fill(std::begin(text), std::end(text), ' ');
    // A row is 22 characters with its eight digits at columns 5, 7 and so on to 19. One character
    // per count is why CheckInputs stops at 9.
    for (int k = 0; k < 8; k++) text[5 + 2 * k] = static_cast<uint8_t>('0' + row[k]);
    o.Bytes(std::vector<uint8_t>(std::begin(text), std::end(text)));
  }
  o.Align();
  o.Mark("F1");
  WriteModel(in.models.engFirst, 14400, o);
  o.Align();
  o.Mark("F2");
  WriteModel(in.models.engSecond, 15360, o);
  o.Align();
  o.Mark("F3");
  WriteModel(in.models.engLda, 1792, o);
  o.Align();
  o.Mark("G");
  WriteChsPre(in.models, o);
  o.Align();
  o.Mark("H");
  WriteModel(in.models.chsLda, 28160, o);
  o.Align();
  // The codebooks have no mark of their own: they follow the table before them within H, as the
  // second and third tables do within I.
  WriteModel(in.models.codebooks, 1536, o);
  o.Align();
  o.Mark("I");
  WriteModel(in.models.chsFirst, 205344, o);
  o.Align();
  WriteModel(in.models.chsSecond, 821376, o);
  o.Align();
  WriteModel(in.models.chsRadius, 12834, o);
  o.Align();
  o.Mark("J");
  WriteEngPre(in.models, o);
}

}  // namespace

bool Write(const Inputs& in, std::vector<uint8_t>* out, Layout* layout, std::string* error) {
  error->clear();
  if (!CheckInputs(in, error)) return false;
  Trie trie;
  if (!BuildTrie(in.words, &trie, error)) return false;
  // First pass without spare room, then the difference goes into the
  // string area, which nothing reads past its strings.
  out->clear();
  layout->clear();
  Out probe{*out, *layout};
  WriteAll(in, trie, 0, probe);
  // The size comparison comes first because the unsigned difference would wrap. The spare room
  // must be a multiple of four so that the pads after the string area stay as measured and the
  // second pass grows by exactly that much.
  if (out->size() > kFileSize || (kFileSize - out->size()) % 4 != 0) {
    *error = "the inputs need " + std::to_string(out->size()) + " bytes, more than the file holds";
    return false;
  }
  const size_t spare = kFileSize - out->size();
  out->clear();
  // Offsets after the string area move by the spare bytes, so the marks of the measuring pass are
  // dropped and taken again.
  layout->clear();
  Out o{*out, *layout};
  WriteAll(in, trie, spare, o);
  return out->size() == kFileSize;
}

}  // namespace carddata
