# The dictionary inputs of the classifier file: the English words of the
# Debian package wamerican and the syllable list in data/. The list is pinned
# by its hash, so the file never changes with whatever happens to be
# installed: a missing or different list stops the configuration.
set(CARDDATA_WORD_LIST /usr/share/dict/american-english)
set(CARDDATA_WORD_LIST_SHA256 9f513f1ceadb6a01c5485b7dbdfd5118dc66cd70b59cae2851292112d4066a32)
set(CARDDATA_PINYIN_LIST ${CMAKE_CURRENT_SOURCE_DIR}/data/pinyin.txt)

if(NOT EXISTS ${CARDDATA_WORD_LIST})
  message(FATAL_ERROR "${CARDDATA_WORD_LIST} is missing: install the Debian package wamerican "
                      "(scripts/install-deps.sh) to write ClassifierCard.dat")
endif()
file(SHA256 ${CARDDATA_WORD_LIST} CARDDATA_WORD_LIST_HASH)
if(NOT CARDDATA_WORD_LIST_HASH STREQUAL CARDDATA_WORD_LIST_SHA256)
  message(FATAL_ERROR "${CARDDATA_WORD_LIST} is not the list of wamerican 2020.12.07-2 (Debian 12) "
                      "that ClassifierCard.dat is written from")
endif()

set(CARDDATA_DICTIONARY_ARGS --words ${CARDDATA_WORD_LIST} --pinyin ${CARDDATA_PINYIN_LIST})
set(CARDDATA_DICTIONARY_FILES ${CARDDATA_WORD_LIST} ${CARDDATA_PINYIN_LIST})
