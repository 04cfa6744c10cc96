// The built-in model: the bytes of hw_model.bin, which tools/hwmodel builds
// from the stroke sources. The assembler includes the file whole, so the
// library carries it as read-only data without a generated source.
#include "template/hw_recognize.h"

#ifndef HW_MODEL_BIN
#error "HW_MODEL_BIN names the model file"
#endif

asm(".section .rodata\n"
    ".balign 16\n"
    ".globl _HWModel\n"
    ".type _HWModel, @object\n"
    "_HWModel:\n"
    ".incbin \"" HW_MODEL_BIN "\"\n"
    ".size _HWModel, . - _HWModel\n"
    ".previous\n");
