#include "template_builder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>

#include "core/char_class.h"
#include "derive.h"
#include "distort.h"
#include "engine_ink.h"

namespace strokes {
namespace {

// Two strokes further apart are swapped half as often as neighbours.
const int kFarSwapDiv = 8;
// Squared-distance ratio to the nearest template within which a strongly
// distorted variant still widens a template's preclass mask.
const double kMaskReach = 2.5;
// One part in this of a section's spare templates goes to the codes with
// the most misses.
const int kMissShare = 4;
// Seeded k-means++ starts tried beside the farthest-point one.
const int kSpreadStarts = 4;

struct Sample {
  std::vector<double> v;  // 24 values per stroke
  std::vector<uint16_t> preclass;
};

double SquaredDistance(const std::vector<double>& a, const std::vector<double>& b) {
  double s = 0;
  for (size_t i = 0; i < a.size(); ++i) s += (a[i] - b[i]) * (a[i] - b[i]);
  return s;
}

int Nearest(const std::vector<double>& v, const std::vector<std::vector<double>>& centres) {
  int best = 0;
  for (size_t c = 1; c < centres.size(); ++c) {
    if (SquaredDistance(v, centres[c]) < SquaredDistance(v, centres[best])) best = static_cast<int>(c);
  }
  return best;
}

// Lloyd rounds from the given centres; each sample's cluster, and the sum
// of squared distances to the centres.
double Refine(const std::vector<Sample>& samples, std::vector<std::vector<double>>* centres, std::vector<int>* owner) {
  const size_t dim = samples[0].v.size();
  const size_t k = centres->size();
  owner->assign(samples.size(), 0);
  for (int round = 0; round < 15; ++round) {
    bool moved = false;
    for (size_t i = 0; i < samples.size(); ++i) {
      int best = Nearest(samples[i].v, *centres);
      moved = moved || best != (*owner)[i];
      (*owner)[i] = best;
    }
    if (!moved && round > 0) break;
    std::vector<std::vector<double>> sum(k, std::vector<double>(dim, 0));
    std::vector<int> count(k, 0);
    for (size_t i = 0; i < samples.size(); ++i) {
      ++count[(*owner)[i]];
      for (size_t j = 0; j < dim; ++j) sum[(*owner)[i]][j] += samples[i].v[j];
    }
    for (size_t c = 0; c < k; ++c) {
      if (count[c] == 0) continue;  // keeps its old centre
      for (size_t j = 0; j < dim; ++j) (*centres)[c][j] = sum[c][j] / count[c];
    }
  }
  double spread = 0;
  for (size_t i = 0; i < samples.size(); ++i) spread += SquaredDistance(samples[i].v, (*centres)[(*owner)[i]]);
  return spread;
}

// Farthest-point start: from the sample nearest the mean, each next centre
// the sample farthest from those chosen.
std::vector<std::vector<double>> FarthestStart(const std::vector<Sample>& samples, int k) {
  const size_t dim = samples[0].v.size();
  std::vector<double> mean(dim, 0);
  for (const Sample& s : samples) {
    for (size_t i = 0; i < dim; ++i) mean[i] += s.v[i] / samples.size();
  }
  size_t first = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    if (SquaredDistance(samples[i].v, mean) < SquaredDistance(samples[first].v, mean)) first = i;
  }
  std::vector<std::vector<double>> centres(1, samples[first].v);
  std::vector<double> nearest(samples.size(), 1e300);
  while (static_cast<int>(centres.size()) < k) {
    size_t far = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
      nearest[i] = std::min(nearest[i], SquaredDistance(samples[i].v, centres.back()));
      if (nearest[i] > nearest[far]) far = i;
    }
    centres.push_back(samples[far].v);
  }
  return centres;
}

// k-means++ start: each next centre drawn with odds growing with the square
// of its distance to the centres chosen.
std::vector<std::vector<double>> SpreadStart(const std::vector<Sample>& samples, int k, Rng& rng) {
  std::vector<std::vector<double>> centres(1, samples[rng.Next() % samples.size()].v);
  std::vector<double> nearest(samples.size(), 1e300);
  while (static_cast<int>(centres.size()) < k) {
    double total = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
      nearest[i] = std::min(nearest[i], SquaredDistance(samples[i].v, centres.back()));
      total += nearest[i];
    }
    double draw = rng.Uniform(0, total);
    size_t pick = samples.size() - 1;
    for (size_t i = 0; i < samples.size(); ++i) {
      draw -= nearest[i];
      if (draw < 0) {
        pick = i;
        break;
      }
    }
    centres.push_back(samples[pick].v);
  }
  return centres;
}

