// Feature extraction of the template engine: cleaned ink is normalised in
// shape, drawn into a 64 x 64 direction grid, measured into raw feature
// blocks and projected to the model's `dims` bytes.
#pragma once
#include "core/types.h"
#include "template/hw_model.h"

constexpr i32 HW_GRID_SIDE = 64;
constexpr i32 HW_GRID_BYTES = HW_GRID_SIDE * HW_GRID_SIDE;
// Scratch after the raw vector: axis projections or maps, then the grid.
constexpr u32 HW_FEATURE_SCRATCH_BYTES = 4708;

// Direction bits of a grid cell: the steps of the lines drawn through it.
enum HWDirBit : u8 {
  HW_DIR_E = 0x01,
  HW_DIR_SE = 0x02,
  HW_DIR_S = 0x04,
  HW_DIR_SW = 0x08,
  HW_DIR_W = 0x10,
  HW_DIR_NW = 0x20,
  HW_DIR_N = 0x40,
  HW_DIR_NE = 0x80,
};

// Raw feature bytes of a type (1..5); 0 for any other type.
u32 HWX_FeatureSize(u32 type);

// Stages 1 to 4; work[0 .. dims-1] holds the projected vector. 1 or 0.
i32 HWX_ExtractFeatures(const u16* ink, const HWTemplateModel* model, u8* work, u32 size, i32* strokesOut);
// Stages 1 to 3 into work[0 .. F-1]. 1 or 0.
i32 HWX_ExtractRawFeatures(const u16* ink, u8* work, u32 size, i32* strokesOut, u32 type);

// Normalises cleaned ink (coordinates 0..511) in place into the 64 frame and
// draws the pen-down direction grid into buffer (4,096 bytes, after 2,048 or
// 4,096 bytes of projections). Answers the strokes, 0 on failure.
i32 HWX_NormalizeShape(u16* ink, u8* buffer, u32 type);
i32 HWX_NormalizeMoment(u16* ink, u8* buffer, u32 type);
i32 HWX_NormalizeCentroid(u16* ink, u8* buffer);

void HWX_DrawDirectionLine(u8* grid, i32 x1, i32 y1, i32 x2, i32 y2);
void HWX_DrawDirectionGrid(const u16* ink, u8* grid);
void HWX_DrawPenUpLines(const u16* ink, u8* grid);

// Clears size bytes of vector and runs the type's block list; sqrtScratch
// holds 256 bytes for the zone-orientation table.
void HWX_ComputeFeatureBlocks(u32 size, u8* vector, const u16* ink, u8* grid, u32 type, u8* sqrtScratch);

// Block functions over a drawn grid; each answers the bytes it wrote.
i32 HWX_PeripheralEdges(const u8* grid, u8* out);
i32 HWX_PeripheralEdgesWide(const u8* grid, u8* out);
i32 HWX_CentralLayers(const u8* grid, u8* out);
i32 HWX_DiagonalLayers(const u8* grid, u8* out);
i32 HWX_DiagonalEdges(const u8* grid, u8* out);
i32 HWX_DiagonalEdgesHalf(const u8* grid, u8* out);
// mode 0: rows and columns; 2: diagonal families; 3: diagonals of 64 - i cells.
i32 HWX_CrossingDensity(const u8* grid, u8* out, i32 mode);
i32 HWX_DirectionPresence(const u8* grid, u8* out);
i32 HWX_ZoneOrientation(const u8* grid, u8* out, u8* sqrtScratch);

// Projects the raw vector in place; accumulators live in scratch.
void HWX_ProjectFeatures(u8* vector, const HWTemplateModel* model);
