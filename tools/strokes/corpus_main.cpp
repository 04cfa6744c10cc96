// Writes the hands corpus: the digits, letters and accented letters of
// handwriting and school fonts as strokes, one hand per font, from their
// rendered glyphs' skeletons.
// Usage: strokes_corpus <fonts list> <output hands file>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "command_line.h"
#include "input_file.h"
#include "output_file.h"
#include "report.h"
#include "skeleton.h"

namespace {

using strokes::Bitmap;
using strokes::Shape;
using strokes::Stroke;

// Capitals about this many pixels high: enough for thinning to keep the
// shape of a bowl, few enough to stay quick.
const int kCapPixels = 120;
// Lines shorter than this share of the capital height that end at a fork are
// thinning noise.
const double kSpurShare = 0.1;
// In a face with serifs, a serif's arms are shorter than this share of it.
const double kSerifShare = 0.25;
// Coverage from which a pixel is ink: low, so that the hairlines of a
// script font hold together.
const int kInk = 48;
// Tolerance of the simplified strokes, in pixels.
const double kSimplify = 1.2;
// Ink this many pixels or more from the base letter is its accent's.
const int kAccentGap = 3;

struct Hand {
  std::string name, package, path;
  std::vector<std::string> scripts;
  bool serifs = false;
};

std::vector<Hand> ReadList(const std::string& path) {
  const std::string text = ReadToolText(path);
  std::istringstream in(text);
  std::vector<Hand> out;
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    std::istringstream words(line);
    Hand h;
    if (!(words >> h.name) || h.name[0] == '#') continue;
    std::string s;
    words >> h.package >> h.path;
    while (words >> s) {
      if (s == "serifs") {
        h.serifs = true;
      } else {
        h.scripts.push_back(s);
      }
    }
    if (h.path.empty() || h.scripts.empty()) {
      throw std::runtime_error(path + ":" + std::to_string(n) + ": needs a hand, a package, a font and scripts");
    }
    out.push_back(h);
  }
  return out;
}

// The letters of Latin-1 (the alphanumeric table's), each with the letter
// its accent sits on (a dotless i under an accent above); 0 for a letter of
// its own shape.
const char16_t kLatin1[][2] = {
    {u'À', 'A'}, {u'Á', 'A'}, {u'Â', 'A'}, {u'Ã', 'A'},  {u'Ä', 'A'},  {u'Å', 'A'},  {u'Æ', 0},    {u'Ç', 'C'},
    {u'È', 'E'}, {u'É', 'E'}, {u'Ê', 'E'}, {u'Ë', 'E'},  {u'Ì', 'I'},  {u'Í', 'I'},  {u'Î', 'I'},  {u'Ï', 'I'},
    {u'Ð', 'D'}, {u'Ñ', 'N'}, {u'Ò', 'O'}, {u'Ó', 'O'},  {u'Ô', 'O'},  {u'Õ', 'O'},  {u'Ö', 'O'},  {u'Ø', 'O'},
    {u'Ù', 'U'}, {u'Ú', 'U'}, {u'Û', 'U'}, {u'Ü', 'U'},  {u'Ý', 'Y'},  {u'Þ', 0},    {u'ß', 0},    {u'à', 'a'},
    {u'á', 'a'}, {u'â', 'a'}, {u'ã', 'a'}, {u'ä', 'a'},  {u'å', 'a'},  {u'æ', 0},    {u'ç', 'c'},  {u'è', 'e'},
    {u'é', 'e'}, {u'ê', 'e'}, {u'ë', 'e'}, {u'ì', u'ı'}, {u'í', u'ı'}, {u'î', u'ı'}, {u'ï', u'ı'}, {u'ð', 0},
    {u'ñ', 'n'}, {u'ò', 'o'}, {u'ó', 'o'}, {u'ô', 'o'},  {u'õ', 'o'},  {u'ö', 'o'},  {u'ø', 'o'},  {u'ù', 'u'},
    {u'ú', 'u'}, {u'û', 'u'}, {u'ü', 'u'}, {u'ý', 'y'},  {u'þ', 0},    {u'ÿ', 'y'}};

