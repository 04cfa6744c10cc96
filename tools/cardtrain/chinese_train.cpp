/*
 * Turns rendered characters into the Chinese classifier's tables, scores them on a font and writes
 * them out. Training learns a projection of the direction features to signed bytes, clusters each
 * class into prototypes, codes those with two codebooks, lists prototypes by centre and last sets
 * a radius per class. Each stage reads what earlier ones made, so the order is fixed. A class is
 * its index in the code list throughout. Scoring reads the same byte layouts that training lays
 * down, so the two must change together.
 */
#include "chinese_train.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <set>

#include "classify/chs_classifier.h"
#include "classify/classifier_file.h"
#include "classify/eng_classifier.h"
#include "cluster.h"
#include "output_file.h"
#include "render.h"
#include "table_files.h"

namespace cardtrain {
namespace {

constexpr int kDir = kChsDirFea;
constexpr int kProj = kChsProjected;
constexpr int kFirstDims = kChsFirstDims;
constexpr int kProtos = kChsProtos;
constexpr int kCoarse = kChsCoarseCentres;
constexpr int kFine = kChsFineCentres;
constexpr size_t kMaxMembers = 102672;

// A Hei, four Ming (two of them Japanese and one traditional, for the
// characters they share) and two Kai styles, none of them an outline copy
// of a font kept for the benchmarks or the tests.
constexpr const char* kFonts[] = {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                                  "/usr/share/fonts/truetype/arphic/uming.ttc",
                                  "/usr/share/fonts/opentype/ipaexfont-mincho/ipaexm.ttf",
                                  "/usr/share/fonts/truetype/lxgw-wenkai/LXGWWenKai-Regular.ttf",
                                  "/usr/share/fonts/truetype/cns11643/TW-Kai-98_1.ttf",
                                  "/usr/share/fonts/truetype/cwtex/cwming.ttf",
                                  "/usr/share/fonts/truetype/bizud-mincho/BIZUDMincho-Regular.ttf"};

// Renders one character and points a context at it; false when the font
// lacks it or it is too large for the classifier.
bool RenderInto(GlyphRenderer* renderer, uint16_t code, const GlyphStyle& style, TemplateCard* card, CharImage* image,
                CharRecogContext* context) {
  // The context borrows the card and the pixels, so both must outlive it, and the image must not
  // be rendered into again while the context is in use.
  if (!renderer->Render(code, style, image) || image->width >= 256 || image->height >= 256) return false;
  context->card = card;
  context->image = image->pixels.data();
  context->width = image->width;
  context->height = image->height;
  return true;
}

// Every style of `styles` at every size, and every style of `once` at one
// size picked per class (a photographed style's seed picked with it).
std::vector<ChineseFeatures> Render(const std::vector<uint16_t>& codes, const std::vector<std::string>& fonts,
                                    const std::vector<int>& sizes, const std::vector<GlyphStyle>& styles,
                                    const std::vector<GlyphStyle>& once) {
  std::vector<ChineseFeatures> out;
  auto scratch = std::make_unique<TemplateCard>();
  FillComputedTables(scratch.get());
  GlyphRenderer renderer;
  // The fixed seed repeats the picks from run to run. They are drawn before a character is
  // rendered, so one that a font lacks does not shift later picks, but a font that fails to open
  // does.
  XorShift rng{20261215};
  for (const std::string& font : fonts) {
    if (!renderer.Open(font)) {
      std::fprintf(stderr, "chstrain: cannot open %s\n", font.c_str());
      continue;
    }
    for (int cls = 0; cls < static_cast<int>(codes.size()); cls++) {
      std::vector<GlyphStyle> variants;
      for (int size : sizes) {
        for (GlyphStyle style : styles) {
          style.pixelSize = size;
          variants.push_back(style);
        }
      }
      for (GlyphStyle style : once) {
        // One draw settles both size and seed: a pick of 6 with four sizes takes index 2, and a
        // photographed style gets seed 7. Setting the low bit keeps the seed from becoming 0,
        // which means not photographed.
        const uint32_t pick = rng.Next();
        style.pixelSize = sizes[pick % sizes.size()];
        if (style.cameraSeed != 0) style.cameraSeed = pick | 1;
        variants.push_back(style);
      }
      for (size_t i = 0; i < variants.size(); i++) {
        CharImage image;
        CharRecogContext context{};
        if (!RenderInto(&renderer, codes[cls], variants[i], scratch.get(), &image, &context)) continue;
        ChineseFeatures f{};
        f.cls = cls;
        // The single renderings sit at the end of the list: after 12 regular variants, indices 12
        // to 15 are varied, which keeps them out of the radius.
        f.varied = i >= variants.size() - once.size();
        if (GetChsFea(&context, f.dir) == 1) out.push_back(f);
      }
    }
  }
  return out;
}

// Fisher's discriminant of the 440 direction values. The sums of products
// are exact integers; only the class terms are floating point.
std::vector<uint8_t> Projection(const std::vector<ChineseFeatures>& samples, int classes) {
  const double n = static_cast<double>(samples.size());
  std::vector<int64_t> products(static_cast<size_t>(kDir * kDir), 0);
  std::vector<int64_t> sum(static_cast<size_t>(classes * kDir), 0);
  std::vector<int> count(static_cast<size_t>(classes), 0);
  for (const ChineseFeatures& f : samples) {
    count[f.cls]++;
    for (int i = 0; i < kDir; i++) {
      sum[f.cls * kDir + i] += f.dir[i];
      if (f.dir[i] == 0) continue;
      int64_t* row = &products[static_cast<size_t>(i * kDir)];
      for (int j = i; j < kDir; j++) row[j] += f.dir[i] * f.dir[j];
    }
  }
  std::vector<double> mean(kDir, 0);
  for (int c = 0; c < classes; c++)
    for (int i = 0; i < kDir; i++) mean[i] += static_cast<double>(sum[c * kDir + i]) / n;
  // sw = (sum x x' - sum_c n_c m_c m_c') / n; sb = sum_c n_c (m_c - m)(m_c - m)' / n
  std::vector<double> classTerm(kDir * kDir, 0), sb(kDir * kDir, 0);
  std::vector<double> m(kDir), d(kDir);
  for (int c = 0; c < classes; c++) {
    // A class without samples has no mean; dividing by its zero count would spread NaN through
    // both matrices.
    if (count[c] == 0) continue;
    for (int i = 0; i < kDir; i++) m[i] = static_cast<double>(sum[c * kDir + i]) / count[c], d[i] = m[i] - mean[i];
    for (int i = 0; i < kDir; i++) {
      for (int j = i; j < kDir; j++) {
        classTerm[i * kDir + j] += count[c] * m[i] * m[j];
        sb[i * kDir + j] += count[c] * d[i] * d[j] / n;
      }
    }
  }
  std::vector<double> sw(kDir * kDir);
  for (int i = 0; i < kDir; i++) {
    for (int j = i; j < kDir; j++) {
      // The spread within classes is the sum of products less the part the class means explain.
      // Samples 2 and 4 of one class give 4 + 16 - 2 x 3 x 3 = 2, their squared distances from the
      // mean 3.
      sw[i * kDir + j] = sw[j * kDir + i] = (static_cast<double>(products[i * kDir + j]) - classTerm[i * kDir + j]) / n;
      sb[j * kDir + i] = sb[i * kDir + j];
    }
  }
  const std::vector<double> p = DiscriminantRows(sw, sb, kDir, kProj);
  std::vector<const uint8_t*> rows;
  // When no rendering is dropped, a character has 16 variants in a font; 7 shares no factor with
  // 16, so this stride passes through all of them.
  for (size_t i = 0; i < samples.size(); i += 7) rows.push_back(samples[i].dir);
  return ScaleToI8(p, rows, kDir, kProj);
}

// Differences are taken as int, so a term is at most 255 x 255 = 65025, and 32 terms stay far
// below the 1 << 30 that Nearest starts from.
int SquaredDistance(const int8_t* a, const int8_t* b, int d) {
  int s = 0;
  for (int i = 0; i < d; i++) s += (a[i] - b[i]) * (a[i] - b[i]);
  return s;
}

// Only the first d values of x are read, so a whole projected vector can be held against shorter
// centres. On a tie the lower index wins.
int Nearest(const int8_t* x, const std::vector<int8_t>& centres, int d) {
  const int k = static_cast<int>(centres.size()) / d;
  int best = 0, bestDist = 1 << 30;
  for (int c = 0; c < k; c++) {
    const int s = SquaredDistance(x, &centres[static_cast<size_t>(c * d)], d);
    if (s < bestDist) bestDist = s, best = c;
  }
  return best;
}

// Codes every group of `group` values of the vectors by its nearest entry
// of a 256-entry codebook trained on those groups.
std::vector<uint8_t> Quantize(const std::vector<int8_t>& vectors, int group, uint32_t seed,
                              std::vector<int8_t>* codebook) {
  *codebook = KMeans(vectors, group, 256, seed);
  // Should clustering give fewer than 256 entries, zeros fill the rest, because the two codebooks
  // are later joined and split again at fixed offsets.
  codebook->resize(static_cast<size_t>(256 * group), 0);
  std::vector<uint8_t> codes(vectors.size() / static_cast<size_t>(group));
  for (size_t g = 0; g < codes.size(); g++)
    codes[g] = static_cast<uint8_t>(Nearest(&vectors[g * static_cast<size_t>(group)], *codebook, group));
  return codes;
}

// Stores the low byte first, so 258 becomes 2, 1, 0, 0. It overwrites in place: the buffer must
// already hold these four bytes.
void PutU32(std::vector<uint8_t>* out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; i++) (*out)[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// Fine centres over the first-stage prototypes, coarse centres over the
// fine ones. A fine centre lists each prototype nearest to it and, for
// the training samples nearest to it, their own nearest prototypes. The
// lists hold fewer than kMaxMembers entries in all: the pairs of centre and
// prototype that the most samples need are listed first, so the room goes
// where a class's samples stray furthest from its prototypes.
std::vector<uint8_t> PreClassifier(const std::vector<int8_t>& firstProtos, const std::vector<int8_t>& projected,
                                   const std::vector<ChineseFeatures>& samples, const std::vector<uint8_t>& firstCodes,
                                   const std::vector<int8_t>& codebook4) {
  const std::vector<int8_t> fine = KMeans(firstProtos, kFirstDims, kFine, 4101);
  const std::vector<int8_t> coarse = KMeans(fine, kFirstDims, kCoarse, 4102);
  std::vector<std::set<uint16_t>> members(kFine);
  const int protos = static_cast<int>(firstProtos.size()) / kFirstDims;
  // Each prototype enters exactly one list here, so none can be left out. Its number is four times
  // its class plus its place there; 6417 classes give 25668 numbers, which fit 16 bits.
  for (int v = 0; v < protos; v++)
    members[Nearest(&firstProtos[static_cast<size_t>(v * kFirstDims)], fine, kFirstDims)].insert(
        static_cast<uint16_t>(v));
  std::map<std::pair<int, uint16_t>, int> needed;  // (fine centre, prototype): samples
  for (size_t s = 0; s < samples.size(); s++) {
    const int8_t* x = &projected[s * kProj];
    // The sample's centre comes first, then the nearest prototype of its own class. That distance
    // is taken over the coded prototypes, so the loss from coding counts in the choice.
    const int m = Nearest(x, fine, kFirstDims);
    int best = 0;
    uint16_t bestDist = 65535;
    for (int p = 0; p < kProtos; p++) {
      const int v = samples[s].cls * kProtos + p;
      const uint16_t dist = ChsFstDis(x, &firstCodes[static_cast<size_t>(v * 8)], codebook4.data(), kFirstDims);
      if (dist < bestDist) bestDist = dist, best = v;
    }
    if (members[m].count(static_cast<uint16_t>(best)) == 0) needed[{m, static_cast<uint16_t>(best)}]++;
  }
  std::vector<std::pair<int, std::pair<int, uint16_t>>> ranked;
  // Counts are negated so that an ascending sort puts the most needed pair first: 5 and 2 samples
  // become -5 and -2. Ties fall back to centre and prototype order.
  for (const auto& [pair, n] : needed) ranked.push_back({-n, pair});
  std::sort(ranked.begin(), ranked.end());
  // The prototypes are in the lists already. From 25668 the loop can add at most 77003 pairs,
  // ending at 102671, one below the limit.
  size_t listed = static_cast<size_t>(protos);
  for (const auto& [n, pair] : ranked) {
    if (listed + 1 >= kMaxMembers) break;
    members[pair.first].insert(pair.second);
    listed++;
  }
  std::vector<int> owner(kFine);
  for (int f = 0; f < kFine; f++) owner[f] = Nearest(&fine[static_cast<size_t>(f * kFirstDims)], coarse, kFirstDims);

  // The table holds a 36-byte record per coarse centre (32 centre values and a 4-byte end), the
  // fine centre numbers grouped by coarse centre, a 36-byte record per fine centre (its values and
  // member count), and then the member lists, appended last.
  std::vector<uint8_t> out(static_cast<size_t>(kCoarse * 36 + 2 * kFine + kFine * 36), 0);
  // A running end, not a count: if the first coarse centre owns 3 fine centres and the second 2,
  // their records hold 3 and 5. One that owns none repeats the end before it.
  uint32_t end = 0;
  size_t at = static_cast<size_t>(kCoarse * 36);
  for (int c = 0; c < kCoarse; c++) {
    std::memcpy(&out[static_cast<size_t>(c * 36)], &coarse[static_cast<size_t>(c * kFirstDims)], kFirstDims);
    for (int f = 0; f < kFine; f++) {
      if (owner[f] != c) continue;
      out[at++] = static_cast<uint8_t>(f);
      out[at++] = static_cast<uint8_t>(f >> 8);
      end++;
    }
    PutU32(&out, static_cast<size_t>(c * 36 + kFirstDims), end);
  }
  size_t total = 0;
  for (int f = 0; f < kFine; f++) {
    const size_t base = static_cast<size_t>(kCoarse * 36 + 2 * kFine + f * 36);
    std::memcpy(&out[base], &fine[static_cast<size_t>(f * kFirstDims)], kFirstDims);
    PutU32(&out, base + kFirstDims, static_cast<uint32_t>(members[f].size()));
    total += members[f].size();
  }
  if (total >= kMaxMembers) std::fprintf(stderr, "chstrain: %zu pre-classifier members, too many\n", total);
  // The fine records hold counts but no offsets, so the lists must follow in the same order. A
  // reader finds a list by adding up the counts before it.
  for (const auto& list : members) {
    for (uint16_t v : list) out.push_back(static_cast<uint8_t>(v)), out.push_back(static_cast<uint8_t>(v >> 8));
  }
  // An odd total gets one zero entry, which no count includes, so that the lists fill a multiple
  // of 4 bytes: 5 members take 12.
  if (total % 2 != 0) out.push_back(0), out.push_back(0);
  return out;
}

}  // namespace

// Three styles at four sizes and four single renderings make up to 16 samples of a class per font,
// or 112 over the seven fonts.
std::vector<ChineseFeatures> ChineseTrainingFeatures(const std::vector<uint16_t>& codes) {
  GlyphStyle plain;
  GlyphStyle heavy;
  heavy.embolden = 48;
  GlyphStyle soft;
  soft.blur = 1;
  soft.threshold = 150;
  // Rounded faces: heavy strokes whose ends and corners a blur rounds off.
  GlyphStyle rounded;
  rounded.embolden = 64;
  rounded.blur = 2;
  rounded.threshold = 150;
  GlyphStyle photo;
  photo.cameraSeed = 1;
  GlyphStyle heavyPhoto = photo;
  heavyPhoto.embolden = 32;
  // Oblique faces, which upright training alone reads half wrong.
  GlyphStyle slanted;
  slanted.slant = 0.15;
  return Render(codes, {std::begin(kFonts), std::end(kFonts)}, {24, 32, 44, 60}, {plain, heavy, soft},
                {rounded, photo, heavyPhoto, slanted});
}

ChineseModel TrainChinese(const std::vector<uint16_t>& codes, const std::vector<ChineseFeatures>& samples) {
  const int classes = static_cast<int>(codes.size());
  ChineseModel model;
  model.codes = codes;
  model.lda = Projection(samples, classes);
  const int8_t* lda = reinterpret_cast<const int8_t*>(model.lda.data());

  std::vector<int8_t> projected(samples.size() * kProj);
  std::vector<std::vector<size_t>> byClass(static_cast<size_t>(classes));
  for (size_t s = 0; s < samples.size(); s++) {
    LdaTransForm(samples[s].dir, lda, &projected[s * kProj], kDir, kProj);
    byClass[static_cast<size_t>(samples[s].cls)].push_back(s);
  }

  // Four prototypes per class; the first stage reads their first 32 values.
  std::vector<int8_t> protos(static_cast<size_t>(classes * kProtos * kProj), 0);
  for (int c = 0; c < classes; c++) {
    std::vector<int8_t> points;
    for (size_t s : byClass[static_cast<size_t>(c)])
      points.insert(points.end(), &projected[s * kProj], &projected[s * kProj] + kProj);
    // A class that no font could draw keeps its place with all-zero prototypes, so prototype
    // numbers still follow from class numbers.
    if (points.empty()) continue;
    while (points.size() < static_cast<size_t>(kProtos * kProj))
      points.insert(points.end(), points.begin(), points.begin() + kProj);
    const std::vector<int8_t> centres = KMeans(points, kProj, kProtos, 5000u + static_cast<uint32_t>(c));
    std::copy(centres.begin(), centres.end(), protos.begin() + static_cast<long>(c * kProtos * kProj));
  }
  std::vector<int8_t> firstProtos;
  for (size_t v = 0; v < protos.size() / kProj; v++)
    firstProtos.insert(firstProtos.end(), &protos[v * kProj], &protos[v * kProj] + kFirstDims);

  std::vector<int8_t> codebook4, codebook2;
  model.first = Quantize(firstProtos, 4, 4104, &codebook4);
  model.second = Quantize(protos, 2, 4105, &codebook2);
  // The codebook for groups of 4 takes the first 1024 bytes and the one for pairs the next 512;
  // ScoreChinese splits them at that point.
  model.codebooks.assign(codebook4.begin(), codebook4.end());
  model.codebooks.insert(model.codebooks.end(), codebook2.begin(), codebook2.end());
  model.pre = PreClassifier(firstProtos, projected, samples, model.first, codebook4);

  // A class's radius: how far its own samples lie from its nearest
  // second-stage prototype (the 92nd percentile), counting the plain,
  // heavy and blurred renderings only: a wider radius, or the rounded,
  // photographed and slanted renderings further out, would make wrong
  // readings of unseen faces sure.
  model.radius.assign(static_cast<size_t>(2 * classes), 0);
  for (int c = 0; c < classes; c++) {
    std::vector<uint16_t> own;
    for (size_t s : byClass[static_cast<size_t>(c)]) {
      if (samples[s].varied) continue;
      uint16_t best = 65535;
      for (int p = 0; p < kProtos; p++) {
        const size_t v = static_cast<size_t>(c * kProtos + p);
        best = std::min(best, ChsSndDis(&projected[s * kProj], &model.second[v * 32], codebook2.data(), kProj));
      }
      own.push_back(best);
    }
    std::sort(own.begin(), own.end());
    // The index stays inside the list: 84 distances give 84 x 92 / 100 = 77, the 78th smallest,
    // with 6 beyond it. The radius is at least 8, or 0 for a class without such samples.
    const uint16_t r = own.empty() ? 0 : std::max<uint16_t>(8, own[own.size() * 92 / 100]);
    // Low byte first, so 300 is stored as 44 and 1. ScoreChinese reads each pair as one 16-bit
    // number, which relies on a little-endian machine.
    model.radius[static_cast<size_t>(2 * c)] = static_cast<uint8_t>(r);
    model.radius[static_cast<size_t>(2 * c + 1)] = static_cast<uint8_t>(r >> 8);
  }
  return model;
}

// Runs the recogniser on the tables in memory, without writing them first. The card points into
// the model's arrays and copies only the codebooks, so the model must stay unchanged while the
// card is in use.
ChineseScore ScoreChinese(const ChineseModel& model, const std::string& font, double width, double slant) {
  auto card = std::make_unique<TemplateCard>();
  FillComputedTables(card.get());
  card->chsCodes = model.codes.data();
  card->chsFirstProtos = model.first.data();
  card->chsSecondProtos = model.second.data();
  card->chsRadius = reinterpret_cast<const uint16_t*>(model.radius.data());
  card->chsLda = reinterpret_cast<const int8_t*>(model.lda.data());
  const size_t fineBase = static_cast<size_t>(kCoarse * 36 + 2 * kFine);
  int32_t members = 0;
  for (int f = 0; f < kFine; f++) {
    uint32_t count = 0;
    std::memcpy(&count, &model.pre[fineBase + static_cast<size_t>(f * 36 + kFirstDims)], 4);
    members += static_cast<int32_t>(count);
  }
  card->chsMemberTotal = card->chsMemberCount = members;
  card->chsPreRecord.chsPreCentres = model.pre.data();
  card->chsPreRecord.chsPreMembers = reinterpret_cast<const uint16_t*>(model.pre.data() + fineBase + kFine * 36);
  // The record lies inside the card itself, so this pointer holds only while the card stays where
  // it is.
  card->chsPre = &card->chsPreRecord;
  std::memcpy(card->codebook4, model.codebooks.data(), sizeof card->codebook4);
  std::memcpy(card->codebook2, model.codebooks.data() + sizeof card->codebook4, sizeof card->codebook2);

  GlyphRenderer renderer;
  ChineseScore score;
  if (!renderer.Open(font)) return score;
  GlyphStyle plain;
  plain.width = width;
  plain.slant = slant;
  GlyphStyle soft = plain;
  soft.blur = 1;
  soft.threshold = 110;
  int read = 0;
  for (size_t cls = 0; cls < static_cast<size_t>(kChsCommonClasses); cls++) {
    for (int size : {28, 44}) {
      for (GlyphStyle style : {plain, soft}) {
        style.pixelSize = size;
        CharImage image;
        CharRecogContext context{};
        if (!RenderInto(&renderer, model.codes[cls], style, card.get(), &image, &context)) continue;
        RecogChs(&context, &context.record);
        read++;
        // An empty reading is already in the count, so it lowers the other shares without passing
        // for a sure mistake.
        if (context.record.code[0] == 0) continue;
        const bool right = context.record.code[0] == model.codes[cls];
        score.top1 += right ? 1 : 0;
        score.sure += right && context.record.conf > 25 ? 1 : 0;
        score.sureWrong += !right && context.record.conf > 25 ? 1 : 0;
        for (int i = 0; i < 4; i++) score.top4 += context.record.code[i] == model.codes[cls] ? 1 : 0;
      }
    }
  }
  // Counts become shares of the pictures read; with none there is nothing to divide by. Four
  // pictures read as right and sure, right but unsure, sure but wrong with the right character
  // second, and empty give 0.5 first, 0.25 sure, 0.75 among four and 0.25 sure and wrong.
  if (read > 0) {
    score.top1 /= read, score.top4 /= read, score.sure /= read, score.sureWrong /= read;
  }
  return score;
}

std::string WriteChineseModel(const ChineseModel& model, const std::string& folder) {
  std::string classes;
  for (uint16_t c : model.codes) {
    // Three-byte UTF-8, which fits codes from 0x0800 up, as the Chinese characters here are:
    // 0x4E00 becomes E4 B8 80. Each code takes one line, so a line's place in the file gives the
    // class number.
    classes += {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                static_cast<char>(0x80 | (c & 0x3F)), '\n'};
  }
  // The folder must already have its models folder; chstrain takes an empty result as success.
  return WriteTables(folder, {{"chs_classes.txt", classes},
                              {"models/chs_pre.bin", ByteView(model.pre)},
                              {"models/chs_lda.bin", ByteView(model.lda)},
                              {"models/codebooks.bin", ByteView(model.codebooks)},
                              {"models/chs_first.bin", ByteView(model.first)},
                              {"models/chs_second.bin", ByteView(model.second)},
                              {"models/chs_radius.bin", ByteView(model.radius)}});
}

}  // namespace cardtrain
