// Where the card lies in the deskewed, upright picture, and what the host
// gets back of it: the crop box, the cropped colour card, the block images
// and the block of each line.
#pragma once
#include "records/card_records.h"

inline constexpr i32 kThumbWidth = 320;
inline constexpr i32 kThumbHeight = 240;
inline constexpr size_t kThumbBytes = kThumbWidth * kThumbHeight;

// The text area's columns and the rows spanned by the result lines.
BoundBox TextBoxOfLines(const BoundBox& textArea, const ResultText* result);
// The box of the result lines, columns and rows.
BoundBox LinesExtent(const BoundBox& textArea, const ResultText* result);

// The crop box: from the card border found on the thumbnail where it is
// trustworthy (useTextBox 0), else the text box widened by 30 pixels and
// clamped to the card. crop holds the border's side box on entry.
void GetCardROIRect(BoundBox textBox, const ResultText* result, double sx, double sy, const u8* sides, int useTextBox,
                    BoundBox* crop);

// Copies the crop box of the width x height colour card into dst, packed,
// turned upside down again for the host. The box is kept inside the card;
// false when nothing of it is left.
bool CropColorCard(const u8* card, i32 width, i32 height, BoundBox* crop, u8* dst, i32* outWidth, i32* outHeight);

void FillResultImage(const LayoutContext* ctx, ResultImage* image);
// blockOfLine: the first reported block that holds each line, else 255.
void AssignLineBlocks(ResultText* result, const ResultImage* image);