// k-means, kept from the start that leaves the least spread and no cluster
// empty. One start alone can settle with a centre midway between two ways
// of writing a code (a stem drawn up and drawn down average to a blot),
// which then serve neither: a one-way writer's letter loses to a
// look-alike. Deterministic for a given sample order.
std::vector<int> Cluster(const std::vector<Sample>& samples, int k, std::vector<std::vector<double>>* centres) {
  *centres = FarthestStart(samples, k);
  std::vector<int> owner;
  double best = Refine(samples, centres, &owner);
  Rng rng(samples.size() * 7919u + static_cast<uint64_t>(k));
  for (int t = 0; t < kSpreadStarts && k > 1; ++t) {
    std::vector<std::vector<double>> c = SpreadStart(samples, k, rng);
    std::vector<int> o;
    const double spread = Refine(samples, &c, &o);
    std::vector<int> members(k, 0);
    for (int x : o) ++members[x];
    const bool noneEmpty = std::count(members.begin(), members.end(), 0) == 0;
    if (noneEmpty && spread < best) {
      best = spread;
      *centres = std::move(c);
      owner = std::move(o);
    }
  }
  return owner;
}

// Splits total among the codes: one each, the rest by their share of samples
// (largest remainder, ties to the lower code).
std::map<uint16_t, int> Allocate(const std::map<uint16_t, size_t>& weight, int total) {
  std::map<uint16_t, int> out;
  size_t sum = 0;
  for (const auto& [code, w] : weight) {
    out[code] = 1;
    sum += w;
  }
  int left = total - static_cast<int>(weight.size());
  std::vector<std::pair<double, uint16_t>> rest;
  int given = 0;
  for (const auto& [code, w] : weight) {
    double share = static_cast<double>(left) * w / sum;
    int whole = static_cast<int>(share);
    out[code] += whole;
    given += whole;
    rest.push_back({-(share - whole), code});
  }
  std::sort(rest.begin(), rest.end());
  for (int i = 0; i < left - given; ++i) ++out[rest[i].second];
  return out;
}

// Which code's template lies nearest to each sample of a section, with the
// section clustered k per code; counts per code the samples whose nearest
// template belongs to another letter (case aside).
std::map<uint16_t, size_t> Misses(const std::map<uint16_t, std::vector<Sample>>& byCode,
                                  const std::map<uint16_t, int>& k) {
  std::vector<std::vector<double>> all;
  std::vector<uint16_t> owner;
  for (const auto& [code, list] : byCode) {
    std::vector<std::vector<double>> centres;
    Cluster(list, std::min<int>(k.at(code), static_cast<int>(list.size())), &centres);
    for (auto& c : centres) {
      all.push_back(std::move(c));
      owner.push_back(code);
    }
  }
  std::map<uint16_t, size_t> out;
  for (const auto& [code, list] : byCode) {
    out[code] = 0;
    for (const Sample& smp : list) {
      if (ToLower(owner[Nearest(smp.v, all)]) != ToLower(code)) ++out[code];
    }
  }
  return out;
}

// The templates of a section: a share for every code by its samples, and
// a quarter of what is left after one each spent on the codes whose
// samples a first clustering leaves nearest to another code's template.
std::map<uint16_t, int> SpendOnMisses(const std::map<uint16_t, std::vector<Sample>>& byCode,
                                      const std::map<uint16_t, size_t>& weight, int room) {
  const int spare = (room - static_cast<int>(weight.size())) / kMissShare;
  std::map<uint16_t, int> k = Allocate(weight, room - spare);
  if (spare == 0) return k;
  std::map<uint16_t, size_t> misses = Misses(byCode, k);
  size_t total = 0;
  for (const auto& [code, m] : misses) total += m;
  if (total == 0) return Allocate(weight, room);
  // Allocate gives every code one first: take those back.
  std::map<uint16_t, int> extra = Allocate(misses, spare + static_cast<int>(misses.size()));
  for (auto& [code, n] : k) n += extra[code] - 1;
  return k;
}

