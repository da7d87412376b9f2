#pragma once

#include "tests/support/networkprogram.h"

#include <QStringList>

// One logger's rows ("level|message") written since the last call.
struct NewLogs
{
    int seen = 0;
    QStringList next(const QString &logger)
    {
        QStringList out;
        const QStringList rows = NetworkProgram::logRows();
        for (int i = seen; i < rows.size(); ++i)
            if (rows[i].section(QLatin1Char('|'), 1, 1) == logger)
                out << rows[i].section(QLatin1Char('|'), 0, 0) + QLatin1Char('|') + rows[i].section(QLatin1Char('|'), 2);
        seen = rows.size();
        return out;
    }
};
