#pragma once

#include <QString>
#include <QVariant>

class QComboBox;

// What a chooser of an edit window does with the value its row holds. The
// entry of that value becomes current; a value the chooser does not offer
// (its catalogue row deleted, a wind speed typed on the page, a network
// outside the administrator's own) becomes an entry of its own, so the
// window shows the row as it is and a save writes the value back unchanged
// unless the user picks another entry. Falling back to the first entry
// would store a value nobody chose.
namespace StoredChoice {

// How a value is shown that no catalogue row holds: «нет в справочнике
// (1003)», the id as stored; the words first, so that a narrow cell that
// cuts the text short still says it.
QString missing(int id);
QString missing(const QString &stored);

// `found` is the caller's own look-up of the stored value among the entries
// (findData, findText, …). Found: that entry becomes current. Not found: an
// entry `shown` with `data` is appended and becomes current. The current
// index is returned. Signals of the box are sent as for any change.
int select(QComboBox *box, int found, const QString &shown, const QVariant &data);

// Whether entry `index` is one that select() added for a value not offered.
bool kept(const QComboBox *box, int index);

} // namespace StoredChoice
