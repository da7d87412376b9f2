#pragma once

#include "database/openedrow.h"

#include <functional>

class QComboBox;
class QWidget;

namespace OpenedRow {

// fetch, telling the user what kept the window from opening: a row gone
// meanwhile is the warning "Внимание" CDataBase::alreadyGoneText() over
// `over`, after which `reread` shows the list or tree as the database now
// holds it; a read that failed is told once (a lost, busy or late server
// by the connection-lost handler, another refusal as critical "Ошибка" with
// its reason). True only when the row was read.
bool read(QWidget *over, const QString &sql, const QStringList &params, QStringList *cells,
          const std::function<void()> &reread);

// A chooser's state as a field text EditedRow compares and a save writes:
// the id its current entry holds, empty when no entry is current (the
// widget counterpart of `ticked`).
QString chosen(const QComboBox *box);

} // namespace OpenedRow
