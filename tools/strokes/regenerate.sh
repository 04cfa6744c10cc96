#!/bin/sh
# Rebuilds inkrec/core/template_tables.cpp from tools/strokes/data.
# Run from anywhere; uses its own build directory build-strokes/.
set -e
root="$(cd "$(dirname "$0")/../.." && pwd)"
cmake -S "$root" -B "$root/build-strokes" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build-strokes" --target strokes_build -j 3
"$root/build-strokes/tools/strokes/strokes_build" "$root/tools/strokes/data" \
  "$root/inkrec/core/template_tables.cpp"
echo "wrote inkrec/core/template_tables.cpp"
