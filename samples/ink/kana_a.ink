# The hiragana a, written in three strokes, read as Japanese (hiragana,
# katakana and kanji).
# inkrec-cli: --lang 112 --lang 113 --lang 114 --cands 5
20,30 35,30 50,29 65,28 78,27
46,12 46,30 47,50 49,70 52,88
64,44 58,58 50,72 40,84 30,88 22,82 22,70 32,60 48,55 64,56 78,62 84,74 80,86 66,94 56,96
