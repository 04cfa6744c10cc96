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

// Rows (outDims x dims, row-major) of the discriminant projection from the
// within- and between-class scatter: whitening by sw (with a small ridge),
// then the leading eigenvectors of the whitened sb.
std::vector<double> DiscriminantRows(std::vector<double> sw, const std::vector<double>& sb, int dims, int outDims);
// The rows as the engine's i8 matrix (no offset: the scale leaves room for
// the mean). One scale for all rows keeps the distances' shape; it is
// bounded by the i8 entries and by the outputs, which saturate at +-127.
std::vector<uint8_t> ScaleToI8(const std::vector<double>& p, const std::vector<const uint8_t*>& samples, int dims,
                               int outDims);

}  // namespace cardtrain
