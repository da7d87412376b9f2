#include "common/storedchoice.h"

#include <QComboBox>

namespace StoredChoice {

namespace {

// Beside the entry's own data (an id, mostly): marks the entry added for a
// value the chooser does not offer.
constexpr int kKeptRole = Qt::UserRole + 64;

} // namespace

QString missing(int id)
{
    return missing(QString::number(id));
}

QString missing(const QString &stored)
{
    return QStringLiteral("нет в справочнике (%1)").arg(stored);
}

int select(QComboBox *box, int found, const QString &shown, const QVariant &data)
{
    if (found < 0 || found >= box->count()) {
        box->addItem(shown, data);
        found = box->count() - 1;
        box->setItemData(found, true, kKeptRole);
    }
    box->setCurrentIndex(found);
    return found;
}

bool kept(const QComboBox *box, int index)
{
    return index >= 0 && index < box->count() && box->itemData(index, kKeptRole).toBool();
}

} // namespace StoredChoice
