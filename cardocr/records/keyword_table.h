// The fixed title, company and field-label words, built once per engine.
#pragma once
#include "records/krd_types.h"

struct KeywordTable {
  i32 chsTitleNum;
  i32 engTitleNum;
  i32 engCompanyNum;
  i32 engLabelNum;
  u16 chsTitle[100][3];
  char engTitle[200][16];
  char engCompany[20][16];
  char engLabel[50][16];
};
