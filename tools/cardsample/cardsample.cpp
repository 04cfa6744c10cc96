// cardsample: draws the bundled business card photograph, 1600 x 1200 PPM:
// an English card, turned a little on a dark desk, with the name, title,
// company, address, telephone, fax, mobile, e-mail and web lines.
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <utility>

#include "synthetic_card.h"

namespace {

CardPlan SamplePlan()
{
    CardPlan plan;
    plan.angleDeg = 1.5;
    plan.cardWidth = 1300;
    plan.cardHeight = 780;
    plan.paper = 228;
    plan.ink = 32;
    plan.background = 46;
    plan.lines = {
        {"Jonathan Whitfield", 64, 90, 140},
        {"Senior Engineer, Optical Systems", 36, 90, 200},
        {"Halcyon Instruments Ltd.", 42, 90, 310},
        {"28 Harbour Road, Wan Chai, Hong Kong", 34, 90, 370},
        {"Tel: +852 2345 6789", 34, 90, 480},
        {"Fax: +852 2345 6780", 34, 90, 530},
        {"Mobile: +852 9123 4567", 34, 90, 580},
        {"E-mail: jonathan.whitfield@halcyon.example.com", 34, 90, 650},
        {"Web: www.halcyon.example.com", 34, 90, 700},
    };
    return plan;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: cardsample OUT.ppm\n");
        return 2;
    }
    SyntheticCard card;
    try {
        card = DrawCard(SamplePlan());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cardsample: %s\n", e.what());
        return 1;
    }
    // The drawing is blue, green, red; PPM wants red first.
    for (size_t i = 0; i + 2 < card.color.size(); i += 3) std::swap(card.color[i], card.color[i + 2]);
    std::ofstream out(argv[1], std::ios::binary);
    out << "P6\n" << kCardPictureWidth << " " << kCardPictureHeight << "\n255\n";
    out.write(reinterpret_cast<const char*>(card.color.data()), static_cast<std::streamsize>(card.color.size()));
    return out ? 0 : 1;
}
