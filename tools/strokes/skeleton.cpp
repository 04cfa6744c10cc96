#include "skeleton.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace strokes {
namespace {

// The eight neighbours clockwise from north.
const int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
const int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// The pen goes on through a fork when it turns by less than this.
const double kStraightOn = 65.0;
// Pixels along a line that give its direction where it leaves a fork.
const int kDirectionReach = 6;
// A serif's arms run across its stem: the cosine of their angle to it is
// under this (45 degrees either way of square).
const double kSerifAcross = 0.71;
// A stroke shorter than this share of the glyph's extent is a mark that
// writers add last.
const double kMarkShare = 0.2;

int Neighbours(const Bitmap& bm, int x, int y) {
  int n = 0;
  for (int k = 0; k < 8; ++k) n += bm.At(x + kDx[k], y + kDy[k]) ? 1 : 0;
  return n;
}

// One sub-iteration of Zhang-Suen; returns whether a pixel went.
bool ThinPass(Bitmap* bm, int pass) {
  std::vector<int> gone;
  for (int y = 0; y < bm->height; ++y) {
    for (int x = 0; x < bm->width; ++x) {
      if (!bm->At(x, y)) continue;
      bool p[8];
      for (int k = 0; k < 8; ++k) p[k] = bm->At(x + kDx[k], y + kDy[k]);
      int b = 0, a = 0;
      for (int k = 0; k < 8; ++k) {
        b += p[k] ? 1 : 0;
        a += (!p[k] && p[(k + 1) % 8]) ? 1 : 0;
      }
      if (b < 2 || b > 6 || a != 1) continue;
      // p[0] north, p[2] east, p[4] south, p[6] west.
      if (pass == 0 && ((p[0] && p[2] && p[4]) || (p[2] && p[4] && p[6]))) continue;
      if (pass == 1 && ((p[0] && p[2] && p[6]) || (p[0] && p[4] && p[6]))) continue;
      gone.push_back(y * bm->width + x);
    }
  }
  for (int i : gone) bm->ink[i] = 0;
  return !gone.empty();
}

// Whether the ink neighbours of a pixel hang together without it.
bool NeighboursConnected(const Bitmap& bm, int x, int y) {
  std::vector<int> ks;
  for (int k = 0; k < 8; ++k) {
    if (bm.At(x + kDx[k], y + kDy[k])) ks.push_back(k);
  }
  if (ks.size() < 2) return false;
  std::vector<bool> reached(ks.size(), false);
  std::vector<size_t> todo = {0};
  reached[0] = true;
  while (!todo.empty()) {
    size_t i = todo.back();
    todo.pop_back();
    for (size_t j = 0; j < ks.size(); ++j) {
      if (reached[j]) continue;
      const int ddx = kDx[ks[i]] - kDx[ks[j]], ddy = kDy[ks[i]] - kDy[ks[j]];
      if (std::abs(ddx) <= 1 && std::abs(ddy) <= 1) {
        reached[j] = true;
        todo.push_back(j);
      }
    }
  }
  return std::all_of(reached.begin(), reached.end(), [](bool r) { return r; });
}

// The 8-connected piece of ink of every pixel, numbered from 0; -1 for
// no ink.
std::vector<int> Pieces(const Bitmap& bm) {
  std::vector<int> piece(bm.ink.size(), -1);
  int next = 0;
  for (int p = 0; p < static_cast<int>(bm.ink.size()); ++p) {
    if (!bm.ink[p] || piece[p] >= 0) continue;
    std::vector<int> todo = {p};
    piece[p] = next;
    while (!todo.empty()) {
      const int q = todo.back();
      todo.pop_back();
      for (int k = 0; k < 8; ++k) {
        const int x = q % bm.width + kDx[k], y = q / bm.width + kDy[k];
        if (bm.At(x, y) && piece[y * bm.width + x] < 0) {
          piece[y * bm.width + x] = next;
          todo.push_back(y * bm.width + x);
        }
      }
    }
    ++next;
  }
  return piece;
}

struct Edge {
  int from, to;  // node ids; -1 for a closed loop
  Stroke pts;
};

struct Graph {
  std::vector<int> nodeOf;             // per pixel, -1 when not a node pixel
  std::vector<std::vector<int>> node;  // pixels of each node
  std::vector<Edge> edges;
};

double Length(const Stroke& s) {
  double len = 0;
  for (size_t i = 1; i < s.size(); ++i) len += std::hypot(s[i].x - s[i - 1].x, s[i].y - s[i - 1].y);
  return len;
}

Graph BuildGraph(const Bitmap& bm) {
  Graph g;
  const int w = bm.width;
  g.nodeOf.assign(bm.ink.size(), -1);
  // Ends and forks are the pixels that do not have exactly two neighbours;
  // touching fork pixels make one node.
  for (int y = 0; y < bm.height; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!bm.At(x, y) || Neighbours(bm, x, y) == 2 || g.nodeOf[y * w + x] >= 0) continue;
      const int id = static_cast<int>(g.node.size());
      g.node.emplace_back();
      std::vector<int> todo = {y * w + x};
      g.nodeOf[y * w + x] = id;
      while (!todo.empty()) {
        const int p = todo.back();
        todo.pop_back();
        g.node[id].push_back(p);
        const int px = p % w, py = p / w;
        if (Neighbours(bm, px, py) < 3) continue;  // an end joins nothing
        for (int k = 0; k < 8; ++k) {
          const int qx = px + kDx[k], qy = py + kDy[k];
          if (!bm.At(qx, qy) || g.nodeOf[qy * w + qx] >= 0 || Neighbours(bm, qx, qy) < 3) continue;
          g.nodeOf[qy * w + qx] = id;
          todo.push_back(qy * w + qx);
        }
      }
    }
  }
  std::vector<bool> used(bm.ink.size(), false);
  std::set<std::pair<int, int>> direct;  // node pixel pairs already joined
  auto walk = [&](int start, int first) {
    Stroke pts = {{static_cast<double>(start % w), static_cast<double>(start / w)}};
    int prev = start, cur = first;
    while (true) {
      pts.push_back({static_cast<double>(cur % w), static_cast<double>(cur / w)});
      if (g.nodeOf[cur] >= 0 || cur == start) break;
      used[cur] = true;
      int next = -1;
      for (int k = 0; k < 8 && next < 0; ++k) {
        const int qx = cur % w + kDx[k], qy = cur / w + kDy[k];
        const int q = qy * w + qx;
        if (bm.At(qx, qy) && q != prev && (!used[q] || q == start)) next = q;
      }
      if (next < 0) break;
      prev = cur;
      cur = next;
    }
    return std::make_pair(pts, cur);
  };
  for (size_t id = 0; id < g.node.size(); ++id) {
    for (int p : g.node[id]) {
      for (int k = 0; k < 8; ++k) {
        const int qx = p % w + kDx[k], qy = p / w + kDy[k];
        if (!bm.At(qx, qy)) continue;
        const int q = qy * w + qx;
        if (g.nodeOf[q] == static_cast<int>(id)) continue;
        if (g.nodeOf[q] >= 0) {
          if (!direct.insert({std::min(p, q), std::max(p, q)}).second) continue;
        } else if (used[q]) {
          continue;
        }
        auto [pts, end] = walk(p, q);
        g.edges.push_back({static_cast<int>(id), g.nodeOf[end], pts});
      }
    }
  }
  // Rings without an end or a fork (an O).
  for (int p = 0; p < static_cast<int>(bm.ink.size()); ++p) {
    if (!bm.ink[p] || used[p] || g.nodeOf[p] >= 0) continue;
    used[p] = true;
    int first = -1;
    for (int k = 0; k < 8 && first < 0; ++k) {
      const int qx = p % w + kDx[k], qy = p / w + kDy[k];
      if (bm.At(qx, qy)) first = qy * w + qx;
    }
    if (first < 0) continue;
    auto [pts, end] = walk(p, first);
    (void)end;
    g.edges.push_back({-1, -1, pts});
  }
  return g;
}