// The accented letters of the accented table, likewise.
const char16_t kAccented[][2] = {
    {u'Ā', 'A'}, {u'ā', 'a'}, {u'Ă', 'A'}, {u'ă', 'a'}, {u'Ą', 'A'}, {u'ą', 'a'},  {u'Ć', 'C'}, {u'ć', 'c'},
    {u'Č', 'C'}, {u'č', 'c'}, {u'Ď', 'D'}, {u'ď', 'd'}, {u'Đ', 'D'}, {u'đ', 'd'},  {u'Ē', 'E'}, {u'ē', 'e'},
    {u'Ė', 'E'}, {u'ė', 'e'}, {u'Ę', 'E'}, {u'ę', 'e'}, {u'Ě', 'E'}, {u'ě', 'e'},  {u'Ĝ', 'G'}, {u'ĝ', 'g'},
    {u'Ğ', 'G'}, {u'ğ', 'g'}, {u'Ģ', 'G'}, {u'ģ', 'g'}, {u'Ī', 'I'}, {u'ī', u'ı'}, {u'Į', 'I'}, {u'į', 'i'},
    {u'İ', 'I'}, {u'ı', 0},   {u'Ķ', 'K'}, {u'ķ', 'k'}, {u'Ĺ', 'L'}, {u'ĺ', 'l'},  {u'Ļ', 'L'}, {u'ļ', 'l'},
    {u'Ľ', 'L'}, {u'ľ', 'l'}, {u'Ł', 'L'}, {u'ł', 'l'}, {u'Ń', 'N'}, {u'ń', 'n'},  {u'Ņ', 'N'}, {u'ņ', 'n'},
    {u'Ň', 'N'}, {u'ň', 'n'}, {u'Ő', 'O'}, {u'ő', 'o'}, {u'Ŕ', 'R'}, {u'ŕ', 'r'},  {u'Ŗ', 'R'}, {u'ŗ', 'r'},
    {u'Ř', 'R'}, {u'ř', 'r'}, {u'Ś', 'S'}, {u'ś', 's'}, {u'Ş', 'S'}, {u'ş', 's'},  {u'Š', 'S'}, {u'š', 's'},
    {u'Ţ', 'T'}, {u'ţ', 't'}, {u'Ť', 'T'}, {u'ť', 't'}, {u'Ū', 'U'}, {u'ū', 'u'},  {u'Ů', 'U'}, {u'ů', 'u'},
    {u'Ű', 'U'}, {u'ű', 'u'}, {u'Ų', 'U'}, {u'ų', 'u'}, {u'Ÿ', 'Y'}, {u'Ź', 'Z'},  {u'ź', 'z'}, {u'Ż', 'Z'},
    {u'ż', 'z'}, {u'Ž', 'Z'}, {u'ž', 'z'}, {u'Ơ', 'O'}, {u'ơ', 'o'}, {u'Ư', 'U'},  {u'ư', 'u'}};

// The codes of a script, each with the base letter of an accented one (0
// for the others).
std::vector<std::pair<uint32_t, uint32_t>> CodesOf(const std::string& script) {
  std::vector<std::pair<uint32_t, uint32_t>> out;
  const auto range = [&out](uint32_t from, uint32_t to) {
    for (uint32_t c = from; c <= to; ++c) out.push_back({c, 0});
  };
  if (script == "latin") {
    range('0', '9');
    range('A', 'Z');
    range('a', 'z');
  } else if (script == "latin1") {
    for (const auto& [code, base] : kLatin1) out.push_back({code, base});
  } else if (script == "accented") {
    for (const auto& [code, base] : kAccented) out.push_back({code, base});
  } else if (script == "cyrillic") {
    range(0x410, 0x44F);
    range(0x401, 0x401);
    range(0x451, 0x451);
  } else {
    throw std::runtime_error("unknown script " + script);
  }
  return out;
}

