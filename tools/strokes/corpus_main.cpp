// Writes the hands corpus: the digits and letters of handwriting and school
// fonts as strokes, one hand per font, from their rendered glyphs' skeletons.
// Usage: strokes_corpus <fonts list> <output hands file>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "command_line.h"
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
// Coverage from which a pixel is ink: low, so that the hairlines of a
// script font hold together.
const int kInk = 48;
// Tolerance of the simplified strokes, in pixels.
const double kSimplify = 1.2;

struct Hand {
  std::string name, package, path;
  std::vector<std::string> scripts;
};

std::vector<Hand> ReadList(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open " + path);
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
    while (words >> s) h.scripts.push_back(s);
    if (h.path.empty() || h.scripts.empty()) {
      throw std::runtime_error(path + ":" + std::to_string(n) + ": needs a hand, a package, a font and scripts");
    }
    out.push_back(h);
  }
  return out;
}

std::vector<uint32_t> CodesOf(const std::string& script) {
  std::vector<uint32_t> out;
  if (script == "latin") {
    for (uint32_t c = '0'; c <= '9'; ++c) out.push_back(c);
    for (uint32_t c = 'A'; c <= 'Z'; ++c) out.push_back(c);
    for (uint32_t c = 'a'; c <= 'z'; ++c) out.push_back(c);
  } else if (script == "cyrillic") {
    for (uint32_t c = 0x410; c <= 0x44F; ++c) out.push_back(c);
    out.push_back(0x401);
    out.push_back(0x451);
  } else {
    throw std::runtime_error("unknown script " + script);
  }
  return out;
}

std::string Utf8(uint32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

class Font {
 public:
  explicit Font(const std::string& path) {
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
    if (FT_Get_Char_Index(face_, code) == 0 || !Render(code)) return {};
    const FT_Bitmap& src = face_->glyph->bitmap;
    Bitmap bm;
    bm.width = static_cast<int>(src.width) + 2;
    bm.height = static_cast<int>(src.rows) + 2;
    bm.ink.assign(static_cast<size_t>(bm.width) * bm.height, 0);
    for (unsigned y = 0; y < src.rows; ++y) {
      for (unsigned x = 0; x < src.width; ++x) {
        if (src.buffer[y * src.pitch + x] >= kInk) bm.ink[(y + 1) * bm.width + x + 1] = 1;
      }
    }
    strokes::Thin(&bm);
    std::vector<Stroke> traced = strokes::TraceStrokes(bm, kSpurShare * capTop_);
    const double scale = 100.0 / capTop_;
    const double top = capTop_ - face_->glyph->bitmap_top;  // rows above the glyph's own top
    std::vector<Stroke> out;
    for (const Stroke& s : traced) {
      Stroke t;
      for (const strokes::Point& p : strokes::Simplify(s, kSimplify)) {
        t.push_back({std::round((p.x - 1) * scale), std::round((p.y - 1 + top) * scale)});
      }
      if (t.size() >= 2) out.push_back(t);
    }
    if (out.empty() || out.size() > 6) return {};
    return strokes::NaturalOrder(out);
  }

 private:
  bool Render(uint32_t code) {
    return FT_Load_Char(face_, code, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
           FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL) == 0 && face_->glyph->bitmap.rows > 0;
  }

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
      s += " " + std::to_string(static_cast<long>(p.x)) + "," + std::to_string(static_cast<long>(p.y));
    }
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  const CommandLine cli(argc, argv, "usage: strokes_corpus <fonts list> <output hands file>\n");
  cli.PositionalOnly(2, 2);
  try {
    std::string text =
        "# Hands drawn from the skeletons of handwriting and school fonts, one hand\n"
        "# per font. Generated by strokes_corpus from tools/strokes/corpus/fonts.txt;\n"
        "# do not edit. A line \"hand <name> <package>\" begins a hand.\n";
    int skipped = 0;
    for (const Hand& h : ReadList(argv[1])) {
      Font font(h.path);
      text += "\nhand " + h.name + " " + h.package + "\n";
      for (const std::string& script : h.scripts) {
        for (uint32_t code : CodesOf(script)) {
          const Shape shape = font.Strokes(code);
          if (shape.empty()) {
            ++skipped;
            continue;
          }
          text += Utf8(code) + ShapeText(shape) + "\n";
        }
      }
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << text;
    if (!out.flush()) throw std::runtime_error(std::string("cannot write ") + argv[2]);
    std::printf("characters left out (missing or more than six strokes): %d\n", skipped);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "strokes_corpus: %s\n", e.what());
    return 1;
  }
  return 0;
}
