// Dense symmetric eigen-decomposition and the discriminant projection the
// model's features are reduced with. Plain double arithmetic in a fixed
// order, so the same inputs give the same bits.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace hwmodel {

// A row-major n x n matrix.
struct Matrix {
  int n = 0;
  int m = 0;
  std::vector<double> a;
  Matrix() = default;
  Matrix(int rows, int cols) : n(rows), m(cols), a(static_cast<size_t>(rows) * cols, 0.0) {}
  double& operator()(int i, int j) { return a[static_cast<size_t>(i) * m + j]; }
  double operator()(int i, int j) const { return a[static_cast<size_t>(i) * m + j]; }
};

// Eigenvalues of a symmetric matrix, descending, with their eigenvectors
// as the columns of vectors.
void SymmetricEigen(const Matrix& s, std::vector<double>* values, Matrix* vectors);

// Samples of classes: raw byte vectors of `dims` each, and the class of
// every sample.
struct LabelledSamples {
  int dims = 0;
  int classes = 0;
  std::vector<uint8_t> data;  // samples x dims
  std::vector<int> label;     // per sample
  size_t Count() const { return label.size(); }
  const uint8_t* Row(size_t i) const { return data.data() + i * static_cast<size_t>(dims); }
};

struct Discriminant {
  Matrix projection;           // dims x out: column j is output j
  std::vector<double> spread;  // between-class over within-class variance per output
};

// Linear discriminant analysis: whitens the within-class scatter and keeps
// the out directions of largest between-class scatter. threads share the
// scatter sums by rows, so the result does not depend on their number.
// The within-class scatter is taken from the first withinPerClass samples
// of each class.
Discriminant FitDiscriminant(const LabelledSamples& samples, int out, int withinPerClass, int threads);

}  // namespace hwmodel
