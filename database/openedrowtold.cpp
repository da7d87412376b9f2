/*
 * Turns the outcome of a fetch into a plain yes or no, after telling the user why a row is
 * unavailable.
 */
#include "database/openedrowtold.h"

#include "common/cui.h"
#include "database/cdatabase.h"

#include <QComboBox>

namespace OpenedRow {

bool read(QWidget *over, const QString &sql, const QStringList &params, QStringList *cells,
          const std::function<void()> &reread)
{
    // Must be taken before the fetch, since the failure box depends on the count staying unchanged
    // across it.
    const int losses = DataBase.connectionLosses();
    QString failure;
    switch (fetch(sql, params, cells, &failure)) {
    case Found::Row:
        return true;
    case Found::Failed:
        // A lost connection or a busy server has been told once already.
        if (DataBase.connectionLosses() == losses)
            CUi::critical(over, QStringLiteral("Ошибка"), failure);
        return false;
    case Found::Gone:
        break;
    }
    CUi::warning(over, QStringLiteral("Внимание"), CDataBase::alreadyGoneText());
    // Calling an empty std::function would throw.
    if (reread)
        reread();
    return false;
}

QString chosen(const QComboBox *box)
{
    // Without the index test, no selection would read as "0", because an invalid QVariant converts
    // to 0.
    return box->currentIndex() >= 0 ? QString::number(box->currentData().toInt()) : QString();
}

} // namespace OpenedRow
