// Clustering and the symmetric eigen solver the trainer builds its tables
// with. Every choice is seeded, so a run gives the same tables each time.
#pragma once
#include <cstdint>
#include <vector>

namespace cardtrain {

// k centres of n points of dimension d (row-major u8) under the L1
// distance: per-dimension medians, seeded like k-means++.
std::vector<uint8_t> KMedians(const std::vector<uint8_t>& points, int d, int k, uint32_t seed);
// k centres of n points of dimension d under the squared Euclidean
// distance, rounded to i8.
std::vector<int8_t> KMeans(const std::vector<int8_t>& points, int d, int k, uint32_t seed);

// Eigenvalues (descending) and unit eigenvectors (columns of vectors, row-
// major n x n) of the symmetric matrix a.
void SymmetricEigen(std::vector<double> a, int n, std::vector<double>* values, std::vector<double>* vectors);

}  // namespace cardtrain
