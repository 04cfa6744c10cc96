// A picture of any size made from a small tile of the input, scaled up: the
// colour picture and its gray, row by row from the top.
#pragma once
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <vector>

struct TiledPicture {
  std::vector<uint8_t> gray;
  std::vector<uint8_t> rgb;
};

inline TiledPicture Tiled(FuzzedDataProvider& in, size_t width, size_t height) {
  const size_t tw = in.ConsumeIntegralInRange(1, 64), th = in.ConsumeIntegralInRange(1, 48);
  const bool colour = in.ConsumeBool();
  const size_t channels = colour ? 3 : 1;
  std::vector<uint8_t> tile = in.ConsumeBytes<uint8_t>(tw * th * channels);
  tile.resize(tw * th * channels, 255);
  TiledPicture p{std::vector<uint8_t>(width * height), std::vector<uint8_t>(width * height * 3)};
  for (size_t i = 0; i < width * height; ++i) {
    const size_t x = i % width, y = i / width;
    const size_t t = (y * th / height) * tw + x * tw / width;
    const uint8_t* c = &tile[channels * t];
    uint8_t* rgb = &p.rgb[3 * i];
    rgb[0] = c[0];
    rgb[1] = colour ? c[1] : c[0];
    rgb[2] = colour ? c[2] : c[0];
    p.gray[i] = static_cast<uint8_t>((rgb[0] + rgb[1] + rgb[2]) / 3);
  }
  return p;
}