// The unit vector from a to b.
Point Toward(Point a, Point b) {
  const double len = std::max(std::hypot(b.x - a.x, b.y - a.y), 1e-9);
  return {(b.x - a.x) / len, (b.y - a.y) / len};
}

// The way a line leaves the given end (0: its first point, 1: its last).
Point Leaving(const Stroke& s, int end) {
  const int n = static_cast<int>(s.size());
  const int reach = std::min(kDirectionReach, n - 1);
  return Toward(end == 0 ? s[0] : s[n - 1], end == 0 ? s[reach] : s[n - 1 - reach]);
}

// The unit vector from the given end of a line to its other end.
Point Chord(const Stroke& s, int end) {
  return Toward(end == 0 ? s.front() : s.back(), end == 0 ? s.back() : s.front());
}

double TurnDeg(Point in, Point out) {
  const double c = std::clamp(in.x * out.x + in.y * out.y, -1.0, 1.0);
  return std::acos(c) * 180.0 / M_PI;
}

Point Start(const Stroke& s) { return s.front(); }

}  // namespace

void Thin(Bitmap* bm) {
  const Bitmap before = *bm;
  while (ThinPass(bm, 0) | ThinPass(bm, 1)) {}
  // Thinning in parallel can wipe out a small round dot (a 2 x 2 block
  // loses every pixel at once): such a piece keeps the pixel nearest its
  // middle.
  const std::vector<int> piece = Pieces(before);
  std::map<int, std::vector<int>> lost;
  for (int p = 0; p < static_cast<int>(piece.size()); ++p) {
    if (piece[p] >= 0) lost[piece[p]].push_back(p);
  }
  for (int p = 0; p < static_cast<int>(piece.size()); ++p) {
    if (bm->ink[p]) lost.erase(piece[p]);
  }
  for (const auto& [id, pixels] : lost) {
    double cx = 0, cy = 0;
    for (int p : pixels) cx += p % bm->width, cy += p / bm->width;
    cx /= pixels.size();
    cy /= pixels.size();
    int best = pixels[0];
    for (int p : pixels) {
      if (std::hypot(p % bm->width - cx, p / bm->width - cy) < std::hypot(best % bm->width - cx, best / bm->width - cy))
        best = p;
    }
    bm->ink[best] = 1;
  }
  // Staircase corners: a pixel whose neighbours touch each other anyway.
  for (int y = 0; y < bm->height; ++y) {
    for (int x = 0; x < bm->width; ++x) {
      if (bm->At(x, y) && NeighboursConnected(*bm, x, y) && Neighbours(*bm, x, y) <= 3) bm->ink[y * bm->width + x] = 0;
    }
  }
}

