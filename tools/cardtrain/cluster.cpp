// k-medians, k-means and Jacobi's eigen method, small and deterministic.
#include "cluster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

#include "render.h"

namespace cardtrain {
namespace {

// Differences are taken in double, so neighbouring u8 or i8 values cannot wrap. Without l1 the sum
// stays squared, with no root: (0,3) against (4,0) gives 7 with l1 and 25 without.
template <typename T>
double Distance(const T* a, const T* b, int d, bool l1) {
  double s = 0;
  for (int i = 0; i < d; i++) {
    const double x = static_cast<double>(a[i]) - static_cast<double>(b[i]);
    s += l1 ? std::fabs(x) : x * x;
  }
  return s;
}

// k-means++ seeding: each next centre is drawn with weight its distance
// to the nearest centre so far.
template <typename T>
std::vector<T> Seed(const std::vector<T>& points, int d, int k, bool l1, uint32_t seed) {
  // At least one whole row is needed, since Below(n) takes a remainder by n.
  const int n = static_cast<int>(points.size()) / d;
  // An xorshift state of zero would stay zero for good, so the low bit is forced on; seeds 6 and 7
  // therefore draw the same centres.
  XorShift rng{seed | 1};
  std::vector<T> centres;
  const int first = static_cast<int>(rng.Below(static_cast<uint32_t>(n)));
  centres.insert(centres.end(), points.begin() + first * d, points.begin() + (first + 1) * d);
  // Each point's smallest distance is carried from round to round, so a round only has to measure
  // against the newest centre.
  std::vector<double> nearest(static_cast<size_t>(n), 1e300);
  for (int c = 1; c < k; c++) {
    const T* last = centres.data() + (c - 1) * d;
    double total = 0;
    for (int i = 0; i < n; i++) {
      nearest[i] = std::min(nearest[i], Distance(points.data() + i * d, last, d, l1));
      total += nearest[i];
    }
    // This uniform draw stands when all points coincide with centres already chosen, or when
    // rounding keeps target from dropping below zero.
    int pick = static_cast<int>(rng.Below(static_cast<uint32_t>(n)));
    if (total > 0) {
      // The factor is below 1, so the walk normally ends inside the list. With weights 0, 3, 1 and
      // target 2, index 0 leaves 2 and index 1 gives -1, so 1 is picked. A point of weight 0
      // cannot make target negative, so it is not picked here.
      double target = total * (rng.Next() / 4294967296.0);
      for (int i = 0; i < n; i++) {
        target -= nearest[i];
        if (target < 0) {
          pick = i;
          break;
        }
      }
    }
    centres.insert(centres.end(), points.begin() + pick * d, points.begin() + (pick + 1) * d);
  }
  return centres;
}

template <typename T>
std::vector<int> Assign(const std::vector<T>& points, const std::vector<T>& centres, int d, bool l1) {
  const int n = static_cast<int>(points.size()) / d, k = static_cast<int>(centres.size()) / d;
  std::vector<int> owner(static_cast<size_t>(n), 0);
  for (int i = 0; i < n; i++) {
    double best = 1e300;
    for (int c = 0; c < k; c++) {
      const double dist = Distance(points.data() + i * d, centres.data() + c * d, d, l1);
      // The strict comparison gives a tie to the lowest centre number, so the second of two equal
      // centres receives no points.
      if (dist < best) best = dist, owner[i] = c;
    }
  }
  return owner;
}

}  // namespace

// Runs a fixed twelve rounds of Assign and re-centring, with no convergence test. The median
// minimises the L1 sum in each dimension, so neither step raises the total distance.
std::vector<uint8_t> KMedians(const std::vector<uint8_t>& points, int d, int k, uint32_t seed) {
  std::vector<uint8_t> centres = Seed(points, d, k, true, seed);
  const int n = static_cast<int>(points.size()) / d;
  for (int round = 0; round < 12; round++) {
    const std::vector<int> owner = Assign(points, centres, d, true);
    // One 256-bin histogram per centre and dimension lets the medians be read off without sorting.
    std::vector<int> hist(static_cast<size_t>(k * d * 256), 0);
    std::vector<int> size(static_cast<size_t>(k), 0);
    for (int i = 0; i < n; i++) {
      size[owner[i]]++;
      for (int j = 0; j < d; j++) hist[(owner[i] * d + j) * 256 + points[i * d + j]]++;
    }
    for (int c = 0; c < k; c++) {
      // A centre that owns no points keeps its old place, so the result still has k rows.
      if (size[c] == 0) continue;
      for (int j = 0; j < d; j++) {
        // Finds the lower median, the first value at which the running count reaches half the
        // cluster. For 2, 5, 9, 9 the count is 1 at value 2 and 2 at value 5, so the walk stops at
        // 5.
        int seen = 0, v = 0;
        while (v < 255 && (seen += hist[(c * d + j) * 256 + v]) * 2 < size[c]) v++;
        centres[c * d + j] = static_cast<uint8_t>(v);
      }
    }
  }
  return centres;
}

// The same alternation as KMedians, with means. Centres are rounded in each round, so the next
// Assign already measures against the i8 values that will be returned.
std::vector<int8_t> KMeans(const std::vector<int8_t>& points, int d, int k, uint32_t seed) {
  std::vector<int8_t> centres = Seed(points, d, k, false, seed);
  const int n = static_cast<int>(points.size()) / d;
  for (int round = 0; round < 15; round++) {
    const std::vector<int> owner = Assign(points, centres, d, false);
    std::vector<double> sum(static_cast<size_t>(k * d), 0);
    std::vector<int> size(static_cast<size_t>(k), 0);
    for (int i = 0; i < n; i++) {
      size[owner[i]]++;
      for (int j = 0; j < d; j++) sum[owner[i] * d + j] += points[i * d + j];
    }
    for (int c = 0; c < k; c++) {
      if (size[c] == 0) continue;
      // A mean of i8 values stays within the i8 range, so the cast cannot wrap. The division
      // relies on the empty-cluster check above.
      for (int j = 0; j < d; j++) centres[c * d + j] = static_cast<int8_t>(std::lround(sum[c * d + j] / size[c]));
    }
  }
  return centres;
}

// Cyclic Jacobi: each rotation zeroes one off-diagonal pair, later ones partly refill it, and
// sweeps repeat until the remaining squares sum to almost nothing. The by-value matrix is the
// workspace, and its diagonal ends as the eigenvalues.
void SymmetricEigen(std::vector<double> a, int n, std::vector<double>* values, std::vector<double>* vectors) {
  std::vector<double> v(static_cast<size_t>(n * n), 0);
  for (int i = 0; i < n; i++) v[i * n + i] = 1;
  for (int sweep = 0; sweep < 100; sweep++) {
    double off = 0;
    for (int p = 0; p < n; p++)
      for (int q = p + 1; q < n; q++) off += a[p * n + q] * a[p * n + q];
    if (off < 1e-22) break;
    for (int p = 0; p < n; p++) {
      for (int q = p + 1; q < n; q++) {
        const double apq = a[p * n + q];
        if (std::fabs(apq) < 1e-300) continue;
        // t is the smaller root of t^2 + 2*theta*t - 1 = 0, which keeps the rotation within 45
        // degrees. For a diagonal of 2, 2 and apq 1, theta is 0 and t is 1, and the diagonal
        // becomes 1 and 3.
        const double theta = (a[q * n + q] - a[p * n + p]) / (2 * apq);
        const double t = (theta >= 0 ? 1 : -1) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
        const double c = 1 / std::sqrt(t * t + 1), s = t * c;
        // Columns are rotated first, then rows on top of that result; both are needed to keep the
        // matrix symmetric and its eigenvalues unchanged.
        for (int r = 0; r < n; r++) {
          const double arp = a[r * n + p], arq = a[r * n + q];
          a[r * n + p] = c * arp - s * arq;
          a[r * n + q] = s * arp + c * arq;
        }
        for (int r = 0; r < n; r++) {
          const double apr = a[p * n + r], aqr = a[q * n + r];
          a[p * n + r] = c * apr - s * aqr;
          a[q * n + r] = s * apr + c * aqr;
        }
        // The eigenvectors take the column rotation alone, so v accumulates the product of all
        // rotations.
        for (int r = 0; r < n; r++) {
          const double vrp = v[r * n + p], vrq = v[r * n + q];
          v[r * n + p] = c * vrp - s * vrq;
          v[r * n + q] = s * vrp + c * vrq;
        }
      }
    }
  }
  // Indices are sorted rather than values so that each vector can follow its eigenvalue; the
  // stable sort keeps ties in a fixed order.
  std::vector<int> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int x, int y) { return a[x * n + x] > a[y * n + y]; });
  values->assign(static_cast<size_t>(n), 0);
  vectors->assign(static_cast<size_t>(n * n), 0);
  for (int j = 0; j < n; j++) {
    (*values)[j] = a[order[j] * n + order[j]];
    for (int r = 0; r < n; r++) (*vectors)[r * n + j] = v[r * n + order[j]];
  }
}

