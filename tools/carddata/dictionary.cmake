# The dictionary inputs of the classifier file: the English words of the
# Debian packages wamerican and wbritish (SCOWL's American and British
# spellings, names and places among them), the Chinese bigrams from the word frequencies of
# python3-jieba, and the syllable and traditional-character lists in data/.
# The package files are pinned by their hashes, so the file never changes
# with whatever happens to be installed: a missing or different list stops
# the configuration.
set(CARDDATA_PINYIN_LIST ${CMAKE_CURRENT_SOURCE_DIR}/data/pinyin.txt)
set(CARDDATA_TRAD_LIST ${CMAKE_CURRENT_SOURCE_DIR}/data/trad.txt)

function(carddata_pinned_input path package hash)
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "${path} is missing: install the Debian package ${package} "
                        "(scripts/install-deps.sh) to write ClassifierCard.dat")
  endif()
  file(SHA256 ${path} found)
  if(NOT found STREQUAL hash)
    message(FATAL_ERROR "${path} is not the file of ${package} that ClassifierCard.dat is written from")
  endif()
endfunction()

set(CARDDATA_WORD_LIST /usr/share/dict/american-english)
carddata_pinned_input(${CARDDATA_WORD_LIST} "wamerican 2020.12.07-2"
  9f513f1ceadb6a01c5485b7dbdfd5118dc66cd70b59cae2851292112d4066a32)
set(CARDDATA_BRITISH_WORD_LIST /usr/share/dict/british-english)
carddata_pinned_input(${CARDDATA_BRITISH_WORD_LIST} "wbritish 2020.12.07-2"
  7424d6682301dc86f73b0a5c8c53f0ba4c9f0a41fb2d1cb7e5fe7f8a04f15fb0)
set(CARDDATA_BIGRAM_LIST /usr/lib/python3/dist-packages/jieba/dict.txt)
carddata_pinned_input(${CARDDATA_BIGRAM_LIST} "python3-jieba 0.42.1-3"
  7197c3211ddd98962b036cdf40324d1ea2bfaa12bd028e68faa70111a88e12a8)

set(CARDDATA_DICTIONARY_ARGS --words ${CARDDATA_WORD_LIST} --words ${CARDDATA_BRITISH_WORD_LIST}
  --pinyin ${CARDDATA_PINYIN_LIST} --bigrams ${CARDDATA_BIGRAM_LIST} --trad ${CARDDATA_TRAD_LIST})
set(CARDDATA_DICTIONARY_FILES ${CARDDATA_WORD_LIST} ${CARDDATA_BRITISH_WORD_LIST} ${CARDDATA_PINYIN_LIST}
  ${CARDDATA_BIGRAM_LIST} ${CARDDATA_TRAD_LIST})
