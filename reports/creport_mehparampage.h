#pragma once

#include "reports/creport_style.h"
#include "reports/creportcontext.h"
#include "reports/cworkbook.h"

// The sheet "Механические параметры": per segment the iced wire and its load
// in a span. Every writer adds it when the parameter page asks for it.
class CReport_MehParamPage : public CReport_Style
{
public:
    static const QString kSheet; // "Механические параметры"

    // Adds and fills the sheet for the first n segments, then selects
    // "Отчет" again. A segment without a span-load result keeps its captions
    // and the sag, with empty value cells.
    void Add(CWorkbook *document, int n, const TULin *segments, const CReportContext &context);
};
