// Sample sets rendered from Debian's free fonts.
#include "samples.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <sstream>

#include "input_file.h"

namespace cardtrain {

const std::array<EngClass, kClasses>& EnglishClasses() {
  static const std::array<EngClass, kClasses> classes = [] {
    std::array<EngClass, kClasses> c{};
    int n = 0;
    for (char s : std::string("#()+/@")) c[n++] = {static_cast<uint16_t>(s), std::string(1, s)};
    for (char d = '0'; d <= '9'; d++) c[n++] = {static_cast<uint16_t>(d), std::string(1, d)};
    const std::string shared = "copsvwxz";
    for (char u = 'A'; u <= 'Z'; u++) {
      if (shared.find(static_cast<char>(u + 32)) == std::string::npos)
        c[n++] = {static_cast<uint16_t>(u), std::string(1, u)};
    }
    // A shared class answers the capital, as the splitter's and the line
    // reader's rules expect of letters whose two forms look alike; the
    // line's heights settle the case. o keeps its small code: the rules
    // pair it with the digit 0, not with a capital.
    for (char l = 'a'; l <= 'z'; l++) {
      const bool both = shared.find(l) != std::string::npos;
      const char code = both && l != 'o' ? static_cast<char>(l - 32) : l;
      c[n++] = {static_cast<uint16_t>(code), both ? std::string{l, static_cast<char>(l - 32)} : std::string(1, l)};
    }
    if (n != kClasses) std::fprintf(stderr, "cardtrain: %d classes\n", n);
    return c;
  }();
  return classes;
}

namespace {

constexpr char kDejaVu[] = "/usr/share/fonts/truetype/dejavu/";
constexpr char kLiberation[] = "/usr/share/fonts/truetype/liberation2/";
constexpr char kFree[] = "/usr/share/fonts/truetype/freefont/";
constexpr char kOpenType[] = "/usr/share/fonts/opentype/";
constexpr char kTrueType[] = "/usr/share/fonts/truetype/";

// Every class's characters, or only those in `only` when it is not empty.
std::vector<Sample> Render(const std::vector<std::string>& fonts, std::span<const int> sizes,
                           const std::vector<GlyphStyle>& variants, uint32_t seed, const std::string& only = "") {
  std::vector<Sample> out;
  GlyphRenderer renderer;
  XorShift rng{seed};
  for (const std::string& font : fonts) {
    if (!renderer.Open(font)) {
      std::fprintf(stderr, "cardtrain: cannot open %s\n", font.c_str());
      continue;
    }
    for (int cls = 0; cls < kClasses; cls++) {
      for (char ch : EnglishClasses()[cls].characters) {
        if (!only.empty() && only.find(ch) == std::string::npos) continue;
        for (int size : sizes) {
          for (GlyphStyle style : variants) {
            style.pixelSize = size;
            if (style.noiseSeed != 0) style.noiseSeed = rng.Next() | 1;
            if (style.cameraSeed != 0) style.cameraSeed = rng.Next() | 1;
            Sample s{cls, ch, {}, style.cameraSeed != 0};
            if (!renderer.Render(static_cast<uint8_t>(ch), style, &s.image)) continue;
            if (s.image.width > 255 || s.image.height > 192) continue;
            out.push_back(std::move(s));
          }
        }
      }
    }
  }
  return out;
}

// True when every column from the first ink to the last holds ink: the
// characters touch.
bool Joined(const CharImage& image) {
  std::vector<bool> ink(static_cast<size_t>(image.width), false);
  for (int r = 0; r < image.height; r++)
    for (int x = 0; x < image.width; x++) ink[x] = ink[x] || image.pixels[r * image.width + x] == 0;
  int first = 0, last = image.width - 1;
  while (first < last && !ink[first]) first++;
  while (last > first && !ink[last]) last--;
  for (int x = first; x <= last; x++)
    if (!ink[x]) return false;
  return true;
}

int ClassOf(char ch) {
  for (int c = 0; c < kClasses; c++)
    if (EnglishClasses()[c].characters.find(ch) != std::string::npos) return c;
  return -1;
}

// The columns [from, to) of an image, with a paper margin of two columns.
CharImage Columns(const CharImage& image, int from, int to) {
  CharImage out;
  out.width = to - from + 4;
  out.height = image.height;
  out.pixels.assign(static_cast<size_t>(out.width * out.height), 255);
  for (int r = 0; r < image.height; r++)
    for (int x = from; x < to; x++) out.pixels[r * out.width + x - from + 2] = image.pixels[r * image.width + x];
  return out;
}

}  // namespace

std::vector<std::string> TrainingFonts() {
  std::vector<std::string> fonts;
  for (const char* f :
       {"DejaVuSans", "DejaVuSans-Bold", "DejaVuSerif", "DejaVuSerif-Bold", "DejaVuSansMono", "DejaVuSansMono-Bold"})
    fonts.push_back(std::string(kDejaVu) + f + ".ttf");
  for (const char* family : {"Sans", "Serif", "Mono"}) {
    for (const char* style : {"Regular", "Bold", "Italic", "BoldItalic"})
      fonts.push_back(std::string(kLiberation) + "Liberation" + family + "-" + style + ".ttf");
  }
  // Other designs and weights: a grotesque, a humanist, a geometric sans
  // and two book serifs.
  for (const char* f : {"inter/Inter-Regular.otf", "inter/Inter-Medium.otf", "inter/Inter-Bold.otf",
                        "cantarell/Cantarell-Regular.otf", "cantarell/Cantarell-Bold.otf",
                        "league-spartan/LeagueSpartan-Regular.otf", "league-spartan/LeagueSpartan-SemiBold.otf"})
    fonts.push_back(std::string(kOpenType) + f);
  for (const char* f : {"charis/CharisSIL-Regular.ttf", "charis/CharisSIL-Bold.ttf", "crosextra/Caladea-Regular.ttf",
                        "crosextra/Caladea-Bold.ttf"})
    fonts.push_back(std::string(kTrueType) + f);
  // Geometric sans with straight-stemmed t, grotesques and calligraphic
  // book serifs, whose r and t reach their neighbours.
  for (const char* f : {"beteckna/BetecknaGS.ttf", "beteckna/BetecknaGS-Bold.ttf", "manrope/Manrope-Regular.ttf",
                        "manrope/Manrope-Bold.ttf", "paratype/PTS55F.ttf", "paratype/PTS75F.ttf", "paratype/PTF55F.ttf",
                        "oxygen/Oxygen-Sans.ttf", "vollkorn/Vollkorn-Regular.ttf"})
    fonts.push_back(std::string(kTrueType) + f);
  for (const char* f :
       {"sora/Sora-Regular.otf", "linux-libertine/LinLibertine_R.otf", "linux-libertine/LinBiolinum_R.otf",
        "ebgaramond/EBGaramond12-Regular.otf", "cabin/Cabin-Regular.otf"})
    fonts.push_back(std::string(kOpenType) + f);
  return fonts;
}

std::vector<HeldOutFont> HeldOutFonts() {
  // Without the list the held-out families would be trained on, and the
  // benchmarks would measure another set of fonts: no list, no run.
  std::string text;
  if (const std::string error = ReadInputText(CARDTRAIN_HELDOUT_FAMILIES, kMaxToolInputBytes, &text); !error.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::exit(1);
  }
  std::vector<HeldOutFont> fonts;
  std::istringstream list(text);
  for (std::string line; std::getline(list, line);) {
    const size_t hash = line.find('#');
    std::string path = line.substr(0, hash);
    while (!path.empty() && std::isspace(static_cast<unsigned char>(path.back()))) path.pop_back();
    if (path.empty() || hash == std::string::npos) continue;
    // "# package group": the group is the comment's last word.
    std::string comment = line.substr(hash + 1);
    while (!comment.empty() && std::isspace(static_cast<unsigned char>(comment.back()))) comment.pop_back();
    fonts.push_back({path, comment.substr(comment.find_last_of(' ') + 1)});
  }
  return fonts;
}

std::vector<std::string> TestFonts() {
  std::vector<std::string> fonts;
  for (const char* f : {"FreeSans", "FreeSansBold", "FreeSerif", "FreeSerifBold", "FreeMono", "FreeSansOblique"})
    fonts.push_back(std::string(kFree) + f + ".ttf");
  for (const HeldOutFont& f : HeldOutFonts())
    if (f.group.rfind("latin-", 0) == 0) fonts.push_back(f.path);
  return fonts;
}

namespace {

std::vector<GlyphStyle> TrainingVariants() {
  std::vector<GlyphStyle> variants;
  for (double slant : {0.0, 0.2}) {
    for (int threshold : {72, 128, 184}) {
      GlyphStyle s;
      s.slant = slant;
      s.threshold = threshold;
      variants.push_back(s);
    }
  }
  GlyphStyle heavy;
  heavy.embolden = 48;
  variants.push_back(heavy);
  // Out of focus: the strokes swell or thin with where the binarizer cuts.
  for (int threshold : {72, 128, 184}) {
    GlyphStyle blurred;
    blurred.blur = threshold == 128 ? 1 : 2;
    blurred.threshold = threshold;
    variants.push_back(blurred);
  }
  GlyphStyle noisy;
  noisy.noiseSeed = 1;
  variants.push_back(noisy);
  GlyphStyle noisySlant = noisy;
  noisySlant.slant = -0.1;
  variants.push_back(noisySlant);
  return variants;
}

constexpr int kTrainingSizes[] = {18, 24, 31, 40, 52, 64};

}  // namespace

std::vector<Sample> TrainingSamples(uint32_t seed) {
  return Render(TrainingFonts(), kTrainingSizes, TrainingVariants(), seed);
}

std::vector<Sample> PlainCrossT() {
  std::vector<std::string> fonts;
  for (const char* f :
       {"routed-gothic/routed-gothic.ttf", "routed-gothic/routed-gothic-wide.ttf", "quicksand/Quicksand-Regular.ttf",
        "adf/UniversalisADFStd-Regular.otf", "adf/UniversalisADFStd-Bold.otf", "adf/UniversalisADFStd-Cond.otf"})
    fonts.push_back(std::string(kTrueType) + f);
  return Render(fonts, kTrainingSizes, TrainingVariants(), 20261215, "t");
}

// STIX: its outlines are its own, not those of the Times clones.
std::vector<Sample> ThinBarE() {
  std::vector<std::string> fonts;
  for (const char* f : {"stix/STIXGeneral-Regular.otf", "stix/STIXGeneral-Bold.otf"})
    fonts.push_back(std::string(kOpenType) + f);
  return Render(fonts, kTrainingSizes, TrainingVariants(), 20261216, "e");
}

std::vector<Sample> TouchingPairs() {
  // Frequent pairs (and two triples) in names, addresses, e-mail and web
  // addresses, and the digit pairs of telephone numbers.
  const char* pairs[] = {"rt", "ti", "ri", "tp", "ct", "ry", "rl", "cl",  "ll", "tt", "tr", "in", "st", "ec", "rs",
                         "gt", "gi", "gr", "es", "ro", "rn", "fi", "ft",  "ff", "ly", "ty", "ig", "it", "il", "li",
                         "lt", "nt", "at", "ot", "et", "rc", "rk", "lti", "ra", "re", "ar", "er", "or", "ur", "nn",
                         "mm", "un", "nu", "co", "oo", "ee", "ea", "sc",  "ss", "ch", "th", "he", "an", "on", "en",
                         "ve", "ev", "wa", "ww", "ie", "ai", "ol", "lo",  "le", "al", "ic", "ac", "rd", "rm", "fr",
                         "tf", "fl", "fe", "gh", "gg", "ng", "rg", "pp",  "pt", "ph", "mp", "sp", "yt", "11", "44",
                         "00", "88", "12", "21", "77", "10", "01", "55",  "66", "99", "23", "34", "56", "rr", "rri"};
  std::vector<Sample> out;
  GlyphRenderer renderer;
  for (const std::string& font : TrainingFonts()) {
    if (!renderer.Open(font)) continue;
    for (const char* pair : pairs) {
      for (int size : {24, 31, 40, 52}) {
        for (int squeeze : {1, 2, 3}) {
          GlyphStyle style;
          style.pixelSize = size;
          style.blur = squeeze - 1;
          style.threshold = squeeze == 1 ? 72 : 128;
          Sample s{-1, 0, {}};
          if (!renderer.RenderText(pair, squeeze * size / 24, style, &s.image)) continue;
          if (s.image.width > 255 || s.image.height > 192 || !Joined(s.image)) continue;
          out.push_back(std::move(s));
        }
      }
    }
  }
  return out;
}

std::vector<Sample> TouchingPieces() {
  // Where a letter touches its neighbour by a bar, the splitter's cut
  // leaves it with a stub of the neighbour or without its own bar's end.
  const char* pairs[] = {"tt", "tf", "ft", "ff", "ti", "tl", "tr", "fl", "fi", "it", "lt", "rt", "at", "et", "st"};
  std::vector<Sample> out;
  GlyphRenderer renderer;
  for (const std::string& font : TrainingFonts()) {
    if (!renderer.Open(font)) continue;
    for (const char* pair : pairs) {
      for (int size : {24, 31, 40}) {
        for (int squeeze : {1, 2}) {
          GlyphStyle style;
          style.pixelSize = size;
          style.blur = squeeze - 1;
          CharImage joined;
          if (!renderer.RenderText(pair, squeeze * size / 24, style, &joined) || !Joined(joined)) continue;
          if (joined.width > 255 || joined.height > 192) continue;
          // The cut: the column with the least ink in the middle third.
          int cut = 0, least = 1 << 30;
          for (int x = joined.width / 3; x < 2 * joined.width / 3; x++) {
            int ink = 0;
            for (int r = 0; r < joined.height; r++) ink += joined.pixels[r * joined.width + x] == 0;
            if (ink < least) least = ink, cut = x;
          }
          for (int side = 0; side < 2; side++) {
            const char ch = pair[side];
            if (ch != 't' && ch != 'f') continue;
            out.push_back({ClassOf(ch), ch, side == 0 ? Columns(joined, 0, cut) : Columns(joined, cut, joined.width)});
          }
        }
      }
    }
  }
  return out;
}

namespace {

constexpr int kTestSizes[] = {21, 28, 36, 46};

std::vector<GlyphStyle> TestVariants() {
  GlyphStyle plain;
  GlyphStyle slanted;
  slanted.slant = 0.15;
  return {plain, slanted};
}

}  // namespace

std::vector<Sample> TestSamples() { return Render(TestFonts(), kTestSizes, TestVariants(), 7); }

std::vector<HeldOutGroup> HeldOutSamples() {
  std::vector<HeldOutGroup> groups;
  for (const HeldOutFont& f : HeldOutFonts()) {
    if (f.group.rfind("latin-", 0) != 0) continue;
    auto it = std::find_if(groups.begin(), groups.end(), [&f](const HeldOutGroup& g) { return g.group == f.group; });
    if (it == groups.end()) it = groups.insert(groups.end(), {f.group, {}});
    std::vector<GlyphStyle> variants = TestVariants();
    GlyphStyle photo;
    photo.cameraSeed = 1;
    variants.push_back(photo);
    for (Sample& s : Render({f.path}, kTestSizes, variants, 11)) it->samples.push_back(std::move(s));
  }
  return groups;
}

}  // namespace cardtrain
