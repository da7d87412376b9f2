#pragma once

#include "tests/support/networkprogram.h"

#include <QStringList>

// One logger's rows ("level|message", or with another character between
// level and message) written since the last call.
struct NewLogs
{
    int seen = 0;
    QStringList next(const QString &logger, QChar between = QLatin1Char('|'))
    {
        QStringList out;
        const QStringList rows = NetworkProgram::logRows();
        for (int i = seen; i < rows.size(); ++i)
            if (rows[i].section(QLatin1Char('|'), 1, 1) == logger)
                out << rows[i].section(QLatin1Char('|'), 0, 0) + between + rows[i].section(QLatin1Char('|'), 2);
        seen = rows.size();
        return out;
    }
};
