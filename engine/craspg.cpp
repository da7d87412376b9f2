/*
 * Translates enumeration values to and from their text keys through Qt's meta-object data, and
 * passes a run's reports to the progress sink. The public lookups differ only in the enumeration
 * they hand to two shared helpers. Result and Update also give the sink its event-loop pass, which
 * CycleEnd does not.
 */
#include "engine/craspg.h"

#include "engine/progresssink.h"

#include <QMetaEnum>

namespace {

int valueOfKey(const QMetaEnum &e, const QString &key)
{
    if (key.isEmpty())
        return -1;
    bool ok = false;
    const int value = e.keyToValue(key.toLatin1().constData(), &ok);
    // keyToValue also takes scoped keys ("CRasPG::U110"); only the bare key counts.
    if (!ok || QLatin1String(e.valueToKey(value)) != key)
        return -1;
    return value;
}

QString keyOfValue(const QMetaEnum &e, int value)
{
    const char *key = e.valueToKey(value);
    return key ? QString::fromLatin1(key) : QString();
}

} // namespace

int CRasPG::classUByKey(const QString &key)
{
    return valueOfKey(QMetaEnum::fromType<TClassU>(), key);
}

int CRasPG::schemeByKey(const QString &key)
{
    return valueOfKey(QMetaEnum::fromType<TCxPG>(), key);
}

QString CRasPG::classUKey(int value)
{
    return keyOfValue(QMetaEnum::fromType<TClassU>(), value);
}

QString CRasPG::schemeKey(int value)
{
    return keyOfValue(QMetaEnum::fromType<TCxPG>(), value);
}

void CRasPG::Result(const QString &text, int item)
{
    if (!progress)
        return;
    progress->onResult(text, item);
    // Comes after the report, so the sink has it before events run; a button handled here can set
    // stopLine or exitFlag, which the caller must test afterwards.
    progress->afterReport();
}

void CRasPG::CycleEnd(int item, bool melted)
{
    if (progress)
        progress->onCycleEnd(item, melted);
}

void CRasPG::Update(double time, double current, int item)
{
    if (!progress)
        return;
    progress->onUpdate(time, current, item);
    progress->afterReport();
}
