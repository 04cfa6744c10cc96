// Stand-in for the size and case analysis until it lands: cases stay as read.
#include "pipeline/case_analysis.h"

void BaseLineAnalysis(LayoutContext*) {}

int IsPunc(u16 code)
{
    return code == ',' || code == '-' || code == '.' || code == ':' || code == '_';
}
