/*
 * Puts a failed report's error in a critical box; written tells the caller whether a workbook
 * exists.
 */
#include "reports/creportui.h"

#include "common/cui.h"

namespace ReportUi {

bool tell(QWidget *parent, const CReportOutcome &outcome)
{
    if (outcome.result == CReportOutcome::Failed)
        CUi::critical(parent, CReportOutcome::kFailureTitle, outcome.failureText());
    return outcome.written();
}

} // namespace ReportUi