std::vector<Stroke> TraceStrokes(const Bitmap& skeleton, double minSpur, double maxSerif) {
  Graph g = BuildGraph(skeleton);
  std::vector<int> degree(g.node.size(), 0);
  for (const Edge& e : g.edges) {
    if (e.from >= 0) ++degree[e.from];
    if (e.to >= 0) ++degree[e.to];
  }
  std::vector<bool> dropped(g.edges.size(), false);
  // Serifs: two short lines from free ends that run across the end of a
  // third, one to either side, as a foot or a wedge does. Both go, or the
  // pen would leave the stroke at its foot for a separate bar.
  std::vector<std::vector<std::pair<int, int>>> linesAt(g.node.size());  // (edge, end)
  for (size_t i = 0; i < g.edges.size(); ++i) {
    if (g.edges[i].from < 0 || g.edges[i].to < 0 || g.edges[i].from == g.edges[i].to) continue;
    linesAt[g.edges[i].from].push_back({static_cast<int>(i), 0});
    linesAt[g.edges[i].to].push_back({static_cast<int>(i), 1});
  }
  for (size_t id = 0; id < g.node.size() && maxSerif > 0; ++id) {
    if (degree[id] != 3 || linesAt[id].size() != 3) continue;
    std::vector<Point> arms;
    std::vector<int> armEdges;
    Point stem = {0, 0};
    for (const auto& [i, end] : linesAt[id]) {
      const Edge& e = g.edges[i];
      if (degree[end == 0 ? e.to : e.from] == 1 && Length(e.pts) < maxSerif) {
        arms.push_back(Chord(e.pts, end));
        armEdges.push_back(i);
      } else {
        stem = Leaving(e.pts, end);
      }
    }
    if (arms.size() != 2) continue;
    const auto side = [&stem](Point a) { return stem.x * a.y - stem.y * a.x; };
    const auto across = [&stem](Point a) { return std::abs(stem.x * a.x + stem.y * a.y) < kSerifAcross; };
    if (side(arms[0]) * side(arms[1]) >= 0 || !across(arms[0]) || !across(arms[1])) continue;
    for (int i : armEdges) {
      dropped[i] = true;
      --degree[g.edges[i].from];
      --degree[g.edges[i].to];
    }
  }
  // Spurs: a short line from an end to a fork. A serif face's serif with
  // one arm, where a stem turns into a bar, is one too.
  const double spur = std::max(minSpur, maxSerif / 2);
  for (size_t i = 0; i < g.edges.size(); ++i) {
    const Edge& e = g.edges[i];
    if (dropped[i] || e.from < 0 || e.to < 0 || Length(e.pts) >= spur) continue;
    const bool fromEnd = degree[e.from] == 1, toEnd = degree[e.to] == 1;
    if ((fromEnd && degree[e.to] >= 3) || (toEnd && degree[e.from] >= 3)) {
      dropped[i] = true;
      --degree[e.from];
      --degree[e.to];
    }
  }
  std::vector<Edge> edges;
  for (size_t i = 0; i < g.edges.size(); ++i) {
    if (!dropped[i]) edges.push_back(g.edges[i]);
  }
  std::vector<bool> used(edges.size(), false);
  // Goes on from a node along the straightest unused line; appends to s.
  auto extend = [&](Stroke* s, int node) {
    while (node >= 0) {
      const int n = static_cast<int>(s->size());
      const Point in = Leaving(*s, 1);
      const Point arriving = {-in.x, -in.y};
      int best = -1, bestEnd = 0;
      double bestTurn = 1e9;
      int open = 0;
      for (size_t i = 0; i < edges.size(); ++i) {
        if (used[i]) continue;
        for (int end = 0; end < 2; ++end) {
          if ((end == 0 ? edges[i].from : edges[i].to) != node) continue;
          ++open;
          const double turn = TurnDeg(arriving, Leaving(edges[i].pts, end));
          if (turn < bestTurn) bestTurn = turn, best = static_cast<int>(i), bestEnd = end;
        }
      }
      (void)n;
      if (best < 0 || (degree[node] > 2 && bestTurn > kStraightOn) || (degree[node] > 2 && open == 0)) return;
      used[best] = true;
      Stroke next = edges[best].pts;
      if (bestEnd == 1) std::reverse(next.begin(), next.end());
      s->insert(s->end(), next.begin() + 1, next.end());
      node = bestEnd == 0 ? edges[best].to : edges[best].from;
    }
  };
  std::vector<Stroke> out;
  while (true) {
    // Begin at the top end of a line that has an end, else at any line.
    int pick = -1;
    for (size_t i = 0; i < edges.size(); ++i) {
      if (used[i]) continue;
      auto key = [&](size_t j) {
        const bool hasEnd =
            (edges[j].from >= 0 && degree[edges[j].from] == 1) || (edges[j].to >= 0 && degree[edges[j].to] == 1);
        return std::make_pair(hasEnd ? 0 : 1, std::min(edges[j].pts.front().y, edges[j].pts.back().y));
      };
      if (pick < 0 || key(i) < key(pick)) pick = static_cast<int>(i);
    }
    if (pick < 0) break;
    used[pick] = true;
    Stroke s = edges[pick].pts;
    extend(&s, edges[pick].to);
    std::reverse(s.begin(), s.end());
    extend(&s, edges[pick].from);
    out.push_back(s);
  }
  // Knots: tiny strokes of the same piece of ink as a longer one are
  // thinning noise; a tiny stroke on a piece of its own is a dot and stays.
  const std::vector<int> piece = Pieces(skeleton);
  auto pieceOf = [&](const Stroke& st) {
    return piece[static_cast<int>(st[0].y) * skeleton.width + static_cast<int>(st[0].x)];
  };
  auto tiny = [minSpur](const Stroke& st) {
    const Bounds b = BoundsOf({st});
    return std::max(b.maxX - b.minX, b.maxY - b.minY) < minSpur / 2;
  };
  std::vector<Stroke> kept;
  for (const Stroke& st : out) {
    bool knot = false;
    for (const Stroke& other : out) knot = knot || (tiny(st) && !tiny(other) && pieceOf(other) == pieceOf(st));
    if (!knot) kept.push_back(st);
  }
  out = kept;
  // Isolated pixels (dots after thinning).
  for (size_t id = 0; id < g.node.size(); ++id) {
    if (g.node[id].size() == 1 &&
        Neighbours(skeleton, g.node[id][0] % skeleton.width, g.node[id][0] / skeleton.width) == 0) {
      const Point p = {static_cast<double>(g.node[id][0] % skeleton.width),
                       static_cast<double>(g.node[id][0] / skeleton.width)};
      out.push_back({p, {p.x, p.y + 1}});
    }
  }
  return out;
}

