// Deterministic k-means over byte vectors: farthest-point start from the
// point nearest the mean, then Lloyd iterations with ties to the lower
// centre.
#pragma once
#include <cstdint>
#include <vector>

namespace hwmodel {

struct Clustering {
  std::vector<uint8_t> centres;  // k x dims, rounded means
  std::vector<int> assignment;   // per point
  std::vector<int> sizes;        // per centre
};

// points: n x dims. k is cut to n; k = 0 or n = 0 gives no centres.
Clustering KMeans(const uint8_t* points, int n, int dims, int k, int iterations);

}  // namespace hwmodel
