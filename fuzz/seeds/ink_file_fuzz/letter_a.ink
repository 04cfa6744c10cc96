# A lower-case a written in one stroke, on a 100 x 100 pad.
# inkrec-cli: --lang 0:0xC --cands 5
62,38 55,33 46,31 37,34 31,42 29,53 32,63 40,69 50,68 58,60 62,50 63,40 63,52 64,63 67,70 71,71
