/*
 * Computes a linear discriminant projection from labelled byte vectors. The within-class scatter
 * is decomposed to build a whitening matrix, the between-class scatter is carried into that
 * whitened space and decomposed in turn, and the leading directions are mapped back to raw
 * dimensions. The eigen solver first reduces to tridiagonal form and then iterates, with both
 * steps passing their state through the same v, d and e. Threads split the products by output row,
 * which keeps the order of additions fixed.
 */
#include "linalg.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <thread>

namespace hwmodel {
namespace {

// Share of the mean within-class variance added to every direction before
// whitening.
constexpr double kWhiteningFloor = 1e-2;

// Householder reduction to tridiagonal form; v holds the transformation.
void Tridiagonalise(int n, Matrix& v, std::vector<double>& d, std::vector<double>& e) {
  // d always carries the row being reduced, beginning with the last one.
  for (int j = 0; j < n; ++j) d[j] = v(n - 1, j);
  for (int i = n - 1; i > 0; --i) {
    double scale = 0.0, h = 0.0;
    // Dividing by this sum keeps the squares below from overflowing or vanishing. A zero sum means
    // the row has nothing to eliminate, so no reflection is made and h stays 0.
    for (int k = 0; k < i; ++k) scale += std::fabs(d[k]);
    if (scale == 0.0) {
      e[i] = d[i - 1];
      for (int j = 0; j < i; ++j) {
        d[j] = v(i - 1, j);
        v(i, j) = 0.0;
        v(j, i) = 0.0;
      }
    } else {
      for (int k = 0; k < i; ++k) {
        d[k] /= scale;
        h += d[k] * d[k];
      }
      double f = d[i - 1];
      double g = std::sqrt(h);
      // g takes the sign opposite to f so that f - g adds magnitudes instead of cancelling. For d
      // = (3, 4) the scale is 7 and g is -5/7, so e[i] becomes -5.
      if (f > 0) g = -g;
      e[i] = scale * g;
      // h is now half the squared length of the reflection vector, the divisor the update needs.
      h -= f * g;
      d[i - 1] = f - g;
      for (int j = 0; j < i; ++j) e[j] = 0.0;
      for (int j = 0; j < i; ++j) {
        f = d[j];
        // The reflection vector is kept in column i, where the accumulation further down finds it.
        v(j, i) = f;
        g = e[j] + v(j, j) * f;
        for (int k = j + 1; k <= i - 1; ++k) {
          g += v(k, j) * d[k];
          e[k] += v(k, j) * f;
        }
        e[j] = g;
      }
      f = 0.0;
      for (int j = 0; j < i; ++j) {
        e[j] /= h;
        f += e[j] * d[j];
      }
      const double hh = f / (h + h);
      // With this correction the two-sided reflection becomes one symmetric rank-two update,
      // applied below to the lower triangle alone.
      for (int j = 0; j < i; ++j) e[j] -= hh * d[j];
      for (int j = 0; j < i; ++j) {
        f = d[j];
        g = e[j];
        for (int k = j; k <= i - 1; ++k) v(k, j) -= (f * e[k] + g * d[k]);
        d[j] = v(i - 1, j);
        v(i, j) = 0.0;
      }
    }
    // Saved for the accumulation loop, where 0 marks a step without a reflection.
    d[i] = h;
  }
  // Multiplies the stored reflections together, growing the finished block by one row and column
  // each time and clearing each vector once it is used.
  for (int i = 0; i < n - 1; ++i) {
    v(n - 1, i) = v(i, i);
    v(i, i) = 1.0;
    const double h = d[i + 1];
    if (h != 0.0) {
      for (int k = 0; k <= i; ++k) d[k] = v(k, i + 1) / h;
      for (int j = 0; j <= i; ++j) {
        double g = 0.0;
        for (int k = 0; k <= i; ++k) g += v(k, i + 1) * v(k, j);
        for (int k = 0; k <= i; ++k) v(k, j) -= g * d[k];
      }
    }
    for (int k = 0; k <= i; ++k) v(k, i + 1) = 0.0;
  }
  for (int j = 0; j < n; ++j) {
    d[j] = v(n - 1, j);
    v(n - 1, j) = 0.0;
  }
  v(n - 1, n - 1) = 1.0;
  e[0] = 0.0;
}

// Implicit QL iterations on the tridiagonal form.
void DiagonaliseTridiagonal(int n, Matrix& v, std::vector<double>& d, std::vector<double>& e) {
  // After the shift e[l] couples rows l and l + 1. The zero at the end stops the search for m
  // before it leaves the array.
  for (int i = 1; i < n; ++i) e[i - 1] = e[i];
  e[n - 1] = 0.0;
  double f = 0.0, tst1 = 0.0;
  const double eps = std::ldexp(1.0, -52);
  for (int l = 0; l < n; ++l) {
    // Couplings count as zero relative to the largest magnitude met so far, so the test follows
    // the scale of the matrix.
    tst1 = std::max(tst1, std::fabs(d[l]) + std::fabs(e[l]));
    int m = l;
    while (m < n) {
      if (std::fabs(e[m]) <= eps * tst1) break;
      ++m;
    }
    if (m > l) {
      do {
        double g = d[l];
        // The shift comes from the 2 x 2 block at l. It is taken off the remaining diagonal and
        // gathered in f, which is added back once d[l] has converged.
        double p = (d[l + 1] - g) / (2.0 * e[l]);
        double r = std::hypot(p, 1.0);
        if (p < 0) r = -r;
        d[l] = e[l] / (p + r);
        d[l + 1] = e[l] * (p + r);
        const double dl1 = d[l + 1];
        double h = g - d[l];
        for (int i = l + 2; i < n; ++i) d[i] -= h;
        f += h;
        p = d[m];
        double c = 1.0, c2 = c, c3 = c;
        const double el1 = e[l + 1];
        double s = 0.0, s2 = 0.0;
        // Rotations run from m - 1 up to l, each pushing the disturbance one row further. The same
        // rotation is applied to two columns of v, so the eigenvectors stay in step with the
        // values.
        for (int i = m - 1; i >= l; --i) {
          c3 = c2;
          c2 = c;
          s2 = s;
          g = c * e[i];
          h = c * p;
          r = std::hypot(p, e[i]);
          e[i + 1] = s * r;
          s = e[i] / r;
          c = p / r;
          p = c * d[i] - s * g;
          d[i + 1] = h + s * (c * g + s * d[i]);
          for (int k = 0; k < n; ++k) {
            h = v(k, i + 1);
            v(k, i + 1) = s * v(k, i) + c * h;
            v(k, i) = c * v(k, i) - s * h;
          }
        }
        p = -s * s2 * c3 * el1 * e[l] / dl1;
        e[l] = s * p;
        d[l] = c * p;
      } while (std::fabs(e[l]) > eps * tst1);
    }
    d[l] = d[l] + f;
    e[l] = 0.0;
  }
}

// c = a^T b for a (k x n) and b (k x m), rows of c split among threads.
Matrix TransposeTimes(const Matrix& a, const Matrix& b, int threads) {
  Matrix c(a.m, b.m);
  // Each thread writes only its own rows of c and adds over k in ascending order, so no lock is
  // needed and the rounding is the same for any split.
  auto work = [&](int from, int to) {
    for (int i = from; i < to; ++i) {
      for (int k = 0; k < a.n; ++k) {
        const double aki = a(k, i);
        if (aki == 0.0) continue;
        const double* bk = &b.a[static_cast<size_t>(k) * b.m];
        double* ci = &c.a[static_cast<size_t>(i) * c.m];
        for (int j = 0; j < b.m; ++j) ci[j] += aki * bk[j];
      }
    }
  };
  std::vector<std::thread> pool;
  // Rounded up so that the ranges cover all rows: 10 rows on 4 threads give 0-3, 3-6, 6-9 and
  // 9-10. Surplus threads get empty ranges through the min. threads must be at least 1.
  const int step = (a.m + threads - 1) / threads;
  for (int t = 0; t < threads; ++t) pool.emplace_back(work, std::min(a.m, t * step), std::min(a.m, (t + 1) * step));
  for (std::thread& th : pool) th.join();
  return c;
}

// Sums x x^T over the samples, exactly, in 32-bit counters per row.
std::vector<uint64_t> SecondMoments(const LabelledSamples& samples, const std::vector<size_t>& rows, int threads) {
  const int dims = samples.dims;
  std::vector<uint64_t> sums(static_cast<size_t>(dims) * dims, 0);
  auto work = [&](int from, int to) {
    // One product is at most 255 * 255 = 65025, so a counter holds 66051 of them before it wraps.
    // That limits how many rows a caller may pass.
    std::vector<uint32_t> acc(static_cast<size_t>(to - from) * dims, 0);
    for (size_t r : rows) {
      const uint8_t* x = samples.Row(r);
      for (int i = from; i < to; ++i) {
        const uint32_t xi = x[i];
        if (xi == 0) continue;
        uint32_t* a = &acc[static_cast<size_t>(i - from) * dims];
        for (int j = 0; j < dims; ++j) a[j] += xi * x[j];
      }
    }
    for (size_t k = 0; k < acc.size(); ++k) sums[static_cast<size_t>(from) * dims + k] = acc[k];
  };
  std::vector<std::thread> pool;
  const int step = (dims + threads - 1) / threads;
  for (int t = 0; t < threads; ++t) pool.emplace_back(work, std::min(dims, t * step), std::min(dims, (t + 1) * step));
  for (std::thread& th : pool) th.join();
  return sums;
}

}  // namespace

void SymmetricEigen(const Matrix& s, std::vector<double>* values, Matrix* vectors) {
  const int n = s.n;
  Matrix v = s;
  std::vector<double> d(n), e(n);
  Tridiagonalise(n, v, d, e);
  DiagonaliseTridiagonal(n, v, d, e);
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  // Indices are sorted rather than values, so each column of v can follow its eigenvalue. The
  // stable sort keeps equal values in a fixed order.
  std::stable_sort(order.begin(), order.end(), [&](int x, int y) { return d[x] > d[y]; });
  values->assign(n, 0.0);
  *vectors = Matrix(n, n);
  for (int j = 0; j < n; ++j) {
    (*values)[j] = d[order[j]];
    for (int i = 0; i < n; ++i) (*vectors)(i, j) = v(i, order[j]);
  }
}

Discriminant FitDiscriminant(const LabelledSamples& samples, int out, int withinPerClass, int threads) {
  const int dims = samples.dims;
  const size_t count = samples.Count();
  // Class sums over all samples, and over the first few of each class for
  // the within-class scatter.
  Matrix sums(samples.classes, dims);
  Matrix subsetSums(samples.classes, dims);
  std::vector<double> perClass(samples.classes, 0.0);
  std::vector<int> subsetCount(samples.classes, 0);
  std::vector<size_t> subset;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* x = samples.Row(i);
    const int c = samples.label[i];
    perClass[c] += 1.0;
    for (int j = 0; j < dims; ++j) sums(c, j) += x[j];
    // Later samples of the class still count towards its mean, but not towards the within-class
    // scatter.
    if (subsetCount[c] >= withinPerClass) continue;
    ++subsetCount[c];
    subset.push_back(i);
    for (int j = 0; j < dims; ++j) subsetSums(c, j) += x[j];
  }
  int present = 0;
  for (double n : perClass) present += n > 0 ? 1 : 0;
  Matrix between(present, dims);
  Matrix scaledSums(present, dims);
  std::vector<double> centre(dims, 0.0);
  for (int c = 0, r = 0; c < samples.classes; ++c) {
    // Classes without samples are skipped, and r packs the others into consecutive rows.
    if (perClass[c] == 0.0) continue;
    // Dividing by the root makes the product of scaledSums with itself equal the sum of s s^T / n.
    // For the samples 1 and 3 in one dimension that is 16 / 2 = 8; taken from 1 + 9 = 10 it leaves
    // a scatter of 2, or 1 per sample.
    const double root = std::sqrt(static_cast<double>(subsetCount[c]));
    for (int j = 0; j < dims; ++j) {
      between(r, j) = sums(c, j) / perClass[c];
      // The centre is the mean of class means, so a class with many samples weighs no more than
      // one with few.
      centre[j] += between(r, j);
      scaledSums(r, j) = subsetSums(c, j) / root;
    }
    ++r;
  }
  for (double& v : centre) v /= present;
  for (int r = 0; r < present; ++r) {
    for (int j = 0; j < dims; ++j) between(r, j) -= centre[j];
  }
  // Within-class scatter: sum x x^T less sum over classes of s s^T / n.
  const std::vector<uint64_t> moments = SecondMoments(samples, subset, threads);
  const Matrix classPart = TransposeTimes(scaledSums, scaledSums, threads);
  Matrix sw(dims, dims);
  for (size_t k = 0; k < sw.a.size(); ++k) {
    sw.a[k] = (static_cast<double>(moments[k]) - classPart.a[k]) / static_cast<double>(subset.size());
  }
  Matrix sb = TransposeTimes(between, between, threads);
  for (double& v : sb.a) v /= present;

