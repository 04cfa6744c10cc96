// The small two-notch rule for boxes with notches on both sides: cuts at the
// first upward and downward notches and an ordered list of tests on what the
// four pieces read; many outcomes hand an unsure piece back to the dispatcher.
#include "segment/splitter.h"
#include "segment/two_notch_small.h"

namespace {

// Only the cut at u0 is read in advance. The first matching letter on either side ends the search,
// and for some tests the item's own code, such as "8" or "S" before an "i", keeps the box whole.
i32 Narrow(const SegFrame& f, const SegFrame::Pair& up) {
  const i32 w = f.w, E = f.E, d0 = f.Down(0), d1 = f.Down(1), u0 = f.Up(0), u1 = f.Up(1);
  const u16 X = f.item.code[0];
  const CharCell &P = up.P, &Q = up.Q;
  if (Reads(P, ":")) return Reads(Q, "/") && f.Accept(up) ? 5400 : 5405;
  if (Reads(P, "ij")) {
    if (P.conf <= 25) return 5495;
    const i32 e = u0 + w / 4;
    // Takes the first of the three in this order, not the nearest, that is more than w/4 right of
    // u0: w = 24 and u0 = 6 need a column past 12. A missing notch is 0 or less and so fails by
    // itself.
    for (const i32 x : {u1, d0, d1})
      if (x > e) return f.Store({P, f.Read(u0, x), f.Read(x, E)}), 5410;
    return f.Accept(up), 5410;
  }
  if (Reads(Q, "ij")) {
    if (X == '8' || X == 'S') return 5420;
    return Q.conf > 25 && f.Accept(up), 5425;
  }
  if (Reads(P, "f") || Reads(Q, "f")) {
    if (d0 >= u0 - w / 8) return f.Accept(up), 5435;
    const CharCell right = f.Read(d0, E);
    if (Reads(right, "VYy")) return f.Store({f.Read(0, d0), right}), 5430;
    return f.Accept(up), 5435;
  }
  if (Reads(P, "t")) {
    if (X == '8' || X == 'e') return 5440;
    return (P.conf > 25 || Reads(Q, "t")) && f.Accept(up), 5445;
  }
  if (Reads(Q, "t")) return Q.conf > 50 && f.Accept(up), 5450;
  return 5490;
}

// Holds the state of one run: Run and its helpers share the readings, and a helper may change them
// for later tests. The frame is borrowed. TwoNotchSmallBothSides fills the members by position, so
// their order must match its list.
struct Wide {
  const SegFrame& f;
  i32 w, h, E, T, d0, d1, u0, u1;
  u16 X;
  CharCell P1, Q1, P, Q;  // the cuts at u0 and d0
  CharCell D, U;          // [0, d1) and [0, u1) as last read
  CharCell G38;           // [0, 3w/8) when the "#" tests all ran
  bool hashRan = false;

  CharCell Raised(i32 a, i32 b) const {
    CharCell p = f.Piece(a, b);
    f.LowerTop(p, h / 4);
    return p;
  }
  bool Three(const CharCell& first, i32 a, i32 b) const { return f.Store({first, f.Read(a, b), f.Read(b, E)}); }
  bool PassRight(const CharCell& a, const CharCell& b) const { return f.StorePassOn({a, b}); }
  bool PassLeft(const CharCell& a, const CharCell& b) const { return f.StorePassLeft(a, b); }

