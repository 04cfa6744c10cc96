// The result clean-up after categorization and the operations it is made of.
#pragma once
#include "records/card_records.h"

// 1 when c is one of the usual characters of a given name.
i32 IsFrequentChnLastName(u16 c);
// Counts the CJK units of [start, end) that SimplifiedChs changes (traditional)
// and the others; 0 for an empty range.
i32 GetSimpAndTradChnNumInLine(LayoutContext* ctx, const u16* text, i32 start, i32 end, i32* simplified,
                               i32* traditional);
// Repairs a web or e-mail address in place.
void VerifyWebsiteEmail(u16* text);
// Look-alike letters inside long digit runs become digits.
void ChangeCharToNumericBetweenNumForEmail(u16* text);
// Replaces a bad name line by a better "other" line.
void CheckExactName(ResultText* r);

// Per-line rules of the clean-up.
void CleanEmailLine(u16* text);
// 1 when the web line reads as an e-mail address instead.
i32 CleanWebLine(u16* text);
void CleanTitleLine(ResultText* r, i32 line);
void CleanAddressLine(LayoutContext* ctx, u16* text);
void CleanOtherLine(ResultText* r, i32 line);

// The device maker's own two-character company name, which marks a company
// line on its cards.
inline constexpr char16_t kMakerCompanyName[] = u"晟曦";