  // Whitening of the within-class scatter, regularised so that directions
  // the samples never vary in are not blown up.
  double trace = 0.0;
  for (int j = 0; j < dims; ++j) trace += sw(j, j);
  // Tied to the average variance so that it follows the data's scale. Eigenvalues 4 and 0 give
  // 0.01 * 4 / 2 = 0.02, and the flat direction is scaled by about 7 instead of dividing by zero.
  const double floor = kWhiteningFloor * trace / dims;
  std::vector<double> wValues;
  Matrix wVectors;
  SymmetricEigen(sw, &wValues, &wVectors);
  Matrix whiten(dims, dims);
  for (int i = 0; i < dims; ++i) {
    // The max removes small negative eigenvalues left by rounding before the root is taken.
    for (int j = 0; j < dims; ++j) whiten(i, j) = wVectors(i, j) / std::sqrt(std::max(wValues[j], 0.0) + floor);
  }
  // Between-class scatter in whitened space: W^T Sb W.
  Matrix sbw = TransposeTimes(whiten, TransposeTimes(sb, whiten, threads), threads);
  // Rounding in the two products can leave mirrored entries slightly different, while the solver
  // expects exact symmetry.
  for (int i = 0; i < dims; ++i) {
    for (int j = 0; j < i; ++j) {
      const double avg = 0.5 * (sbw(i, j) + sbw(j, i));
      sbw(i, j) = avg;
      sbw(j, i) = avg;
    }
  }
  std::vector<double> bValues;
  Matrix bVectors;
  SymmetricEigen(sbw, &bValues, &bVectors);

