/*
 * Clusters byte vectors deterministically, with integer distances throughout. Seeding picks
 * spread-out points as centres, then assignment and mean updates alternate until no point moves or
 * the iterations run out. A last assignment makes labels and sizes agree with the final centres.
 */
#include "kmeans.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hwmodel {
namespace {

int64_t Distance(const uint8_t* a, const uint8_t* b, int dims) {
  int64_t d = 0;
  for (int j = 0; j < dims; ++j) {
    const int v = static_cast<int>(a[j]) - static_cast<int>(b[j]);
    d += v * v;
  }
  return d;
}

int Nearest(const uint8_t* p, const std::vector<uint8_t>& centres, int k, int dims) {
  int best = 0;
  int64_t bestD = std::numeric_limits<int64_t>::max();
  for (int c = 0; c < k; ++c) {
    const int64_t d = Distance(p, &centres[static_cast<size_t>(c) * dims], dims);
    if (d < bestD) {
      bestD = d;
      best = c;
    }
  }
  return best;
}

}  // namespace

Clustering KMeans(const uint8_t* points, int n, int dims, int k, int iterations) {
  Clustering out;
  k = std::min(k, n);
  if (k <= 0) return out;
  const auto row = [&](int i) { return points + static_cast<size_t>(i) * dims; };
  // Start from the point nearest the mean, then repeatedly the farthest.
  std::vector<double> mean(dims, 0.0);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < dims; ++j) mean[j] += row(i)[j];
  }
  std::vector<uint8_t> meanBytes(dims);
  // A mean of bytes stays within 0..255, so the cast loses nothing but the fraction.
  for (int j = 0; j < dims; ++j) meanBytes[j] = static_cast<uint8_t>(std::lround(mean[j] / n));
  int first = 0;
  int64_t firstD = std::numeric_limits<int64_t>::max();
  for (int i = 0; i < n; ++i) {
    const int64_t d = Distance(row(i), meanBytes.data(), dims);
    if (d < firstD) {
      firstD = d;
      first = i;
    }
  }
  out.centres.assign(static_cast<size_t>(k) * dims, 0);
  std::copy(row(first), row(first) + dims, out.centres.begin());
  // Holds each point's squared distance to its closest centre so far, so the maximum is the point
  // worst served. With fewer distinct points than k the maximum falls to 0 and a centre is
  // repeated; ties to the lower index then leave the repeat empty.
  std::vector<int64_t> nearest(n);
  for (int i = 0; i < n; ++i) nearest[i] = Distance(row(i), row(first), dims);
  for (int c = 1; c < k; ++c) {
    const int far = static_cast<int>(std::max_element(nearest.begin(), nearest.end()) - nearest.begin());
    std::copy(row(far), row(far) + dims, out.centres.begin() + static_cast<long>(c) * dims);
    for (int i = 0; i < n; ++i) nearest[i] = std::min(nearest[i], Distance(row(i), row(far), dims));
  }
  out.assignment.assign(n, 0);
  std::vector<int64_t> sums(static_cast<size_t>(k) * dims);
  for (int it = 0; it < iterations; ++it) {
    bool moved = false;
    for (int i = 0; i < n; ++i) {
      const int c = Nearest(row(i), out.centres, k, dims);
      moved = moved || c != out.assignment[i];
      out.assignment[i] = c;
    }
    // The first round compares with the zeros filled in above, so "nothing moved" means nothing
    // until the means have been computed once.
    if (!moved && it > 0) break;
    std::fill(sums.begin(), sums.end(), 0);
    out.sizes.assign(k, 0);
    for (int i = 0; i < n; ++i) {
      const int c = out.assignment[i];
      ++out.sizes[c];
      for (int j = 0; j < dims; ++j) sums[static_cast<size_t>(c) * dims + j] += row(i)[j];
    }
    for (int c = 0; c < k; ++c) {
      if (out.sizes[c] == 0) continue;  // an empty centre keeps its place
      for (int j = 0; j < dims; ++j) {
        const int64_t s = sums[static_cast<size_t>(c) * dims + j];
        // Integer rounding, halves upwards: a sum of 7 over 2 points gives (14 + 2) / 4 = 4.
        out.centres[static_cast<size_t>(c) * dims + j] =
            static_cast<uint8_t>((2 * s + out.sizes[c]) / (2 * out.sizes[c]));
      }
    }
  }
  // The last update may have moved centres after the points were assigned, so both are redone.
  // Sizes of 0 remain possible and callers must expect them.
  out.sizes.assign(k, 0);
  for (int i = 0; i < n; ++i) {
    out.assignment[i] = Nearest(row(i), out.centres, k, dims);
    ++out.sizes[out.assignment[i]];
  }
  return out;
}

}  // namespace hwmodel
