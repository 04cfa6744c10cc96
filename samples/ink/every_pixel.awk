# Draws an ink file as a screen that reports each pixel the pen moves to: each
# stroke's points k times the file's, joined one pixel at a time. With d, a
# point closer than d to the last point kept is dropped (each stroke keeps its
# first and last point).
#   awk -v k=4 -v d=4 -f samples/ink/every_pixel.awk samples/ink/letter_a.ink
function round(v) { return int(v + 0.5) }
function add(x, y) { if (n == 0 || x != xs[n] || y != ys[n]) { n++; xs[n] = x; ys[n] = y } }
BEGIN { if (k == "") k = 1 }
/^#/ || NF == 0 { next }
{
  n = 0
  for (i = 1; i <= NF; i++) {
    split($i, p, ",")
    x = p[1] * k; y = p[2] * k
    # Eight looks a pixel, so that no pixel the pen crosses is missed.
    steps = i == 1 ? 0 : 8 * ((x - px) ^ 2 > (y - py) ^ 2 ? x - px : y - py)
    if (steps < 0) steps = -steps
    if (i == 1) add(x, y)
    for (j = 1; j <= steps; j++) add(round(px + (x - px) * j / steps), round(py + (y - py) * j / steps))
    px = x; py = y
  }
  line = xs[1] "," ys[1]; kx = xs[1]; ky = ys[1]
  for (i = 2; i <= n; i++) {
    if (i < n && (xs[i] - kx) ^ 2 + (ys[i] - ky) ^ 2 < d * d) continue
    line = line " " xs[i] "," ys[i]; kx = xs[i]; ky = ys[i]
  }
  print line
}