Stroke Simplify(const Stroke& stroke, double tolerance) {
  if (stroke.size() < 3) return stroke;
  std::vector<bool> keep(stroke.size(), false);
  keep.front() = keep.back() = true;
  std::vector<std::pair<size_t, size_t>> todo = {{0, stroke.size() - 1}};
  while (!todo.empty()) {
    auto [a, b] = todo.back();
    todo.pop_back();
    const Point pa = stroke[a], pb = stroke[b];
    const double len = std::hypot(pb.x - pa.x, pb.y - pa.y);
    double worst = -1;
    size_t at = a;
    for (size_t i = a + 1; i < b; ++i) {
      const Point p = stroke[i];
      const double d = len < 1e-9 ? std::hypot(p.x - pa.x, p.y - pa.y)
                                  : std::abs((pb.x - pa.x) * (pa.y - p.y) - (pa.x - p.x) * (pb.y - pa.y)) / len;
      if (d > worst) worst = d, at = i;
    }
    if (worst > tolerance) {
      keep[at] = true;
      todo.push_back({a, at});
      todo.push_back({at, b});
    }
  }
  Stroke out;
  for (size_t i = 0; i < stroke.size(); ++i) {
    if (keep[i]) out.push_back(stroke[i]);
  }
  return out;
}

namespace {

// The base's ink pixels that the accented glyph lacks, the base placed at
// (dx, dy).
int MissingInk(const Bitmap& accented, const Bitmap& base, int dx, int dy) {
  int missing = 0;
  for (int y = 0; y < base.height; ++y) {
    for (int x = 0; x < base.width; ++x) missing += base.At(x, y) && !accented.At(x + dx, y + dy);
  }
  return missing;
}

}  // namespace

