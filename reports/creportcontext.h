#pragma once

#include "engine/calcrecords.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

// What a report writer reads besides the records of the run. The result
// window gathers it from the pages, the calculation input and the settings
// when the user asks for the report, so the writers need no window and the
// boxes' state at writing time is what counts.
struct CReportContext
{
    // The path a cancelled save dialog gives: nothing is written.
    static const QString kNotSave;

    // The workbook to write (CResultForm::CreateFile), or kNotSave.
    QString path;
    // Voltage class of the line as the task page stores it ("110"), and the
    // text of "lineComboBox".
    QString lineVoltage;
    QString lineName;
    // Names of the rows of the task page's segment table, in table order.
    QStringList segmentNames;
    // Text of "schemeComboBox": the description of the chosen scheme.
    QString schemeText;
    // The main window's interrupt flags as it holds them: position k,
    // counted from 1, belongs to the k-th segment; element 0 is not used.
    QVector<int> interruptFlags;
    // maxTime and nominTime of the calculation settings, min.
    double maxTime = 0;
    double nominTime = 0;
    // The simulated minutes after which the run ended whatever was still
    // iced (the alternating-current and ground-wire runs: 240); 0 for a run
    // that went on to maxTime.
    double stopTime = 0;
    // The parameter page's controlled-rectifier flag (upgRun): the last run
    // was of kind "UP", so the DC report adds its sheet of supply powers.
    bool upgRun = false;
    // The run drove the current the user gave, not its scheme's: no supply
    // powers were worked out, so none are shown.
    bool givenCurrent = false;
    // The two schemes of a combined melting (raschet.scheme1 and scheme2):
    // scheme code and description; empty when there is none.
    struct Scheme
    {
        QString code;
        QString description;
    };
    Scheme scheme1;
    Scheme scheme2;
    // "CalcWightLoadCheckBox" is ticked: the mechanical-load sheet is added.
    bool mechanicalSheet = false;
    // Span length "L_proleta" and sag "S_provesa", m.
    double spanLength = 0;
    double sag = 0;
    // Span loads of the last span-load calculation, one per segment.
    QList<TWightLoadOut> wightLoadOut;

    bool notSave() const { return path == kNotSave; }
    // "ВЛ " + voltage class + " кВ " + line name.
    QString lineText() const;
    // The lists may be shorter than the run when page 1 changed after it: a
    // segment they do not cover has an empty name and no interrupt flag.
    QString segmentName(int i) const;
    bool interrupted(int i) const;
    // Time outside what the settings allow: above maxTime, or 0.
    bool timeOutside(double time) const { return time > maxTime || time == 0; }
    // maxTime with up to six significant digits and no trailing zeros.
    QString maxTimeText() const;
    // The run stopped before maxTime: a segment still iced then melts in
    // more than stopTime minutes, which is all the report may say of it.
    bool stoppedShort() const { return stopTime > 0 && stopTime < maxTime; }
    QString nominTimeText() const;
};

// What became of a report: the result window opens or archives a workbook
// only when one was written.
struct CReportOutcome
{
    enum Result {
        NotSaved, // the save dialog was cancelled: nothing was made
        Written,
        Failed    // the workbook could not be written; error says why
    };

    // Title of the box that tells of a failed save.
    static const QString kFailureTitle;

    Result result = NotSaved;
    QString path;
    QString error;

    bool written() const { return result == Written; }
    // Text of the box for a failed save: the path and the reason.
    QString failureText() const;
};
