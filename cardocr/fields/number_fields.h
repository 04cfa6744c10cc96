// Clean-up of the number fields: splitting lines of several numbers,
// extensions, country codes and postcodes.
#pragma once
#include "records/card_records.h"

// Splits 8-digit numbers off the end of a telephone or fax line into new
// lines.
void SegmentMultiLinePhoneNumber(LayoutContext* ctx, i32 line);
// The same for 11-digit mobile numbers.
void SegmentMultiLineMobilePhoneNumber(LayoutContext* ctx, i32 line);
// Turns at most one hyphen before an extension into the dialling pause p.
void ChangeHyphenToP(u16* text);
void CheckCountryCodeForPhoneNumber(u16* text);
void CheckCountryCodeForMobilePhoneNumber(u16* text);
void AddPlusOnPhoneNumber(u16* text);
// Whether the number's first digits start as given; a text that ends before
// a differing digit answers 1.
i32 IsCountryCode8X(const u16* text, i32 d);
i32 IsCountryCode0086(const u16* text);
i32 IsCountryCode8XY(const u16* text, i32 x, i32 y);
// Checks the postcode lines and adds the postcodes found in address and
// "other" lines as lines of their own.
void CheckPostcode(ResultText* r);
