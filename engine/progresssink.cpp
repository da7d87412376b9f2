/*
 * Defines the report texts and the default event-loop pass between steps.
 */
#include "engine/progresssink.h"

#include <QCoreApplication>

const char *const CProgressSink::kStart = "START";
const char *const CProgressSink::kSuccess = "SUCCESS";
const char *const CProgressSink::kEnd = "END";
const char *const CProgressSink::kKindCombo = "COMBO";

void CProgressSink::afterReport()
{
    // Without an application object, runs proceed with no event processing.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}
