// The field finders that TextCategorize runs over the card's lines, and the
// line tests they share. Lines are numbered through the blocks; start and
// end are positions in cardText.
#pragma once
#include "records/card_records.h"

// Titles.
i32 IsPossibleTitleLine(LayoutContext* ctx, KeywordTable* table, i32 line);
i32 FoundEngTitleKeyWord(LayoutContext* ctx, KeywordTable* table, i32 line);
i32 FoundChsTitleKeyWord(LayoutContext* ctx, KeywordTable* table, i32 start, i32 end);
// Records an untyped line as a title, or retypes it as an address when
// addressTest is set and the line holds enough digits.
void RecordPos(LayoutContext* ctx, LayoutNode* line, i32 index, i32 addressTest);

// Names.
i32 GetName(LayoutContext* ctx, KeywordTable* table);
i32 GetNameWithPos(LayoutContext* ctx, KeywordTable* table);
void SearchName(LayoutContext* ctx);
// Records line lineIndex into the three name slots.
void RecordName(LayoutContext* ctx);
// The same for the span [start, end) of that line.
void RecordNameSpan(LayoutContext* ctx, i32 start, i32 end);
void FindNameByDrPos(LayoutContext* ctx, i32 block);
void FindPossibleChsName(LayoutContext* ctx, i32* lines, i32* count);
i32 IsPossibleNameLine(LayoutContext* ctx, i32 line);
// The same test over [start, end).
i32 IsPossibleNameSpan(LayoutContext* ctx, i32 start, i32 end);
i32 NumChsInLine(LayoutContext* ctx, i32 line);
i32 IsPhDPos(LayoutContext* ctx, i32 pos);

// Companies and addresses.
i32 GetComByKey(LayoutContext* ctx, KeywordTable* table);
void GetAdd(LayoutContext* ctx, KeywordTable* table);
void FindCom(LayoutContext* ctx, KeywordTable* table);
i32 RecordCom(LayoutContext* ctx, KeywordTable* table, TextBlock* block, ResultText* result, i32 first);
i32 IsPossibleCompanyLine(LayoutContext* ctx, KeywordTable* table, i32 line);
i32 FoundEngComKeyWord(LayoutContext* ctx, KeywordTable* table, i32 start, i32 end);
// 1 for a range holding 有限公司, 2 for one holding only 公司, else 0.
i32 IsChnCoLtd(const u16* text, i32 start, i32 end);
i32 MaybeChnAddress(u16 first, u16 second);
u8 GetAddressKeyWordNum(const u16* text, i32 start, i32 end);

// Numbers and the remaining typed lines.
void GetOtherType(LayoutContext* ctx);
i32 IsNumericLine(const u16* text, i32 start, i32 end);

// The last steps.
void GetAllType(LayoutContext* ctx);
i32 OrganizeResult(LayoutContext* ctx, ResultText* result);
// 1 when b is to be read before a, else -1.
i32 CompareBoxCategorize(const BoundBox* a, const BoundBox* b);

// Title passes.
i32 GetPosByKey(LayoutContext* ctx, KeywordTable* table, i32* nameFound);
void RecordPosition(LayoutContext* ctx, TextBlock* block, i32 first);
void FindPos(LayoutContext* ctx);
TextBlock* GetPosLine(LayoutContext* ctx, TextBlock* nameBlock, i32* first);
