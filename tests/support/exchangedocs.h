#pragma once

#include "exchange/cmerge.h"
#include "exchange/exchangefile.h"

#include <QByteArray>
#include <QString>

// Small exchange files written by hand for the merge and import tests.
namespace ExchangeDocs {

// An exchange file around the given row elements.
inline QByteArray xml(const QString &body)
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<NewDataSet>\n") + body
            + QStringLiteral("\n</NewDataSet>\n"))
        .toUtf8();
}

// As the import window's tree gives it with every item ticked.
inline Merge::Selection everything(const Exchange::Document &doc)
{
    Merge::Selection s;
    for (const Exchange::Row &r : doc.rows(Exchange::station())) {
        s.stations << r.value(QStringLiteral("id"));
        s.stationNames << r.value(QStringLiteral("name"));
    }
    for (const Exchange::Row &r : doc.rows(Exchange::substation()))
        s.substations << r.value(QStringLiteral("sbs_id"));
    for (const Exchange::Row &r : doc.rows(Exchange::line()))
        s.lines << r.value(QStringLiteral("l_id"));
    return s;
}

} // namespace ExchangeDocs
