// The English tables: first-stage zone prototypes by k-medians, the
// pre-classifier's centres and member lists, a discriminant projection of
// the direction feature, second-stage prototypes by k-means, and from a
// reading of the training set the radii, notch ranges and confusion letters.
#include "train.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "classify/char_preprocess.h"
#include "classify/eng_classifier.h"
#include "cluster.h"
#include "output_file.h"
#include "records/template_card.h"
#include "table_files.h"

namespace cardtrain {
namespace {

constexpr int kFirst = kEngFirstProtos;
constexpr int kSecond = kEngSecondProtos;
constexpr int kProj = kEngProjected;
constexpr int kDir = kEngDirFea;
constexpr int kCentres = kEngPreCentres;
// Caps the member lists of all centres together, not each list.
constexpr int kMaxMembers = 2880;
constexpr size_t kMinFooled = 20;  // touching pairs a class needs before they bound its radii
constexpr size_t kOwnKept = 980;   // per mille of a class's own samples that stay sure

int L1(const uint8_t* a, const uint8_t* b, int d) {
  int s = 0;
  for (int i = 0; i < d; i++) s += std::abs(a[i] - b[i]);
  return s;
}

// Prototype p of class c is record c * kFirst + p, and the later steps find a prototype's class by
// that numbering. Each class is clustered on its own samples. The copy takes kFirst * 17 bytes, so
// KMedians must return that many however few points a class has.
std::vector<uint8_t> FirstStage(const std::vector<std::vector<const Features*>>& byClass) {
  std::vector<uint8_t> table(static_cast<size_t>(kClasses * kFirst * kEngFirstRecord), 0);
  for (int c = 0; c < kClasses; c++) {
    std::vector<uint8_t> points;
    for (const Features* f : byClass[c]) points.insert(points.end(), f->zone, f->zone + 17);
    const std::vector<uint8_t> centres = KMedians(points, 17, kFirst, 1000u + static_cast<uint32_t>(c));
    for (int p = 0; p < kFirst; p++) std::memcpy(&table[(c * kFirst + p) * kEngFirstRecord], &centres[p * 17], 17);
  }
  return table;
}

// Centres over the 16 zone values; each centre lists the prototypes that
// its samples need: their own class's nearest and the nearest few overall.
// The centres come from `samples` alone; `all` also holds the extra samples.
std::vector<uint8_t> PreClassifier(const std::vector<Features>& samples, const std::vector<const Features*>& all,
                                   const std::vector<uint8_t>& first) {
  // The centres use the first 16 zone values, while distances to prototypes below use all 17.
  std::vector<uint8_t> points;
  for (const Features& f : samples) points.insert(points.end(), f.zone, f.zone + 16);
  const std::vector<uint8_t> centres = KMedians(points, 16, kCentres, 77);

  std::map<std::pair<int, int>, int> weight;  // (centre, prototype)
  const int protos = kClasses * kFirst;
  std::vector<std::pair<int, int>> dist(static_cast<size_t>(protos));
  for (const Features* sample : all) {
    const Features& f = *sample;
    // Strict comparison gives a tie to the lowest centre.
    int centre = 0, best = 1 << 30;
    for (int k = 0; k < kCentres; k++) {
      const int d = L1(f.zone, &centres[k * 16], 16);
      if (d < best) best = d, centre = k;
    }
    // The pair puts the distance first and the prototype number second, so equal distances rank by
    // number and the result does not depend on the sort.
    for (int v = 0; v < protos; v++) dist[v] = {L1(f.zone, &first[v * kEngFirstRecord], 17), v};
    std::partial_sort(dist.begin(), dist.begin() + 6, dist.end());
    for (int i = 0; i < 6; i++) weight[{centre, dist[i].second}] += 1;
    int own = f.cls * kFirst;
    for (int p = 1; p < kFirst; p++) {
      const int v = f.cls * kFirst + p;
      if (L1(f.zone, &first[v * kEngFirstRecord], 17) < L1(f.zone, &first[own * kEngFirstRecord], 17)) own = v;
    }
    // The own prototype counts four times as much as a near one. If it is also among the six
    // nearest, this sample adds 1 + 4 = 5 to it, so the cut below drops chance neighbours before
    // prototypes that give the right answer.
    weight[{centre, own}] += 4;
  }
  // Negated weights sort the heaviest pairs first, ties by centre and then prototype. The cut is
  // over all centres at once, so a centre that few samples fall to can end with a short list or
  // none.
  std::vector<std::pair<int, std::pair<int, int>>> ranked;
  for (const auto& [key, w] : weight) ranked.push_back({-w, key});
  std::sort(ranked.begin(), ranked.end());
  if (ranked.size() > kMaxMembers) ranked.resize(kMaxMembers);
  std::vector<std::vector<uint16_t>> members(kCentres);
  for (const auto& r : ranked) members[r.second.first].push_back(static_cast<uint16_t>(r.second.second));

  // Each centre takes 20 bytes: 16 zone values and a little-endian count of its members. The lists
  // follow in centre order, without offsets, so a list's start is the sum of the counts before it.
  // CardFor relies on the 20.
  std::vector<uint8_t> out;
  for (int k = 0; k < kCentres; k++) {
    out.insert(out.end(), &centres[k * 16], &centres[k * 16] + 16);
    const uint32_t n = static_cast<uint32_t>(members[k].size());
    for (int b = 0; b < 4; b++) out.push_back(static_cast<uint8_t>(n >> (8 * b)));
  }
  size_t total = 0;
  for (auto& m : members) {
    std::sort(m.begin(), m.end());
    for (uint16_t v : m) out.push_back(static_cast<uint8_t>(v)), out.push_back(static_cast<uint8_t>(v >> 8));
    total += m.size();
  }
  // Members take two bytes each, so an odd total is padded to a multiple of four: 3 members fill 6
  // bytes and become 8. The counts do not include the padding.
  if (total % 2 != 0) out.push_back(0), out.push_back(0);
  return out;
}

// Fisher's discriminant of the direction feature, 64 to 28 values, as an
// i8 matrix for the engine's projection (which has no offset: the scale
// leaves room for the mean).
std::vector<uint8_t> Projection(const std::vector<Features>& samples) {
  const int n = static_cast<int>(samples.size());
  std::vector<double> mean(kDir, 0), classMean(static_cast<size_t>(kClasses * kDir), 0);
  std::vector<int> count(kClasses, 0);
  for (const Features& f : samples) {
    count[f.cls]++;
    for (int i = 0; i < kDir; i++) mean[i] += f.dir[i], classMean[f.cls * kDir + i] += f.dir[i];
  }
  for (int i = 0; i < kDir; i++) mean[i] /= n;
  // A class without samples keeps a zero mean instead of dividing by zero, and its count of 0
  // keeps it out of the between-class scatter.
  for (int c = 0; c < kClasses; c++)
    for (int i = 0; i < kDir; i++) classMean[c * kDir + i] /= std::max(1, count[c]);
  std::vector<double> sw(kDir * kDir, 0), sb(kDir * kDir, 0);
  // Scatter within the classes: each sample's deviation from its own class's mean, averaged over
  // all samples.
  for (const Features& f : samples) {
    double d[kDir];
    for (int i = 0; i < kDir; i++) d[i] = f.dir[i] - classMean[f.cls * kDir + i];
    for (int i = 0; i < kDir; i++)
      for (int j = 0; j < kDir; j++) sw[i * kDir + j] += d[i] * d[j] / n;
  }
  // Scatter between the classes: each class mean's deviation from the overall mean, weighted by
  // the class's share of the samples.
  for (int c = 0; c < kClasses; c++) {
    double d[kDir];
    for (int i = 0; i < kDir; i++) d[i] = classMean[c * kDir + i] - mean[i];
    for (int i = 0; i < kDir; i++)
      for (int j = 0; j < kDir; j++) sb[i * kDir + j] += count[c] * d[i] * d[j] / n;
  }
  const std::vector<double> p = DiscriminantRows(sw, sb, kDir, kProj);
  std::vector<const uint8_t*> rows;
  for (const Features& f : samples) rows.push_back(f.dir);
  const std::vector<uint8_t> out = ScaleToI8(p, rows, kDir, kProj);
  return out;
}

// Projects with the engine's own LdaTransForm, so that prototypes and the features compared with
// them pass through the same integer arithmetic. The first four bytes of each record stay zero:
// that is the radius, which Train fills in after its reading.
std::vector<uint8_t> SecondStage(const std::vector<std::vector<const Features*>>& byClass,
                                 const std::vector<uint8_t>& lda) {
  std::vector<uint8_t> table(static_cast<size_t>(kClasses * kSecond * kEngSecondRecord), 0);
  for (int c = 0; c < kClasses; c++) {
    std::vector<int8_t> points;
    for (const Features* f : byClass[c]) {
      int8_t y[kProj];
      LdaTransForm(f->dir, reinterpret_cast<const int8_t*>(lda.data()), y, kDir, kProj);
      points.insert(points.end(), y, y + kProj);
    }
    const std::vector<int8_t> centres = KMeans(points, kProj, kSecond, 2000u + static_cast<uint32_t>(c));
    for (int p = 0; p < kSecond; p++)
      std::memcpy(&table[(c * kSecond + p) * kEngSecondRecord + 4], &centres[p * kProj], kProj);
  }
  return table;
}

// Sorts its own copy, so the caller's order is kept. The list must not be empty and perMille must
// be below 1000. Of 50 values, 20 picks index 1 and 980 picks index 49, the largest.
uint8_t Percentile(std::vector<uint8_t> v, int perMille) {
  std::sort(v.begin(), v.end());
  return v[v.size() * static_cast<size_t>(perMille) / 1000];
}

// The two stages on the features of one sample.
void Read(TemplateCard* card, const Features& f) {
  // One card serves many samples, so the classes left by the last one are cleared. candCount is
  // set anew before each stage. When the first stage leaves candCodes[0] at zero the second is
  // skipped, so callers must test that code before they use the class, score or prototype.
  std::memcpy(card->engZoneFea, f.zone, 17);
  std::memcpy(card->engDirFea, f.dir, kDir);
  for (int c = 0; c < kClasses; c++) card->candClasses[c] = 0;
  card->candCount = 1;
  EngRecogFst(card);
  if (card->candCodes[0] == 0) return;
  card->candCount = 10;
  CharRecogRecord record{};
  EngRecogSnd(card, &record);
}

}  // namespace

// Returns -1 when no candidate was found. The class alone cannot tell, because Read clears it to
// 0, which is a class too.
int ReadClass(TemplateCard* card, const Features& f) {
  Read(card, f);
  return card->candCodes[0] == 0 ? -1 : card->candClasses[0];
}

// Works on a copy of the pixels, since the context takes a writable pointer. The notch counts are
// stored as up, down, left, right, the order in which Train builds the ranges. On false they are
// not set; the class and character are left to the caller either way.
bool Extract(const CharImage& image, TemplateCard* scratch, Features* out) {
  std::vector<uint8_t> pixels = image.pixels;
  CharRecogContext context{};
  context.card = scratch;
  context.image = pixels.data();
  context.width = image.width;
  context.height = image.height;
  if (GetEngFea(&context, out->zone, out->dir) != 1) return false;
  FindExtremePoint(&context, &context.record);
  out->notch[0] = context.record.upCount;
  out->notch[1] = context.record.downCount;
  out->notch[2] = context.record.leftCount;
  out->notch[3] = context.record.rightCount;
  return true;
}

// The card points into the model's tables instead of copying them, so the model must outlive it
// and those vectors must not be resized meanwhile. The codes are static for the same reason. The
// notch ranges are copied, so later changes to them do not reach the card.
std::unique_ptr<TemplateCard> CardFor(const EnglishModel& model) {
  static const std::array<uint16_t, kClasses> codes = [] {
    std::array<uint16_t, kClasses> a{};
    for (int c = 0; c < kClasses; c++) a[c] = EnglishClasses()[c].code;
    return a;
  }();
  auto card = std::make_unique<TemplateCard>();
  for (int i = 0; i < 12; i++) card->bitTable[i] = static_cast<int16_t>(1 << i);
  card->engCodes = codes.data();
  card->engFirstProtos = model.first.data();
  card->engSecondProtos = model.second.data();
  card->engLda = reinterpret_cast<const int8_t*>(model.lda.data());
  card->engPreRecord.engPreCentres = model.pre.data();
  card->engPreRecord.engPreMembers = reinterpret_cast<const uint16_t*>(model.pre.data() + kCentres * 20);
  card->engPre = &card->engPreRecord;
  // The model holds min/max pairs as up, down, left, right, but the card wants down before up: the
  // model's columns 0 and 1 go to rows 2 and 3, columns 2 and 3 to rows 0 and 1.
  constexpr int kRowOf[8] = {2, 3, 0, 1, 4, 5, 6, 7};
  for (int c = 0; c < kClasses; c++)
    for (int k = 0; k < 8; k++) card->notchRange[kRowOf[k]][c] = model.notch[c][k];
  return card;
}

// The order matters: the pre-classifier needs the first-stage prototypes, the second stage needs
// the projection, and the reading needs all four tables. The extra samples shape prototypes,
// member lists, radii and notch ranges, but neither the centres nor the projection. Every class
// needs a sample in one of the two sets, as Percentile cannot take an empty list. The class of a
// touching pair is never used.
EnglishModel Train(const std::vector<Features>& samples, const std::vector<Features>& extra,
                   const std::vector<Features>& touching) {
  std::vector<const Features*> all;
  for (const std::vector<Features>* set : {&samples, &extra})
    for (const Features& f : *set) all.push_back(&f);
  std::vector<std::vector<const Features*>> byClass(kClasses);
  for (const Features* f : all) byClass[f->cls].push_back(f);

  EnglishModel m;
  m.first = FirstStage(byClass);
  m.pre = PreClassifier(samples, all, m.first);
  m.lda = Projection(samples);
  m.second = SecondStage(byClass, m.lda);

  // Read the training set with radius 0 to learn the radii and the
  // letters each class is mistaken for.
  std::unique_ptr<TemplateCard> card = CardFor(m);
  // Indexed by the winning prototype's number over all classes; only right readings add a score.
  std::vector<std::vector<int>> scores(kClasses * kSecond);
  std::map<std::pair<int, char>, int> mistaken;  // (read class, true letter)
  int right = 0;
  for (const Features* sample : all) {
    const Features& f = *sample;
    Read(card.get(), f);
    if (card->candCodes[0] == 0) continue;
    const int got = card->candClasses[0];
    if (got == f.cls) {
      right++;
      scores[card->bestProto].push_back(card->candScores[0]);
    } else if (std::isalpha(static_cast<unsigned char>(f.character))) {
      mistaken[{got, static_cast<char>(std::tolower(static_cast<unsigned char>(f.character)))}]++;
    }
  }
  std::printf("cardtrain: %d of %zu training samples read right by the tables\n", right, all.size());
  std::vector<std::vector<int>> fooled(kClasses);  // scores of touching pairs, by the class read
  for (const Features& f : touching) {
    Read(card.get(), f);
    if (card->candCodes[0] != 0) fooled[card->candClasses[0]].push_back(card->candScores[0]);
  }

  for (int c = 0; c < kClasses; c++) {
    std::vector<int> pooled;
    for (int p = 0; p < kSecond; p++)
      pooled.insert(pooled.end(), scores[c * kSecond + p].begin(), scores[c * kSecond + p].end());
    std::sort(pooled.begin(), pooled.end());
    // With 10 scores this is index 9, the largest. A class never read right falls back to 512.
    const int classP90 = pooled.empty() ? 512 : pooled[pooled.size() * 9 / 10];
    // A best score of 5R/4 leaves about a quarter of the confidence, the
    // mark below which a box goes to the splitter: put it where the
    // touching pairs read as this class begin, but above nearly all of
    // the class's own samples.
    int cap = 1 << 30;
    std::vector<int>& t = fooled[c];
    std::sort(t.begin(), t.end());
    if (t.size() >= kMinFooled && !pooled.empty()) {
      // If a quarter of the way into the pairs' scores stands 500, and the class's own mark is
      // 400, the cap is 500 * 4 / 5 = 400, and 5R/4 is 500 again. With an own mark of 600 it would
      // be 480. Without enough pairs the cap stays too high to matter.
      cap = std::max(t[t.size() / 4], pooled[pooled.size() * kOwnKept / 1000]) * 4 / 5;
    }
    for (int p = 0; p < kSecond; p++) {
      std::vector<int>& s = scores[c * kSecond + p];
      std::sort(s.begin(), s.end());
      // Fewer than five scores say little about a prototype, so it borrows its class's value. A
      // p90 of 150 gives radius 300, or 240 under a cap of 240; the floor is 32.
      const int p90 = s.size() >= 5 ? s[s.size() * 9 / 10] : classP90;
      const uint32_t radius = static_cast<uint32_t>(std::max(32, std::min(2 * p90, cap)));
      uint8_t* rec = &m.second[(c * kSecond + p) * kEngSecondRecord];
      for (int b = 0; b < 4; b++) rec[b] = static_cast<uint8_t>(radius >> (8 * b));
    }
    for (int k = 0; k < 4; k++) {
      std::vector<uint8_t> v;
      for (const Features* f : byClass[c]) v.push_back(f->notch[k]);
      // The outer 2% at each end is left out, so a few odd renderings do not widen the range. The
      // limit of 9 keeps each value a single digit, as WriteModel needs.
      m.notch[c][2 * k] = std::min<uint8_t>(9, Percentile(v, 20));
      m.notch[c][2 * k + 1] = std::min<uint8_t>(9, Percentile(v, 980));
    }
    // Counts of e 7, a 3, w 3 and x 2 give "eaw": most frequent first, ties in alphabetical order,
    // fewer than three dropped. The class's own letter is skipped, since a capital read as its
    // small form is no confusion of letters.
    std::vector<std::pair<int, char>> letters;
    const char own = static_cast<char>(std::tolower(EnglishClasses()[c].code));
    for (const auto& [key, n] : mistaken) {
      if (key.first == c && key.second != own && n >= 3) letters.push_back({-n, key.second});
    }
    std::sort(letters.begin(), letters.end());
    for (size_t i = 0; i < letters.size() && i < 12; i++) m.confusion[c] += letters[i].second;
  }
  return m;
}

std::string WriteModel(const EnglishModel& model, const std::string& folder) {
  std::string classes = "# English class codes, in class order (written by cardtrain).\n";
  for (const EngClass& c : EnglishClasses()) classes += std::string(1, static_cast<char>(c.code)) + "\n";
  std::string notch = "# Notch count ranges per class: min/max up, down, left, right (written by cardtrain).\n";
  // Digits stand without separators, so a row of 1 to 8 becomes "12345678" and values above 9
  // would not be digits.
  for (const auto& row : model.notch) {
    for (uint8_t v : row) notch += static_cast<char>('0' + v);
    notch += "\n";
  }
  // A row for every class, so that a file cut short shows.
  std::string confusion = "# Letters each class is mistaken for: class, then letters (written by cardtrain).\n";
  for (int c = 0; c < kClasses; c++) {
    confusion += std::to_string(c);
    if (!model.confusion[c].empty()) confusion.append(1, ' ').append(model.confusion[c]);
    confusion += '\n';
  }
  return WriteTables(folder, {{"eng_classes.txt", classes},
                              {"notch.txt", notch},
                              {"confusion.txt", confusion},
                              {"models/eng_first.bin", ByteView(model.first)},
                              {"models/eng_second.bin", ByteView(model.second)},
                              {"models/eng_lda.bin", ByteView(model.lda)},
                              {"models/eng_pre.bin", ByteView(model.pre)}});
}

}  // namespace cardtrain
