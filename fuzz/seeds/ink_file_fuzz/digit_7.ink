# The digit 7: a bar and a slanted leg, in one stroke.
# inkrec-cli: --lang 130 --cands 3
28,22 40,22 52,22 64,22 74,22 70,31 65,41 60,51 55,61 51,71 48,80