  i32 Run();
  i32 LeftR();
  i32 Hash();
  i32 CapitalA();
  i32 Bracket();
};

// P reads as "r" on entry, and the tests weigh whether it stands alone or is the left stem of an
// "n" or "m" that ends at u0 or u1. Every path returns a code above 0, so Run does not continue
// afterwards.
i32 Wide::LeftR() {
  if (u0 > h && Reads(P1, "n") && Reads(Q1, "CSg")) return f.Store({P1, Q1}), 5500;
  if (Reads(Q, "VYgy") || Q.conf > 50) return f.Store({P, Q}), 5500;
  const CharCell M = f.Read(d0, d1);
  if (Reads(M, "V")) return f.StorePassOn({P, M, f.Read(d1, E)}), 5505;
  if (Reads(Q1, "ij")) {
    const CharCell N = Raised(d0, u0);
    if (Reads(N, "0")) return f.Store({P, N, Q1}), 5505;
    CharCell n = P1;
    // No "0" was found between d0 and u0, so P1 is declared an "n" at full confidence; its top
    // moves down h/4 without another reading.
    n.code[0] = 'n';
    n.conf = 100;
    n.box.top = static_cast<i16>(n.box.top + h / 4);
    return f.Store({n, Q1}), 5505;
  }
  if (Reads(P1, "m")) {
    const CharCell right = f.Read(d1, E);
    if (Reads(right, "V") && right.conf > 12) return f.Store({f.Read(0, d1), right}), 5510;
    const CharCell N = f.Read(d0, u0);
    if (Reads(N, "0e8mCS")) return f.Store({P, N, Q1}), 5510;
    if (d1 > w / 2) return Three(P, d0, d1), 5510;
    if (u1 > 0) return Three(P1, u0, u1), 5510;
    return f.Store({P1, Q1}), 5510;
  }
  if (u1 > 0) {
    U = f.Read(0, u1);
    if (Reads(U, "m")) {
      CharCell N = f.Read(d0, u1);
      if (Reads(N, "0e8aBDCS")) return f.Store({P, N, f.Read(u1, E)}), 5515;
      N = f.Read(d0, d1);
      if (Reads(N, "V")) {
        // More than w/4 between d1 and u1 leaves room for a piece of its own: w = 48, d1 = 18 and
        // u1 = 34 give four pieces, since 34 > 30.
        if (u1 > d1 + w / 4) return f.Store({P, N, f.Read(d1, u1), f.Read(u1, E)}), 5515;
        return f.Store({P, N, f.Read(d1, E)}), 5515;
      }
      N = f.Read(u0, u1);
      if (Reads(N, "aZt")) return f.Store({f.Read(0, u0), N, f.Read(u1, E)}), 5515;
      const CharCell h2 = f.Read(0, d1);
      if (Reads(h2, "H")) return f.Store({h2, f.Read(d1, E)}), 5515;
      return f.Store({U, f.Read(u1, E)}), 5515;
    }
  }
  if (d1 > 0) {
    const CharCell N = f.Read(d0, d1);
    if (Reads(N, "e0VCSbr")) return Three(P, d0, d1), 5520;
  }
  if (Reads(P1, "hn")) {
    const CharCell N = f.Read(d0, u0);
    if (Reads(N, "at")) return f.Store({P, N, Q1}), 5525;
    if (u1 > 0) return Three(P1, u0, u1), 5525;
    return f.Store({P1, Q1}), 5525;
  }
  if (u1 <= 0) return f.Store({P, Q}), 5535;
  const CharCell K = f.Read(d0, u1);
  if (Reads(K, "k")) return Three(P, d0, u1), 5530;
  CharCell left = f.Read(0, u1);
  const CharCell right = f.Read(u1, E);
  if (Reads(left, "n") || Reads(right, "j")) {
    // Either sign, "n" on the left or "j" on the right, is enough to make the left piece a sure
    // "n".
    left.code[0] = 'n';
    left.conf = 100;
    return f.Store({left, right}), 5530;
  }
  return f.Store({P, Q}), 5535;
}

// A result of 0 lets Run go on. By then P and Q may have been replaced by the cut at u0, and the
// later tests see that pair.
i32 Wide::Hash() {
  if (Reads(P1, "g") && !Reads(P, "g")) P = P1, Q = Q1;
  const i32 p = f.Rel(P);
  if (Reads(P, "yg") && P.conf > 25) {
    // p is where P ends: after the swap above that is u0, so this test fails and only u1 can give
    // a third piece.
    if (u0 > p + w / 8) return Three(P, p, u0), 5540;
    if (u1 > p + w / 8) return Three(P, p, u1), 5540;
    return f.Store({P, Q}), 5540;
  }
  if (u1 > 0 && u0 > 6 && Reads(P1, "+-,.")) {
    const CharCell M = f.Read(u0, u1);
    if (Reads(M, "68")) return f.Store({P1, M, f.Read(u1, E)}), 5545;
    return f.Store({f.Read(0, u1), f.Read(u1, E)}), 5545;
  }
  if (Reads(P1, "4") && P1.conf > 25) return f.Store({P1, Q1}), 5550;
  if (Reads(Q1, "4") && Q1.conf > 25) {
    if (u0 < 5 * w / 8) return f.Store({P1, Q1}), 5555;
    const i32 c = 3 * u0 / 8;
    return f.Store({f.Read(0, c), f.Read(c, u0), Q1}), 5555;
  }
  if (Reads(f.Read(0, w / 2), "4") || Reads(f.Read(w / 2, E), "4")) return f.Store({P, Q}), 5560;
  G38 = f.Read(0, 3 * w / 8);
  if (Reads(G38, "g") && G38.conf > 25) return f.Store({G38, f.Read(3 * w / 8, 5 * w / 8), f.Read(5 * w / 8, E)}), 5560;
  // Marks G38 as really read; Run relies on it when it meets punctuation and has no second upward
  // notch.
  hashRan = true;
  return 0;
}

i32 Wide::CapitalA() {
  if (Reads(Q1, "CGN")) return f.Store({P1, Q1}), 5565;
  if (u1 > 0) {
    const CharCell M = f.Read(u0, u1), R = f.Read(u1, E);
    if (Reads(M, "RSPZ")) return f.Store({P1, M, R}), 5570;
    if (Reads(M, "f")) {
      if (E - u1 > 17) {
        const i32 m = f.Mid(u1);
        return f.Store({P1, M, f.Fixed(u1, m, 'f'), f.Fixed(m, E, 'a')}), 5570;
      }
      return f.Store({P1, M, R}), 5570;
    }
    if (Reads(R, "dgCZ")) return f.Store({P1, M, R}), 5570;
    if (Reads(R, "a")) {
      if (Reads(M, "A") || (Reads(M, "n") && M.conf <= 24)) {
        // M's columns belong to neither piece.
        return f.Store({f.Fixed(0, u0, 'M'), R}), 5570;
      }
      return f.Store({P1, M, R}), 5570;
    }
  }
  if (d1 > 0) {
    const CharCell M = f.Read(u0, d1), R = f.Read(d1, E);
    if (Reads(M, "Nrd") || Reads(R, "e")) return f.Store({P1, M, R}), 5575;
  }
  return Q1.conf > 25 && f.Store({P1, Q1}), 5575;
}

i32 Wide::Bracket() {
  // The cut at u0 is preferred; the one at d0 is used only if P1 is not the bracket. Run calls
  // this only when one of them is.
  const bool swap = !Reads(P1, ")");
  const CharCell& p1 = swap ? P : P1;
  const CharCell& q1 = swap ? Q : Q1;
  const i32 pr = f.Rel(p1);
  if (pr >= w / 2) return Reads(q1, "-.") && f.Store({p1, q1}), 5595;
  if (Digit(q1) && q1.conf > 25) return f.Store({p1, q1}), 5600;
  if (Reads(P, "y")) return PassRight(P, Q), 5605;
  const CharCell M = f.Read(pr, u1);
  if (Digit(M) && M.conf > 25) return f.Store({p1, M, f.Read(u1, E)}), 5610;
  // Starts from twice the nearer notch; u1, or else d1, replaces it when it lies between u0 + w/8
  // and 2 * u0 + w/8. With w = 48, u0 = 10 and d0 = 12, c is 20, but u1 = 24 lies between 16 and
  // 26 and makes it 24.
  i32 c = d0 > u0 ? 2 * u0 : 2 * d0;
  if (u0 + w / 8 < u1 && u1 < 2 * u0 + w / 8)
    c = u1;
  else if (u0 + w / 8 < d1 && d1 < 2 * u0 + w / 8)
    c = d1;
  CharCell L = f.Read(0, c);
  if (!Reads(L, "X")) f.LowerTop(L, h / 4);
  if (Reads(L, "X")) return PassRight(L, f.Read(c, E)), 5615;
  return PassRight(p1, q1), 5620;
}

// The order of the tests is their precedence. D and U are filled on the way and used again further
// down, so a test moved above its reading would see an empty cell.
i32 Wide::Run() {
  if (Reads(P, "r")) return LeftR();
  if (X == '#') {
    const i32 r = Hash();
    if (r > 0) return r;
  }
  if (Reads(P1, "A")) return CapitalA();
  if (Reads(P1, "a")) {
    if (Reads(Q1, "KX") || P1.conf > 24) return PassRight(P1, Q1), 5580;
    if (d0 < u0 && (P.conf > 24 || Reads(P, "C"))) return PassRight(P, Q), 5585;
    return PassRight(P1, Q1), 5590;
  }
  if (Reads(P1, ")") || Reads(P, ")")) return Bracket();
  if (Reads(P, "/t") || Q.conf > 50) {
    if (Reads(Q, "y")) {
      if (d0 <= 36) return f.Store({P, Q}), 5625;
      return f.Store({f.Read(0, d0 / 2), f.Read(d0 / 2, d0), Q}), 5625;
    }
    if (Reads(P, "t") && 2 * d0 < 3 * w / 4) {
      // A second "t" of the same width is looked for: d0 = 15 and w = 48 pass, as 30 < 36, and
      // [15, 30) is read.
      const CharCell N = f.Read(d0, 2 * d0);
      if (Reads(N, "t") && N.conf > 25) return f.Store({P, N, f.Read(2 * d0, E)}), 5625;
    }
    if (Reads(Q, "W")) {
      if (Q.conf > 50) return f.Store({P, Q}), 5625;
      const CharCell R = f.Read(u1, E);
      if (Reads(R, "Pn")) return f.Store({P1, f.Read(u0, u1), R}), 5625;
      return f.Store({P, Q}), 5625;
    }
    if (d0 <= h / 2 && Q.conf > 50 && !Reads(Q, "n,.")) return f.Store({P, Q}), 5625;
  }
  if (d1 > 0) {
    D = f.Read(0, d1);
    if (D.conf > 24) {
      if (Reads(D, "W")) {
        U = f.Read(0, u1);
        if (U.conf <= 25) return PassLeft(D, f.Read(d1, E)), 5630;
        if (Reads(U, "Hk")) return PassRight(U, f.Read(u1, E)), 5630;
        return PassLeft(D, f.Read(d1, E)), 5630;
      }
      if (Reads(D, "HNXKk")) return PassRight(D, f.Read(d1, E)), 5630;
    }
  }
  if (Reads(P1, "E")) {
    const CharCell M = f.Read(u0, u1), R = f.Read(u1, E);
    if (Reads(M, ")") || Reads(R, "d")) {
      // c lies past u1: u0 = 12 and u1 = 20 give 26, so the fixed "X" takes the columns from 12 up
      // to 26.
      const i32 c = u0 + 7 * (u1 - u0) / 4;
      return f.Store({P1, f.Fixed(u0, c, 'X'), f.Read(c, E)}), 5635;
    }
    return PassRight(P1, Q1), 5635;
  }
  if (Reads(P1, "8Be2Z")) return PassRight(P1, Q1), 5635;
  if (u1 > 0) {
    // From here on U is [0, u1) whenever u1 > 0, which the punctuation, digit and closing tests
    // rely on.
    U = f.Read(0, u1);
    if (U.conf > 24) {
      if (Reads(U, "M")) return PassLeft(U, f.Read(u1, E)), 5640;
      if (Reads(U, "HNUXKk")) return PassRight(U, f.Read(u1, E)), 5640;
    }
  }
  if (!Low(P)) {
    // A wide left piece is enough by itself; a narrow one needs the right piece to pass too, or
    // else the cut at u0 gets its turn.
    if (d0 > h / 2 || d0 >= w / 2) return PassRight(P, Q), 5645;
    if (!Low(Q)) return f.Store({P, Q}), 5650;
  }
  if (!Low(P1)) {
    if (u0 > h / 2 || u0 >= w / 2) return PassRight(P1, Q1), 5655;
    if (!Low(Q1)) return f.Store({P1, Q1}), 5660;
  }
  if (Reads(P1, ".,:")) {
    if (u1 > 0 && U.conf > 24) return f.Store({U, f.Read(u1, E)}), 5665;
    if (u1 <= 0 && hashRan) {
      if (G38.conf > 24) return f.Store({G38, f.Read(3 * w / 8, E)}), 5665;
    } else if (u1 <= 0 && f.item.conf > 24) {
      // No second notch to cut at: the cut at the first one.
      return f.Store({P1, Q1}), 5665;
    }
    if (u1 > 0) {
      const CharCell R = f.Read(u1, E);
      if (Digit29(R)) {
        const CharCell M = f.Read(u0, u1);
        if (Reads(M, "06")) return f.Store({P1, M, R}), 5670;
        return f.Store({U, R}), 5670;
      }
    }
    if (Reads(P, "JSj")) return PassRight(P, Q), 5675;
    return 5680;
  }
  if (Reads(P, ".,:")) {
    if (d1 > 0) {
      CharCell R = f.Read(d1, E);
      if (Reads(R, "k")) {
        f.CutFarQuarter(R);
        return f.Store({f.Read(0, d1), R}), 5685;
      }
      if (D.conf <= 24) return 5690;
      return PassRight(D, f.Read(d1, E)), 5685;
    }
    if (f.item.conf <= 24) return 5690;
    // No second notch to cut at: the cut at the first one.
    return f.Store({P, Q}), 5685;
  }
  if (X == 'K') return Reads(Q, "C") && f.Store({P, Q}), 5695;
  if (Reads(P1, "i")) return PassRight(P1, Q1), 5700;
  if (Reads(P, "i")) return PassRight(P, Q), 5700;
  if (Reads(P1, "mn")) {
    // PassLastOn runs only if the store succeeded; 5705 is returned either way.
    if (f.StorePassLeft(P1, Q1)) f.PassLastOn();
    return 5705;
  }
  if (Reads(Q1, "i")) {
    if (Reads(P, "f")) return f.Store({P, Raised(d0, u0), Q1}), 5710;
    return f.Store({P1, Q1}), 5710;
  }
  if (Reads(Q1, "j")) {
    CharCell p = P1;
    f.LowerTop(p, h / 4);
    return f.Store({p, Q1}), 5715;
  }
  // The tests on u1 here and d1 below also keep a U or D that was not read from being used.
  if (u1 > 0 && !Low(U)) return PassRight(U, f.Read(u1, E)), 5720;
  if (d1 > 0 && !Low(D)) return PassRight(D, f.Read(d1, E)), 5725;
  if (!Low(P1) || (Reads(P1, "0") && Reads(P, "("))) return PassRight(P1, Q1), 5730;
  if (Reads(P, "tf7T") && Reads(Q, "bk")) {
    // With two downward notches the "b" or "k" is kept as read; otherwise a changed copy is
    // stored.
    if (T >= 2) return f.Store({P, Q}), 5735;
    CharCell q = Q;
    f.CutFarQuarter(q);
    return f.Store({P, q}), 5735;
  }
  if (!Low(P)) return PassRight(P, Q), 5740;
  const CharCell H = f.Read(0, h / 2);
  if (Reads(H, "Zg")) return PassRight(H, f.Read(h / 2, E)), 5745;
  const auto shape = [](const CharCell& c) { return Reads(c, "D0CdeS") || Digit29(c); };
  // The u0 cut is taken if its left piece is in the list, otherwise the d0 cut, whose left piece
  // must then pass the same test.
  const bool useUp = shape(P1);
  const CharCell& G1 = useUp ? P1 : P;
  const CharCell& G2 = useUp ? Q1 : Q;
  if (!shape(G1)) return 5800;
  if (d1 > 0) return Three(G1, f.Rel(G1), d1), 5750;
  return Digit(G2) && f.Store({G1, G2}) ? 5755 : 5800;
}

}  // namespace

i32 TwoNotchSmallBothSides(const SegFrame& f) {
  const auto up = f.Cut(f.Up(0));
  if (f.w <= 24) return Narrow(f, up);
  // Filled by position: P, Q, D, U and G38 start empty and hashRan keeps its default of false. P
  // and Q are set just below, before Run uses them.
  Wide r{f, f.w, f.h, f.E, f.T, f.Down(0), f.Down(1), f.Up(0), f.Up(1), f.item.code[0], up.P, up.Q, {}, {}, {}, {}, {}};
  const auto down = f.Cut(r.d0);
  r.P = down.P;
  r.Q = down.Q;
  return r.Run();
}