  // The engine adds no offset after projecting, so every direction is
  // bent to give the samples' mean zero: in whitened space it loses its
  // part along the whitened mean u, which adds at most one unit of
  // within-class variance over all directions together.
  std::vector<double> mean(dims, 0.0);
  // Unlike centre, this mean weighs every sample equally, since it is the samples' own average
  // that must project to zero.
  for (int c = 0; c < samples.classes; ++c) {
    for (int j = 0; j < dims; ++j) mean[j] += sums(c, j);
  }
  for (double& v : mean) v /= static_cast<double>(count);
  std::vector<double> u(dims, 0.0);
  double norm = 0.0;
  for (int k = 0; k < dims; ++k) {
    for (int i = 0; i < dims; ++i) u[k] += whiten(i, k) * mean[i];
    norm += u[k] * u[k];
  }
  norm = std::sqrt(norm);
  for (double& v : u) v /= norm;

  Discriminant result;
  result.projection = Matrix(dims, out);
  // These are the eigenvalues from before the bend below. out must not exceed dims.
  result.spread.assign(bValues.begin(), bValues.begin() + out);
  std::vector<double> b(dims);
  for (int j = 0; j < out; ++j) {
    double along = 0.0;
    for (int k = 0; k < dims; ++k) along += bVectors(k, j) * u[k];
    // b is now at right angles to u, so the projected mean, which is b times the whitened mean,
    // comes to zero. The bent directions need no longer have unit length.
    for (int k = 0; k < dims; ++k) b[k] = bVectors(k, j) - along * u[k];
    for (int i = 0; i < dims; ++i) {
      double v = 0.0;
      for (int k = 0; k < dims; ++k) v += whiten(i, k) * b[k];
      result.projection(i, j) = v;
    }
  }
  return result;
}

}  // namespace hwmodel
