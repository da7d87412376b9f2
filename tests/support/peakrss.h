#pragma once

#include <QFile>
#include <QRegularExpression>

// The peak resident memory of this process (Linux): reset() starts a new
// peak from what is resident now; kilobytes() reads it.
namespace PeakRss {

inline qint64 field(const char *name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("%1:\\s*(\\d+) kB").arg(QLatin1String(name)))
            .match(QString::fromLatin1(status.readAll()));
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}

// False where the kernel cannot reset the peak.
inline bool reset()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

inline qint64 kilobytes()
{
    return field("VmHWM");
}

inline qint64 residentKilobytes()
{
    return field("VmRSS");
}

} // namespace PeakRss
