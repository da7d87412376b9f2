#pragma once

#include "common/referencetypes.h"
#include "engine/calcrecords.h"

#include <QList>
#include <QString>

// Phase distances of a line whose tower type is not known, m.
constexpr double kDefaultOporaAB = 9.0;
constexpr double kDefaultOporaBC = 5.39;
constexpr double kDefaultOporaCA = 8.6;

// The input of the calculation being prepared. The pages, the run, the
// reports and the archive read and write it through mainForm; "Новый расчет"
// puts it back into its empty state with reset().
struct tRaschet
{
    // Scheme code: a key of the scheme kinds or "cAuto_DC", "cCombo_DC",
    // "cCombo_AC"; kept by "Новый расчет".
    QString NameScheme;
    // Voltage class of the chosen line: VOLTAGE name (kV, "110") and vlt_id.
    QString lineVoltage;
    int lineVoltageId = -1;
    // Values handed between a row of the parameter page and the X_уд
    // calculator: X_уд (Ohm/km), wire diameter (cm), wires per phase.
    double Xud = 0;
    double dpr = 0;
    int p_count = 0;
    // The archived calculation the input was restored from; 0 = none.
    int task_id = 0;
    // The two schemes of a combined melting; scheme_id -1 = none.
    tSCHEME scheme1;
    tSCHEME scheme2;
    // Tower type of the line; id 0 = distances typed or the defaults.
    tTYPE_Opory Opora;
    // Voltage classes (vlt_id) of the feeding systems; -1 = none.
    int Uclass1 = -1;
    int Uclass2 = -1;
    // Melting transformers of rectifier installations 1 and 2; id below 1 = none.
    tTYPE_Transformator Trans1;
    tTYPE_Transformator Trans2;
    // The stored rows the tower and the transformers were taken from, each
    // as its text (CConfiguration's oporyRows, transformatorRows): a run
    // compares them with the database. Empty when not taken from a stored
    // row (typed distances, none chosen, a restored id no row has).
    QString OporaRow;
    QString Trans1Row;
    QString Trans2Row;
    // Span load: input of the last segment computed, one result per segment.
    TWightLoadIn wightLoadIn;
    QList<TWightLoadOut> wightLoadOut;

    tRaschet() { reset(); }

    // The melting transformer of substation 1 or 2 and the stored row it was
    // taken from.
    tTYPE_Transformator &transformer(int bus) { return bus == 1 ? Trans1 : Trans2; }
    const tTYPE_Transformator &transformer(int bus) const { return bus == 1 ? Trans1 : Trans2; }
    QString &transformerRow(int bus) { return bus == 1 ? Trans1Row : Trans2Row; }

    // None held for the substation: the state of a new calculation.
    void dropTransformer(int bus)
    {
        transformer(bus) = tTYPE_Transformator();
        transformer(bus).id = -1;
        transformerRow(bus).clear();
    }

    // "Новый расчет": the scheme code, the line's voltage class and the
    // X_уд hand-over values stay as they are.
    void reset()
    {
        task_id = 0;
        scheme1.scheme_id = -1;
        scheme2.scheme_id = -1;
        Opora.id = 0;
        Opora.ab = kDefaultOporaAB;
        Opora.bc = kDefaultOporaBC;
        Opora.ca = kDefaultOporaCA;
        Uclass1 = -1;
        Uclass2 = -1;
        dropTransformer(1);
        dropTransformer(2);
        OporaRow.clear();
        wightLoadIn = TWightLoadIn();
        wightLoadOut.clear();
    }
};