int BaseShift(const Bitmap& accented, const Bitmap& base, int dx, int dy, int reach) {
  int best = 0, fewest = MissingInk(accented, base, dx, dy);
  for (int d = 1; d <= reach; ++d) {
    for (const int shift : {-d, d}) {
      const int missing = MissingInk(accented, base, dx + shift, dy);
      if (missing < fewest) best = shift, fewest = missing;
    }
  }
  return best;
}

Bitmap AccentInk(const Bitmap& accented, const Bitmap& base, int dx, int dy, int gap) {
  // A base pixel that the accented glyph lacks: a letter drawn otherwise,
  // or placed elsewhere, beyond this share.
  const double kMissingShare = 0.05;
  Bitmap accent = accented;
  const auto baseInk = std::count_if(base.ink.begin(), base.ink.end(), [](auto v) { return v != 0; });
  if (baseInk == 0 || MissingInk(accented, base, dx, dy) > kMissingShare * baseInk) {
    std::fill(accent.ink.begin(), accent.ink.end(), 0);
    return accent;
  }
  Bitmap near = accented;
  std::fill(near.ink.begin(), near.ink.end(), 0);
  for (int y = 0; y < base.height; ++y) {
    for (int x = 0; x < base.width; ++x) {
      if (!base.At(x, y)) continue;
      for (int v = y + dy - gap; v <= y + dy + gap; ++v) {
        for (int u = x + dx - gap; u <= x + dx + gap; ++u) {
          if (near.At(u, v) || u < 0 || v < 0 || u >= near.width || v >= near.height) continue;
          near.ink[v * near.width + u] = 1;
        }
      }
    }
  }
  for (size_t i = 0; i < accent.ink.size(); ++i) accent.ink[i] = accented.ink[i] && !near.ink[i];
  return accent;
}