void AddSamples(const Shape& shape, int count, const Distortion& d, Rng& rng, std::vector<Sample>* out) {
  for (int v = 0; v < count; ++v) {
    std::vector<FetStroke> fet;
    if (!InkFeatures(Distort(shape, rng, d), &fet)) continue;
    Sample s;
    for (const FetStroke& f : fet) {
      s.preclass.push_back(f.preclass);
      for (int i = 0; i < 12; ++i) {
        s.v.push_back(f.xy[i].x);
        s.v.push_back(f.xy[i].y);
      }
    }
    out->push_back(s);
  }
}

// A small letter written as its capital's shape (most Cyrillic ones) is
// written at x-height: as wide as the capital and about 0.6 as high.
const double kXHeight = 0.6;

bool SharedWithCapital(const ShapeLibrary& lib, uint16_t code, const Shape& shape) {
  const uint16_t capital = ToUpper(code);
  const auto caps = lib.find(capital);
  if (capital == code || caps == lib.end()) return false;
  for (const Shape& c : caps->second) {
    if (SameShape(c, shape)) return true;
  }
  return false;
}

Shape AtXHeight(const Shape& shape) {
  Shape out = shape;
  for (Stroke& s : out) {
    for (Point& p : s) p.y *= kXHeight;
  }
  return out;
}

}  // namespace

int TemplateDistance(const Template& a, const Template& b) {
  int sum = 0;
  for (int s = 0; s < a.strokes; ++s) {
    int d = 0;
    for (int i = 0; i < 24; ++i) {
      int diff = a.xy[s][i] - b.xy[s][i];
      d += diff * diff;
    }
    sum += std::min((d + 6) / 12, 5000);
  }
  return std::min(sum, 5000);
}