class Font {
 public:
  Font(const std::string& path, bool serifs) : serifs_(serifs) {
    if (FT_Init_FreeType(&lib_) != 0 || FT_New_Face(lib_, path.c_str(), 0, &face_) != 0) {
      throw std::runtime_error("cannot open font " + path);
    }
    // Size the face so that H stands kCapPixels high.
    FT_Set_Pixel_Sizes(face_, 0, kCapPixels);
    if (!Render('H')) throw std::runtime_error(path + " has no H");
    const int rows = static_cast<int>(face_->glyph->bitmap.rows);
    pixelSize_ = static_cast<int>(std::lround(kCapPixels * static_cast<double>(kCapPixels) / rows));
    FT_Set_Pixel_Sizes(face_, 0, pixelSize_);
    Render('H');
    capTop_ = face_->glyph->bitmap_top;
  }
  ~Font() {
    if (face_) FT_Done_Face(face_);
    if (lib_) FT_Done_FreeType(lib_);
  }
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The strokes of one character in the source frame (capitals 0..100
  // high from the top down, the baseline at 100); empty when the font lacks
  // it or it needs more than six strokes.
  Shape Strokes(uint32_t code) {
    Glyph g;
    if (!Ink(code, &g)) return {};
    return Written(Traced(PixelStrokes(g.ink), 0, capTop_ - g.top));
  }

  // An accented letter as writers write it: its base letter, then the
  // accent. Empty when the font lacks either or draws the letter under the
  // accent otherwise than its base.
  Shape Accented(uint32_t code, uint32_t base) {
    Shape letter = Strokes(base);
    Glyph g, b;
    if (letter.empty() || !Ink(code, &g) || !Ink(base, &b)) return {};
    const int dy = g.top - b.top;
    const int dx = b.left - g.left + strokes::BaseShift(g.ink, b.ink, b.left - g.left, dy, capTop_ / 4);
    const Bitmap accent = strokes::AccentInk(g.ink, b.ink, dx, dy, kAccentGap);
    const std::vector<Stroke> marks = strokes::JoinAcrossLetter(PixelStrokes(accent), g.ink);
    const Shape written = Traced(marks, -dx, capTop_ - g.top);
    if (written.empty()) return {};
    letter.insert(letter.end(), written.begin(), written.end());
    return Written(letter);
  }

 private:
  struct Glyph {
    Bitmap ink;    // with a blank border of one pixel
    int left = 0;  // pixels from the pen position to the ink's left edge
    int top = 0;   // rows from the baseline up to the ink's top edge
  };

  bool Ink(uint32_t code, Glyph* g) {
    if (FT_Get_Char_Index(face_, code) == 0 || !Render(code)) return false;
    const FT_Bitmap& src = face_->glyph->bitmap;
    g->ink.width = static_cast<int>(src.width) + 2;
    g->ink.height = static_cast<int>(src.rows) + 2;
    g->ink.ink.assign(static_cast<size_t>(g->ink.width) * g->ink.height, 0);
    for (unsigned y = 0; y < src.rows; ++y) {
      for (unsigned x = 0; x < src.width; ++x) {
        if (src.buffer[y * src.pitch + x] >= kInk) g->ink.ink[(y + 1) * g->ink.width + x + 1] = 1;
      }
    }
    g->left = face_->glyph->bitmap_left;
    g->top = face_->glyph->bitmap_top;
    return true;
  }

  std::vector<Stroke> PixelStrokes(Bitmap bm) const {
    strokes::Thin(&bm);
    std::vector<Stroke> out;
    for (const Stroke& s : strokes::TraceStrokes(bm, kSpurShare * capTop_, serifs_ ? kSerifShare * capTop_ : 0))
      out.push_back(strokes::Simplify(s, kSimplify));
    return out;
  }

  // A stroke of pixels, shifted by (dx, dy) pixels, in the source frame.
  Stroke InFrame(const Stroke& s, double dx, double dy) const {
    const double scale = 100.0 / capTop_;
    Stroke t;
    for (const strokes::Point& p : s)
      t.push_back({std::round((p.x - 1 + dx) * scale), std::round((p.y - 1 + dy) * scale)});
    return t;
  }

  // Strokes of pixels in the source frame, in the order writers give them.
  std::vector<Stroke> Traced(const std::vector<Stroke>& pixels, double dx, double dy) const {
    std::vector<Stroke> out;
    for (const Stroke& s : pixels) {
      const Stroke t = InFrame(s, dx, dy);
      if (t.size() >= 2) out.push_back(t);
    }
    return strokes::NaturalOrder(out);
  }

  // A shape of one to six strokes; empty otherwise.
  static Shape Written(Shape shape) {
    if (shape.empty() || shape.size() > 6) return {};
    return shape;
  }

  bool Render(uint32_t code) {
    return FT_Load_Char(face_, code, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
           FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL) == 0 && face_->glyph->bitmap.rows > 0;
  }

  bool serifs_ = false;
  FT_Library lib_ = nullptr;
  FT_Face face_ = nullptr;
  int pixelSize_ = kCapPixels;
  int capTop_ = kCapPixels;
};

std::string ShapeText(const Shape& shape) {
  std::string s;
  for (size_t i = 0; i < shape.size(); ++i) {
    if (i) s += " /";
    for (const strokes::Point& p : shape[i]) {
      s += ' ';
      s += std::to_string(static_cast<long>(p.x));
      s += ',';
      s += std::to_string(static_cast<long>(p.y));
    }
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  const CommandLine cli(argc, argv, "usage: strokes_corpus <fonts list> <output hands file>\n");
  const std::vector<const char*>& operands = cli.Operands(2, 2);
  try {
    std::string text =
        "# Hands drawn from the skeletons of handwriting and school fonts, one hand\n"
        "# per font. Generated by strokes_corpus from tools/strokes/corpus/fonts.txt;\n"
        "# do not edit. A line \"hand <name> <package>\" begins a hand.\n";
    int skipped = 0;
    for (const Hand& h : ReadList(operands[0])) {
      Font font(h.path, h.serifs);
      text += "\nhand " + h.name + " " + h.package + "\n";
      for (const std::string& script : h.scripts) {
        for (const auto& [code, base] : CodesOf(script)) {
          const Shape shape = base ? font.Accented(code, base) : font.Strokes(code);
          if (shape.empty()) {
            ++skipped;
            continue;
          }
          text += report::Utf8(code) + ShapeText(shape) + "\n";
        }
      }
    }
    OutputFile output(operands[1]);
    std::FILE* note = output.NoteStream();
    if (const std::string error = output.Write(text); !error.empty()) throw std::runtime_error(error);
    std::fprintf(note, "strokes_corpus: characters left out (missing or more than six strokes): %d\n", skipped);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "strokes_corpus: %s\n", e.what());
    return 1;
  }
  return 0;
}
