// The built-in model: the bytes of hw_model.bin, which tools/hwmodel builds
// from the stroke sources, directly followed by the HMM model that
// tools/hwhmm trains (hw_hmm_model.bin). The assembler includes the files
// whole, so the library carries them as read-only data without a generated
// source.
#include "template/hw_recognize.h"

#if !defined(HW_MODEL_BIN) || !defined(HW_HMM_MODEL_BIN)
#error "HW_MODEL_BIN and HW_HMM_MODEL_BIN name the model files"
#endif

asm(".section .rodata\n"
    ".balign 16\n"
    ".globl _HWModel\n"
    ".type _HWModel, %object\n"  // "@" starts a comment for the ARM assembler
    "_HWModel:\n"
    ".incbin \"" HW_MODEL_BIN "\"\n"
    ".incbin \"" HW_HMM_MODEL_BIN "\"\n"
    ".size _HWModel, . - _HWModel\n"
    ".previous\n");
