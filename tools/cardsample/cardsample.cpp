// cardsample: draws a synthetic business card photograph, 1600 x 1200 PPM:
// a light card turned a little on a dark desk, with rows of dark word
// blocks where the text would be.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 1200;

struct Rect {
    double x0, y0, x1, y1;
    bool Holds(double x, double y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: cardsample OUT.ppm\n");
        return 2;
    }
    const Rect card{260, 190, 1340, 1010};
    // Name, title, then address and telephone lines, as word blocks.
    std::vector<Rect> words;
    const struct {
        double y, height;
        int count;
        double width;
    } rows[] = {{300, 60, 2, 200}, {400, 34, 3, 130}, {620, 30, 5, 120}, {690, 30, 4, 130}, {760, 30, 3, 150}, {830, 30, 4, 110}};
    for (const auto& row : rows) {
        double x = 340;
        for (int i = 0; i < row.count; i++) {
            const double w = row.width + 17 * ((i * 7 + static_cast<int>(row.y)) % 5);
            words.push_back(Rect{x, row.y, x + w, row.y + row.height});
            x += w + row.height * 0.6;
        }
    }
    const double angle = 2.5 * M_PI / 180.0;
    const double cx = kWidth / 2.0, cy = kHeight / 2.0;
    std::vector<unsigned char> rgb(static_cast<size_t>(kWidth) * kHeight * 3);
    for (int y = 0; y < kHeight; y++) {
        for (int x = 0; x < kWidth; x++) {
            // Sample the unturned card at the point that turns onto (x, y).
            const double u = std::cos(angle) * (x - cx) + std::sin(angle) * (y - cy) + cx;
            const double v = -std::sin(angle) * (x - cx) + std::cos(angle) * (y - cy) + cy;
            unsigned char r = 52, g = 48, b = 44;
            if (card.Holds(u, v)) {
                r = 236, g = 232, b = 222;
                for (const Rect& w : words) {
                    if (w.Holds(u, v) && (static_cast<int>(u) / 9 + static_cast<int>(v) / 13) % 3 != 0) {
                        r = 30, g = 34, b = 60;
                        break;
                    }
                }
            }
            unsigned char* p = &rgb[(static_cast<size_t>(y) * kWidth + x) * 3];
            p[0] = r, p[1] = g, p[2] = b;
        }
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << "P6\n" << kWidth << " " << kHeight << "\n255\n";
    out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    return out ? 0 : 1;
}
