#pragma once

#include "reports/creportcontext.h"

class QWidget;

// The result window's side of a report: what the user is told of it.
namespace ReportUi {

// A workbook that could not be written is told in the critical box
// "Ошибка файла" with its path and the reason. True when a workbook was
// written (the result window then opens it or archives its path).
bool tell(QWidget *parent, const CReportOutcome &outcome);

} // namespace ReportUi
