# The kanji hon (book, origin): a long horizontal, the vertical, the two
# sweeps and the short bar across the foot, read as Japanese kanji.
# inkrec-cli: --lang 114 --cands 5
14,32 30,32 50,31 70,30 86,30
50,8 50,30 50,52 50,74 50,94
48,34 40,48 30,62 20,74 12,80
52,34 60,48 70,62 80,72 90,78
32,70 50,70 68,69