std::vector<double> DiscriminantRows(std::vector<double> sw, const std::vector<double>& sb, int dims, int outDims) {
  // The ridge is 1% of the mean diagonal entry: a trace of 880 over 440 dimensions adds 0.02 to
  // each. It lifts the eigenvalues of sw away from zero, which the division by their roots below
  // depends on.
  double trace = 0;
  for (int i = 0; i < dims; i++) trace += sw[i * dims + i];
  for (int i = 0; i < dims; i++) sw[i * dims + i] += 0.01 * trace / dims;

  std::vector<double> lambda, u;
  SymmetricEigen(sw, dims, &lambda, &u);
  // This W turns sw into the identity, so ordinary eigenvectors of the whitened sb give the
  // directions with the largest between-class to within-class ratio.
  std::vector<double> whiten(dims * dims);  // U diag(1/sqrt(lambda))
  for (int i = 0; i < dims; i++)
    for (int j = 0; j < dims; j++) whiten[i * dims + j] = u[i * dims + j] / std::sqrt(lambda[j]);
  std::vector<double> sbw(dims * dims, 0);  // W^T Sb W
  {
    std::vector<double> t(dims * dims, 0);
    for (int i = 0; i < dims; i++)
      for (int j = 0; j < dims; j++)
        for (int k = 0; k < dims; k++) t[i * dims + j] += sb[i * dims + k] * whiten[k * dims + j];
    for (int i = 0; i < dims; i++)
      for (int j = 0; j < dims; j++)
        for (int k = 0; k < dims; k++) sbw[i * dims + j] += whiten[k * dims + i] * t[k * dims + j];
  }
  std::vector<double> ev, v;
  SymmetricEigen(sbw, dims, &ev, &v);
  // Multiplying by W again expresses each eigenvector in the original coordinates, so the rows
  // apply directly to unwhitened features. outDims must not exceed dims.
  std::vector<double> p(outDims * dims, 0);  // rows: output dimensions
  for (int j = 0; j < outDims; j++)
    for (int i = 0; i < dims; i++)
      for (int k = 0; k < dims; k++) p[j * dims + i] += whiten[i * dims + k] * v[k * dims + j];
  return p;
}

