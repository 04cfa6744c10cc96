// The English character classifier: 60 classes of letters, digits and
// symbols, read from the context's image into its record.
#pragma once
#include "records/char_recog_records.h"
#include "records/krd_types.h"
#include "records/template_card.h"

inline constexpr i32 kEngFirstProtos = 12;   // per class
inline constexpr i32 kEngSecondProtos = 8;   // per class
inline constexpr i32 kEngFirstRecord = 20;   // zone[16], aspect, 3 unused
inline constexpr i32 kEngSecondRecord = 32;  // u32 radius, i8 value[28]
inline constexpr i32 kEngProjected = 28;
inline constexpr i32 kEngDirFea = 64;
inline constexpr i32 kEngPreCentres = 64;
inline constexpr i32 kFirstDigitClass = 6;  // classes 6 to 15 are "0" to "9"

// Full classifier and the digits-only one.
void RecogEng(CharRecogContext* context, CharRecogRecord* record);
void RecogNum(CharRecogContext* context, CharRecogRecord* record);
// Punctuation by shape; sets confidence and count, returns the code.
u16 SymbRecog(CharRecogContext* context, CharRecogRecord* record);

// Smooths and bounds the context's image (its width and height become the
// ink's), then the 17-byte zone and 64-byte direction features; 1 when both
// were computed.
i32 GetEngFea(CharRecogContext* context, u8* zoneFea, u8* dirFea);
u16 EngPreDis(const u8* a, const u8* b);
u16 EngFstDis(const u8* a, const u8* b);
u16 EngSndDisChar(const i8* a, const i8* b, i32 n);
void LdaTransForm(const u8* in, const i8* matrix, i8* out, i32 inCount, i32 outCount);

void EngRecogFst(TemplateCard* card);
// The confidence of the ordered candidates from their score gap and the best
// prototype's radius, before the notch check.
i32 FirstConfidence(const TemplateCard* card, bool digitsOnly);
void EngRecogSnd(TemplateCard* card, CharRecogRecord* record);
// Lowers the confidence of a reading whose notches or shape do not fit its
// class; w and h are the bounded image's size.
void AdjustConf(TemplateCard* card, CharRecogRecord* record, i32 width, i32 height);