BuiltTable BuildTable(const TableSpec& spec, const ShapeLibrary& lib, const BuildOptions& opt) {
  BuiltTable out{spec, {}};
  // Samples per stroke count and code, from every shape of every code: the
  // ones the templates are averaged from, and more strongly distorted ones
  // that only widen the preclass masks.
  std::array<std::map<uint16_t, std::vector<Sample>>, 6> samples;
  std::array<std::map<uint16_t, std::vector<Sample>>, 6> maskSamples;
  std::set<uint16_t> codes(spec.codes.begin(), spec.codes.end());
  for (uint16_t code : codes) {
    auto it = lib.find(code);
    if (it == lib.end()) {
      throw std::runtime_error(spec.name + ": no shapes for code " + std::to_string(code));
    }
    Rng rng(opt.seed * 1000003u + code);
    for (const Shape& shape : it->second) {
      int n = static_cast<int>(shape.size());
      if (n > 6 || spec.counts[n - 1] == 0) continue;
      AddSamples(shape, opt.variantsPerShape, kTrainingDistortion, rng, &samples[n - 1][code]);
      AddSamples(shape, opt.maskVariantsPerShape, kMaskDistortion, rng, &maskSamples[n - 1][code]);
      std::vector<DerivedShape> derived;
      if (spec.derive) derived = DeriveShapes(shape);
      if (spec.derive && SharedWithCapital(lib, code, shape)) derived.push_back({AtXHeight(shape), 2});
      // Corners lifted, touching strokes joined, printed order, a stroke
      // backwards, a small letter at x-height: fewer of each, so that the
      // written shape leads.
      for (const DerivedShape& d : derived) {
        const int m = static_cast<int>(d.shape.size());
        if (spec.counts[m - 1] == 0) continue;
        AddSamples(d.shape, opt.variantsPerShape / d.rateDiv, kTrainingDistortion, rng, &samples[m - 1][code]);
        AddSamples(d.shape, opt.maskVariantsPerShape / d.rateDiv, kMaskDistortion, rng, &maskSamples[m - 1][code]);
      }
      // Writers swap two strokes now and then, neighbours most often.
      for (int a = 0; a + 1 < n; ++a) {
        for (int b = a + 1; b < n; ++b) {
          const int div = b == a + 1 ? 4 : kFarSwapDiv;
          Shape swapped = shape;
          std::swap(swapped[a], swapped[b]);
          AddSamples(swapped, opt.variantsPerShape / div, kTrainingDistortion, rng, &samples[n - 1][code]);
          AddSamples(swapped, opt.maskVariantsPerShape / div, kMaskDistortion, rng, &maskSamples[n - 1][code]);
        }
      }
    }
  }
  std::set<uint16_t> covered;
  for (int n = 1; n <= 6; ++n) {
    const int room = spec.counts[n - 1];
    auto& byCode = samples[n - 1];
    if (room == 0) continue;
    std::map<uint16_t, size_t> weight;
    // Shares grow with the square root of the samples, so that a code with
    // many accent variants does not crowd out its look-alikes.
    for (const auto& [code, list] : byCode) {
      weight[code] = static_cast<size_t>(std::sqrt(static_cast<double>(list.size())) * 100);
    }
    // More codes than room: keep the codes that have no other stroke count
    // first, then those with the most samples.
    while (static_cast<int>(weight.size()) > room) {
      auto drop = weight.end();
      for (auto it = weight.begin(); it != weight.end(); ++it) {
        bool elsewhere = false;
        for (int m = 1; m <= 6; ++m) {
          elsewhere = elsewhere || (m != n && spec.counts[m - 1] > 0 && samples[m - 1].count(it->first));
        }
        if (!elsewhere) continue;
        if (drop == weight.end() || it->second < drop->second) drop = it;
      }
      if (drop == weight.end()) {
        throw std::runtime_error(spec.name + ": more codes than templates with " + std::to_string(n) + " strokes");
      }
      samples[n - 1].erase(drop->first);
      weight.erase(drop);
    }
    if (weight.empty()) {
      throw std::runtime_error(spec.name + ": no shapes with " + std::to_string(n) + " strokes");
    }
    std::map<uint16_t, int> k;
    if (!spec.quota.empty()) {
      for (const auto& [code, w] : weight) {
        auto q = spec.quota.find(code);
        k[code] = q == spec.quota.end() ? 0 : q->second;
      }
    } else {
      k = SpendOnMisses(byCode, weight, room);
    }
    for (const auto& [code, list] : byCode) {
      int want = std::min<int>(k[code], static_cast<int>(list.size()));
      if (want != k[code]) {
        throw std::runtime_error(spec.name + ": too few samples for code " + std::to_string(code));
      }
      if (want == 0) continue;
      covered.insert(code);
      std::vector<std::vector<double>> centres;
      std::vector<int> owner = Cluster(list, want, &centres);
      std::vector<Template> made(want);
      for (int c = 0; c < want; ++c) {
        Template& t = made[c];
        t.code = code;
        t.strokes = n;
        t.preMask.assign(n, 0);
        t.xy.resize(n);
        for (int s = 0; s < n; ++s) {
          for (int i = 0; i < 24; ++i) {
            long v = std::lround(centres[c][s * 24 + i]);
            t.xy[s][i] = static_cast<uint8_t>(std::clamp(v, 0L, 255L));
          }
        }
      }
      for (size_t i = 0; i < list.size(); ++i) {
        Template& t = made[owner[i]];
        ++t.members;
        for (int s = 0; s < n; ++s) t.preMask[s] |= list[i].preclass[s];
      }
      // A strongly distorted variant widens the mask of every template of
      // its code about as near as the nearest one, so that the writer's
      // variant is not shut out of a template it would match well.
      for (const Sample& m : maskSamples[n - 1][code]) {
        const double nearest = SquaredDistance(m.v, centres[Nearest(m.v, centres)]);
        for (int c = 0; c < want; ++c) {
          if (SquaredDistance(m.v, centres[c]) > kMaskReach * nearest) continue;
          for (int s = 0; s < n; ++s) made[c].preMask[s] |= m.preclass[s];
        }
      }
      // Digits are asked for among ten codes alone, where a template that
      // its mask shuts out leaves the list short: each digit template
      // accepts every preclass that its code shows with this stroke count.
      if (code >= '0' && code <= '9') {
        std::vector<uint16_t> seen(n, 0);
        for (const Sample& m : list) {
          for (int s = 0; s < n; ++s) seen[s] |= m.preclass[s];
        }
        for (const Sample& m : maskSamples[n - 1][code]) {
          for (int s = 0; s < n; ++s) seen[s] |= m.preclass[s];
        }
        for (Template& t : made) {
          for (int s = 0; s < n; ++s) t.preMask[s] |= seen[s];
        }
      }
      // Larger clusters first: on equal distance the first template wins.
      std::stable_sort(made.begin(), made.end(),
                       [](const Template& a, const Template& b) { return a.members > b.members; });
      for (const Template& t : made) {
        if (t.members == 0) {
          throw std::runtime_error(spec.name + ": empty cluster for code " + std::to_string(code));
        }
        out.templates.push_back(t);
      }
    }
  }
  for (uint16_t code : codes) {
    if (!covered.count(code)) {
      throw std::runtime_error(spec.name + ": code " + std::to_string(code) + " got no template");
    }
  }
  return out;
}

}  // namespace strokes
