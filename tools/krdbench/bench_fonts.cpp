/*
 * Builds the groups of font files that cards are drawn with, either from fixed paths or from a
 * list file. For a list, each line is resolved to a file, through fontconfig for a family name or
 * directly for a path, and then sorted into the Chinese or the Latin fonts by the characters it
 * covers. One entry that cannot be found fails the whole list, so a group is not quietly drawn
 * with fewer fonts.
 */
#include "bench_fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <sstream>

#include "input_file.h"

namespace {

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

std::string Lower(std::string s) {
  // std::tolower is undefined for negative values, so bytes of 0x80 and above must arrive as
  // unsigned char.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The installed font of `family` nearest the weight, or null when
// fontconfig would fall back to another family.
Pattern Match(const std::string& family, int weight) {
  Pattern want(FcPatternCreate());
  FcPatternAddString(want.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(want.get(), FC_WEIGHT, weight);
  FcPatternAddInteger(want.get(), FC_SLANT, FC_SLANT_ROMAN);
  // Both substitutions have to run before FcFontMatch; they fill in the configured rules and the
  // defaults it compares by.
  FcConfigSubstitute(nullptr, want.get(), FcMatchPattern);
  FcDefaultSubstitute(want.get());
  FcResult result = FcResultNoMatch;
  Pattern found(FcFontMatch(nullptr, want.get(), &result));
  if (!found) return nullptr;
  // FcFontMatch returns the nearest font even when the family is absent, so the name has to be
  // checked. A font can carry several family names, for instance in different languages; the loop
  // tries them in turn and gives up when the index runs past the last.
  for (int i = 0;; ++i) {
    FcChar8* name = nullptr;
    if (FcPatternGetString(found.get(), FC_FAMILY, i, &name) != FcResultMatch) return nullptr;
    if (Lower(reinterpret_cast<const char*>(name)) == Lower(family)) return found;
  }
}

std::string File(const FcPattern* p) {
  FcChar8* file = nullptr;
  // The string belongs to the pattern; returning a std::string copies it, so it outlives the
  // pattern.
  return FcPatternGetString(p, FC_FILE, 0, &file) == FcResultMatch ? reinterpret_cast<const char*>(file) : "";
}

bool CoversChinese(const FcPattern* p) {
  FcCharSet* chars = nullptr;
  // Two common characters stand in for the whole script, and both must be present. The character
  // set belongs to the pattern and is not freed here.
  return FcPatternGetCharSet(p, FC_CHARSET, 0, &chars) == FcResultMatch && FcCharSetHasChar(chars, 0x4E2D) &&
         FcCharSetHasChar(chars, 0x516C);
}

// A font file named directly: its own charset decides what it draws.
bool CoversChineseFile(const std::string& path) {
  int count = 0;
  // Face 0 alone is queried, so a collection is judged by its first font. The caller owns the
  // returned pattern, hence the destroy below.
  FcPattern* p = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), 0, nullptr, &count);
  if (p == nullptr) return false;
  const bool chinese = CoversChinese(p);
  FcPatternDestroy(p);
  return chinese;
}

}  // namespace

FontGroup BenchmarkFonts() {
  const std::string urw = "/usr/share/fonts/opentype/urw-base35/";
  FontGroup g{
      "benchmark",
      {{urw + "NimbusSans-Regular.otf", urw + "NimbusSans-Bold.otf"},
       {urw + "NimbusRoman-Regular.otf", urw + "NimbusRoman-Bold.otf"},
       {urw + "URWGothic-Book.otf", urw + "URWGothic-Demi.otf"},
       {urw + "P052-Roman.otf", urw + "P052-Bold.otf"},
       {"/usr/share/fonts/truetype/lato/Lato-Regular.ttf", "/usr/share/fonts/truetype/lato/Lato-Bold.ttf"},
       {"/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf",
        "/usr/share/fonts/truetype/open-sans/OpenSans-Bold.ttf"},
       {"/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf", "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf"},
       {"/usr/share/fonts/truetype/noto/NotoSerif-Regular.ttf", "/usr/share/fonts/truetype/noto/NotoSerif-Bold.ttf"},
       {"/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf",
        "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf"}},
      {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
       "/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc"},
      {}};
  // The report names these fonts by file name without the directory, such as
  // NimbusSans-Regular.otf; the bold file is not listed separately.
  for (const auto& [regular, bold] : g.latin) g.families.push_back(regular.substr(regular.rfind('/') + 1));
  for (const std::string& f : g.chinese) g.families.push_back(f.substr(f.rfind('/') + 1));
  return g;
}

// The group is replaced once the list has been read. After a later failure it holds the entries
// handled so far, so callers should use it only when the result is true.
bool LoadFontGroup(const std::string& path, const std::string& name, FontGroup* group, std::string* error) {
  std::string text;
  if (std::string failed = ReadInputText(path, kMaxToolInputBytes, &text); !failed.empty()) {
    *error = failed;
    return false;
  }
  std::istringstream in(text);
  *group = FontGroup{name, {}, {}, {}};
  std::string line;
  while (std::getline(in, line)) {
    // Without a '#', find gives npos and substr keeps the whole line.
    line = line.substr(0, line.find('#'));
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) continue;
    // For "  Lato  # sans" the cut leaves "  Lato  "; first is 2 and the last letter is at 5, so 5
    // - 2 + 1 = 4 characters remain. Dropping '\r' lets lists with Windows line ends work.
    line = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
    if (line[0] == '/') {
      // The overload with an error code reports a missing or unreadable path as false instead of
      // throwing.
      if (std::error_code ec; !std::filesystem::is_regular_file(line, ec)) {
        *error = path + ": " + line + " is not installed";
        return false;
      }
      // A single file has no bold partner, so a Latin one serves for both weights.
      if (CoversChineseFile(line))
        group->chinese.push_back(line);
      else
        group->latin.push_back({line, line});
    } else {
      const Pattern regular = Match(line, FC_WEIGHT_REGULAR);
      const Pattern bold = Match(line, FC_WEIGHT_BOLD);
      if (!regular) {
        *error = path + ": the family " + line + " is not installed";
        return false;
      }
      // The regular face decides the script. Chinese fonts keep that face alone, while Latin ones
      // also take the bold, or the regular again when no bold was matched.
      if (CoversChinese(regular.get()))
        group->chinese.push_back(File(regular.get()));
      else
        group->latin.push_back({File(regular.get()), File(bold ? bold.get() : regular.get())});
    }
    group->families.push_back(line);
  }
  // A list of nothing but blank lines and comments ends here.
  if (group->families.empty()) {
    *error = path + " names no family";
    return false;
  }
  return true;
}