std::vector<Stroke> JoinAcrossLetter(std::vector<Stroke> strokes, const Bitmap& ink) {
  // Share of the gap between the two ends that must be ink.
  const double kInkedGap = 0.9;
  const auto inked = [&ink, kInkedGap](const Point& p, const Point& q) {
    const int steps = std::max(1, static_cast<int>(std::ceil(std::hypot(p.x - q.x, p.y - q.y))));
    int n = 0;
    for (int i = 0; i <= steps; ++i) {
      const double t = static_cast<double>(i) / steps;
      n += ink.At(static_cast<int>(std::lround(p.x + t * (q.x - p.x))),
                  static_cast<int>(std::lround(p.y + t * (q.y - p.y))));
    }
    return n >= kInkedGap * (steps + 1);
  };
  // The nearest ends of two strokes first: a slash through an O is cut in
  // three.
  for (bool joined = true; joined && strokes.size() >= 2;) {
    joined = false;
    struct Gap {
      double length;
      size_t i, j;
      bool flipA, flipB;
    };
    std::vector<Gap> gaps;
    for (size_t i = 0; i < strokes.size(); ++i) {
      for (size_t j = i + 1; j < strokes.size(); ++j) {
        Gap best{1e18, i, j, false, false};
        for (int ea = 0; ea < 2; ++ea) {
          for (int eb = 0; eb < 2; ++eb) {
            const Point p = ea ? strokes[i].front() : strokes[i].back(),
                        q = eb ? strokes[j].back() : strokes[j].front();
            const double d = std::hypot(p.x - q.x, p.y - q.y);
            if (d < best.length) best = {d, i, j, ea != 0, eb != 0};
          }
        }
        gaps.push_back(best);
      }
    }
    std::sort(gaps.begin(), gaps.end(), [](const Gap& x, const Gap& y) { return x.length < y.length; });
    for (const Gap& g : gaps) {
      Stroke a = strokes[g.i], b = strokes[g.j];
      if (g.flipA) std::reverse(a.begin(), a.end());
      if (g.flipB) std::reverse(b.begin(), b.end());
      if (!inked(a.back(), b.front())) continue;
      a.insert(a.end(), b.begin(), b.end());
      strokes[g.i] = a;
      strokes.erase(strokes.begin() + static_cast<std::ptrdiff_t>(g.j));
      joined = true;
      break;
    }
  }
  return strokes;
}

Shape NaturalOrder(std::vector<Stroke> strokes) {
  const Bounds box = BoundsOf(strokes);
  const double extent = std::max({box.maxX - box.minX, box.maxY - box.minY, 1.0});
  for (Stroke& s : strokes) {
    if (s.size() < 2) continue;
    const bool closed = std::hypot(s.front().x - s.back().x, s.front().y - s.back().y) < 0.05 * extent;
    if (closed) {
      if (s.size() > 2 && std::hypot(s.front().x - s.back().x, s.front().y - s.back().y) < 1e-9) s.pop_back();
      size_t top = 0;
      for (size_t i = 1; i < s.size(); ++i) {
        if (s[i].y < s[top].y || (s[i].y == s[top].y && s[i].x < s[top].x)) top = i;
      }
      std::rotate(s.begin(), s.begin() + top, s.end());
      s.push_back(s.front());
      // On paper (y down) counter-clockwise has a negative signed area.
      double area = 0;
      for (size_t i = 0; i + 1 < s.size(); ++i) area += s[i].x * s[i + 1].y - s[i + 1].x * s[i].y;
      if (area > 0) std::reverse(s.begin(), s.end());
      continue;
    }
    const double dx = s.back().x - s.front().x, dy = s.back().y - s.front().y;
    const bool flat = std::abs(dy) < 0.5 * std::abs(dx);
    if ((flat && dx < 0) || (!flat && dy < 0)) std::reverse(s.begin(), s.end());
  }
  auto isMark = [extent](const Stroke& s) { return Length(s) < kMarkShare * extent; };
  std::stable_sort(strokes.begin(), strokes.end(), [&](const Stroke& a, const Stroke& b) {
    if (isMark(a) != isMark(b)) return !isMark(a);
    const double ka = BoundsOf({a}).minY + 0.3 * Start(a).x, kb = BoundsOf({b}).minY + 0.3 * Start(b).x;
    if (ka != kb) return ka < kb;
    return a.back().x < b.back().x;
  });
  return strokes;
}

}  // namespace strokes
