# The Hangul syllable ga: the consonant giyeok, then the vowel a with its tick.
# inkrec-cli: --lang 101:0x100 --cands 5
18,28 30,28 42,28 46,32 44,44 40,56 34,68 26,78
66,18 66,32 66,46 66,60 66,74 66,86
66,50 74,50 82,50
