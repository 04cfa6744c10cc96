// The template model: a 698-byte little-endian header whose offset table
// locates every data table relative to byte 698 (offset 0: table absent).
// HWX_OpenModel reads and checks the header and every present table once;
// the stages then read the tables through the view without further checks.
#pragma once
#include "core/types.h"

constexpr u32 HW_MODEL_VERSION = 3;
constexpr u32 HW_MODEL_HEADER_BYTES = 698;
constexpr u32 HW_MODEL_SLOTS = 48;

// Table slots the engine reads.
enum HWModelSlot : u32 {
  HW_SLOT_PROJ_PRODUCTS = 0,
  HW_SLOT_PROJECTION = 1,
  HW_SLOT_SEG_LAYOUT = 2,
  HW_SLOT_CODEBOOKS = 3,
  HW_SLOT_DIST_TABLE = 5,
  HW_SLOT_RANGE_C = 7,   // 7..10
  HW_SLOT_RANGE_D = 11,  // 11..14
  HW_SLOT_RANGE_A = 15,  // 15..20
  HW_SLOT_RANGE_B = 21,  // 21..26
  HW_SLOT_CLUSTER_FIRST = 27,
  HW_SLOT_CLUSTER_COUNT = 28,
  HW_SLOT_CLUSTER_CENTROID = 29,
  HW_SLOT_PROTO_CODES = 30,
  HW_SLOT_TEMPLATE_PROTO = 31,
  HW_SLOT_TEMPLATE_CODE = 32,
  HW_SLOT_CONVERT_KEYS = 38,
  HW_SLOT_CONVERT_VALUES = 39,
  HW_SLOT_SPECIAL = 40,  // 40..42
  HW_SLOT_SHAPE_DATA = 43,
  HW_SLOT_SHAPE_DATA2 = 44,
  HW_SLOT_SHAPE_CODES = 45,
  HW_SLOT_TRAD_SIMP = 46,
  HW_SLOT_RERANK_EXCLUDE = 47,
};

// Shape-class code lists: 3 lists of 10 codes, each stored XOR this mask.
constexpr u16 HW_SHAPE_CODE_MASK = 0x5A3C;
constexpr u32 HW_SHAPE_LIST_CODES = 10;
constexpr u32 HW_SHAPE_DATA_BYTES = 2048;
constexpr u32 HW_SHAPE_DATA2_BYTES = 20;
constexpr u32 HW_DIST_TABLE_ENTRIES = 512;
constexpr u32 HW_SEGMENTS = 64;
constexpr u32 HW_CLUSTER_CENTROID_BYTES = 16;

// The header fields the engine reads, and where the model lies.
struct HWTemplateModel {
  const u8* base;  // byte 0 of the model; the HMM model starts at base + size
  u32 size;
  u32 version;
  u8 featureType;
  u8 distTableKind;
  u8 rerankMode;
  u8 quantMode;
  u8 projFlags;
  u32 minWorkSize;
  u32 modeMask;
  u32 defaultRange;
  u32 nProto;
  u32 nTemplate;
  u32 extModeMask;
  u32 offsets[HW_MODEL_SLOTS];
  i16 rawDims;
  i16 dims;
  i16 projScale;
  i16 projShift;
  i16 nRangeA;
  i16 nRangeB;
  i16 nRangeC;
  i16 nRangeD;
  i16 nConvert;
  i16 convertWidth;
  i16 nSpecial;
  i16 segEnd[4];
  i16 schedule[5][4];
  i16 scheduleThresh[4];
  i16 clusterKeep[4];
};

// Reads the model at blob, of which length bytes may be read. 0 and a
// filled view for a sound model; -3 for none, a version other than 3, or a
// header or table that does not fit (then the view holds no model).
i32 HWX_OpenModel(const void* blob, u32 length, HWTemplateModel* model);
// Bytes the model declares for itself (its size field); 0 for none.
u32 HWX_DeclaredModelSize(const void* blob);

// Start of a present table, or null.
const u8* HWX_ModelTable(const HWTemplateModel* model, u32 slot);
// Little-endian element i of a table that validation has sized.
u16 HWX_TableU16(const u8* table, u32 i);
u32 HWX_TableU32(const u8* table, u32 i);
// Templates the code-range tables index (the prototypes when nTemplate is 0).
u32 HWX_TemplateCount(const HWTemplateModel* model);

i32 HWX_IsValidDic(const HWTemplateModel* model);
i32 HWX_ConfigIsSegQuant(const HWTemplateModel* model);
i32 HWX_ConfigIsQuant(const HWTemplateModel* model);
i32 HWX_ConfigIsDistTable(const HWTemplateModel* model);
i32 HWX_ConfigIsKind3(const HWTemplateModel* model);
i32 HWX_ConfigProjRows(const HWTemplateModel* model);
i32 HWX_ConfigProjPlain(const HWTemplateModel* model);
i32 HWX_ConfigProjVariant(const HWTemplateModel* model);
i32 HWX_ConfigProjBits23(const HWTemplateModel* model);
i32 HWX_IsExtMode(const HWTemplateModel* model, u32 mode);
i32 HWX_GetRerankMode(const HWTemplateModel* model);
u32 HWX_GetDefaultRange(const HWTemplateModel* model);

i32 HWX_IsSpecialCodeOn(u32 mode, u32 subLang, const HWTemplateModel* model, u16 code);
// Mask and sub-id of every row with this code, in row order, at most max.
i32 HWX_GetSpecialRows(const HWTemplateModel* model, u16 code, u32* masks, u32* subIds, i32 max);
i32 HWX_GetTradRows(const HWTemplateModel* model, u32* masks, u32* subIds, i32 max);
i32 HWX_GetSimpRows(const HWTemplateModel* model, u32* masks, u32* subIds, i32 max);
void HWX_FirstSpecialRow(const HWTemplateModel* model, u32* mask, u32* subId, u16 code);
i32 HWX_IsLowerFoldOn(const HWTemplateModel* model, u32 mode, u32 subLang);
i32 HWX_IsUpperFoldOn(const HWTemplateModel* model, u32 mode, u32 subLang);
i32 HWX_IsWidthFoldOn(const HWTemplateModel* model, u32 mode, u32 subLang);