std::vector<uint8_t> ScaleToI8(const std::vector<double>& p, const std::vector<const uint8_t*>& samples, int dims,
                               int outDims) {
  double maxEntry = 0;
  for (double x : p) maxEntry = std::max(maxEntry, std::fabs(x));
  std::vector<double> reach;
  for (const uint8_t* x : samples) {
    for (int j = 0; j < outDims; j++) {
      double s = 0;
      for (int i = 0; i < dims; i++) s += p[j * dims + i] * x[i];
      reach.push_back(std::fabs(s));
    }
  }
  std::sort(reach.begin(), reach.end());
  // The 99.8% point of the absolute outputs, so a few extreme samples do not shrink the scale for
  // the rest. Of 10000 outputs it takes index 9980, with 19 above it. At least one sample is
  // needed.
  const double far = reach[reach.size() * 998 / 1000];
  // The tighter bound wins: with maxEntry 0.5 and far 200 the limits are 254 and 153.6, so 153.6
  // is used.
  const double scale = std::min(127.0 / maxEntry, 120.0 * 256 / far);
  std::vector<uint8_t> out(outDims * dims);
  for (int i = 0; i < outDims * dims; i++)
    out[i] = static_cast<uint8_t>(static_cast<int8_t>(std::lround(std::clamp(p[i] * scale, -127.0, 127.0))));
  return out;
}

}  // namespace cardtrain
