#include "core/top20.h"

u16 _ucMinModels[20];
u16 _unMinDist[20];
u16 _cModelInfo[20];

void ClearTop20() {
  for (int i = 0; i < 20; ++i) {
    _ucMinModels[i] = 5;
    _unMinDist[i] = 5000;
    _cModelInfo[i] = 0;
  }
}
