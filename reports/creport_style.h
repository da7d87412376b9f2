#pragma once

#include "reports/cworkbook.h"

// The thirty cell formats every report writer builds on, format 0 to 29.
// None sets a font: every cell keeps the workbook's default font. A cell that
// needs no styling takes a default CCellFormat, never one of these. Each
// writer derives from this class, so each carries its own set.
class CReport_Style
{
public:
    static constexpr int kFormatCount = 30;

    CReport_Style();

    // Format k, 0 to 29.
    const CCellFormat &format(int k) const { return formats[k]; }

private:
    CCellFormat formats[kFormatCount];
};
