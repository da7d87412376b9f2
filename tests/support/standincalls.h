#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QStringList>

#include <functional>

// The services of the pages that are still stand-ins report on the logging
// category "kalimar.standin" that they were called. This collects the calls in
// their order; `state` adds what the screen holds at the moment of each call.
class StandInCalls
{
public:
    using State = std::function<QString(const QString &call)>;

    explicit StandInCalls(State state = [](const QString &) { return QString(); }) : state(std::move(state))
    {
        active = this;
        QLoggingCategory::setFilterRules(QStringLiteral("kalimar.standin.debug=true"));
        previous = qInstallMessageHandler(&StandInCalls::handle);
    }
    ~StandInCalls()
    {
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
        active = nullptr;
    }

    // The calls without the state.
    QStringList names() const
    {
        QStringList out;
        for (const QString &c : calls)
            out << c.section(QLatin1Char('|'), 0, 0);
        return out;
    }

    QStringList calls;

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (active && qstrcmp(context.category, "kalimar.standin") == 0) {
            active->calls << message + active->state(message);
            return;
        }
        if (active && active->previous)
            active->previous(type, context, message);
    }

    static inline StandInCalls *active = nullptr;
    State state;
    QtMessageHandler previous = nullptr;
};
