#pragma once

#include "engine/calcrecords.h"
#include "engine/dcrecords.h"

#include <QList>
#include <QString>

// The results of the last run that the parameter page and the result window
// cannot hold: the variants of an automatic choice, the passes of a combined
// melting, the supply regimes of the rectifier installations and the
// messages of the melting-transformer calculation. The runs empty and fill
// the lists, the report writers read them; they stay until the next run
// changes them, so a report can be written any number of times.
class CReport
{
public:
    CReport() = default;

    // Segment inputs per computed variant, in the order of the task page's
    // segment table (2n records per scheme after an automatic choice: the
    // normal cooling regime, then the worst).
    QList<QList<TULin>> listTULin;
    // Two per variant: the scheme code, then its description.
    QList<QString> listNames;
    // Direct-current results, and their full detail entry for entry.
    QList<TREZ_PG> listRezPG;
    QList<TREZ_PG_POLN> listRezPGPoln;
    // One per pass of a combined alternating-current melting.
    QList<TREZ_PG_AC> listRezPGAC;
    // Supply regimes of the rectifier installations of substations 1 and 2,
    // appended together: an all-zero regime, then the computed one.
    QList<tTYPE_Regim> listRegim1;
    QList<tTYPE_Regim> listRegim2;
    // Messages of the supply-regime calculation: "", then the message.
    QList<QString> listErrors;
};

// The one result holder of the program, built before main runs.
extern CReport Report;
