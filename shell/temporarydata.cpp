// The unfinished input of the last run, kept in "temporary.xml" in the working
// directory: written when the main window closes with a line on page 1, read
// back right after the next login, removed when the input is discarded.

#include "shell/mainwindow.h"

#include "common/textutil.h"
#include "common/workfile.h"
#include "database/cconfiguration.h"
#include "database/cdatabase.h"
#include "network/csubstationlineform.h"
#include "task/cnewtask.h"
#include "workspace/csettingstabpage.h"
#include "workspace/cschemesliptabpage.h"

#include <QDomElement>
#include <QMap>
#include <QXmlStreamWriter>

namespace {

const QString kFileName = QStringLiteral("temporary.xml");

const QString kAuto = QStringLiteral("cAuto_DC");
const QString kComboDC = QStringLiteral("cCombo_DC");
const QString kComboAC = QStringLiteral("cCombo_AC");

// Page 3's fields as "Data" holds them, in the file's order.
const QStringList &dataFields()
{
    static const QStringList names = {
        QStringLiteral("xSys1TextBox"),  QStringLiteral("Xras1TextBox"),  QStringLiteral("Rras1TextBox"),
        QStringLiteral("xSys2TextBox"),  QStringLiteral("Xras2TextBox"),  QStringLiteral("Rras2TextBox"),
        QStringLiteral("rSys1TextBox"),  QStringLiteral("rSys2TextBox"),  QStringLiteral("rZaz1TextBox"),
        QStringLiteral("rZaz2TextBox"),  QStringLiteral("rUdTextBox"),    QStringLiteral("uLin1TextBox"),
        QStringLiteral("uLin2TextBox"),  QStringLiteral("xReak1TextBox"), QStringLiteral("xReak2TextBox"),
        QStringLiteral("currentSetFusionTextBox")};
    return names;
}

// The fields the restore puts back as numbers, in the order it does so.
const QStringList &restoredFields()
{
    static const QStringList names = {
        QStringLiteral("xSys1TextBox"),  QStringLiteral("xSys2TextBox"),  QStringLiteral("Xras1TextBox"),
        QStringLiteral("Xras2TextBox"),  QStringLiteral("Rras1TextBox"),  QStringLiteral("Rras2TextBox"),
        QStringLiteral("rSys1TextBox"),  QStringLiteral("rSys2TextBox"),  QStringLiteral("rZaz1TextBox"),
        QStringLiteral("rZaz2TextBox"),  QStringLiteral("rUdTextBox"),    QStringLiteral("uLin1TextBox"),
        QStringLiteral("uLin2TextBox"),  QStringLiteral("xReak1TextBox"), QStringLiteral("xReak2TextBox"),
        QStringLiteral("currentUPGTextBox")};
    return names;
}

bool isCombo(const QString &code)
{
    return code == kComboDC || code == kComboAC;
}

// A typed field as the file keeps it: as shown, with a decimal point.
QString fieldText(const QString &shown)
{
    QString t = shown;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t;
}

void element(QXmlStreamWriter &w, const QString &name, const QString &value)
{
    w.writeTextElement(name, value);
}

void element(QXmlStreamWriter &w, const QString &name, int value)
{
    w.writeTextElement(name, QString::number(value));
}

// Whole, so that the restore gives back the same number (an X_уд, a typed
// distance, a segment's weather), not six of its digits.
void element(QXmlStreamWriter &w, const QString &name, double value)
{
    w.writeTextElement(name, Text::exact(value));
}

// A stored row's text, every character of it that XML can carry: a carriage
// return goes as its reference, which a parser gives back as it was (a bare
// one it would turn into a line feed).
void rowElement(QXmlStreamWriter &w, const QString &name, const QString &row)
{
    w.writeStartElement(name);
    const QStringList pieces = Text::xmlSafe(row).split(QLatin1Char('\r'));
    for (int i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            w.writeEntityReference(QStringLiteral("#13"));
        w.writeCharacters(pieces.at(i));
    }
    w.writeEndElement();
}

QString childText(const QDomElement &parent, const QString &name)
{
    return parent.firstChildElement(name).text();
}

double childNumber(const QDomElement &parent, const QString &name)
{
    return Text::toDouble(childText(parent, name));
}

int childInt(const QDomElement &parent, const QString &name)
{
    return Text::toInt(childText(parent, name));
}

// Children of the root with this name, in file order.
QList<QDomElement> rootChildren(const QDomDocument &doc, const QString &name)
{
    QList<QDomElement> out;
    for (QDomElement e = doc.documentElement().firstChildElement(name); !e.isNull();
         e = e.nextSiblingElement(name))
        out.append(e);
    return out;
}

} // namespace

bool MainWindow::saveTemporaryData(QString *error)
{
    // A file that cannot be written leaves the input saved by an earlier
    // close as it was; the close tells the user.
    return WorkFile::save(kFileName, [this](QIODevice *file) { return writeTemporaryData(file); }, error);
}

bool MainWindow::writeTemporaryData(QIODevice *file)
{
    QXmlStreamWriter w(file);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("NewDataSet"));

    const QList<tSublineTableWidgetData> &segments = newTask->listSubline;
    for (const tSublineTableWidgetData &row : segments) {
        w.writeStartElement(QStringLiteral("l_segment"));
        element(w, QStringLiteral("t_w_id"), row.t_w_id);
        element(w, QStringLiteral("l_s_id"), row.l_s_id);
        element(w, QStringLiteral("v"), row.ulin.Vv);
        element(w, QStringLiteral("Ang"), row.ulin.Ang);
        element(w, QStringLiteral("Lgu"), row.ulin.Lgu);
        element(w, QStringLiteral("bg"), row.ulin.bg);
        element(w, QStringLiteral("gamma"), row.ulin.gamma);
        element(w, QStringLiteral("Tv"), row.ulin.T);
        w.writeEndElement();
    }

    const QList<txUdDataTableWidgetData> &xud = settingsTabPage->listXud;
    for (int i = 0; i < xud.size() && i < segments.size(); ++i) {
        w.writeStartElement(QStringLiteral("Xyd"));
        element(w, QStringLiteral("t_w_id"), segments.at(i).t_w_id);
        element(w, QStringLiteral("Xud"), xud.at(i).xud);
        w.writeEndElement();
    }

    w.writeStartElement(QStringLiteral("Data"));
    element(w, QStringLiteral("NameScheme"), raschet.NameScheme);
    element(w, QStringLiteral("SelectedLineId"), segments.isEmpty() ? 0 : segments.first().l_id);
    element(w, QStringLiteral("currentUPGTextBox"),
            fieldText(settingsTabPage->GetTextBox_Text(QStringLiteral("currentUPGTextBox"))));
    element(w, QStringLiteral("UPGCheckBox"), schemeSlipTabPage->GetChecked(QStringLiteral("UPGCheckBox")) ? 1 : 0);
    for (const QString &name : dataFields())
        element(w, name, fieldText(settingsTabPage->GetTextBox_Text(name)));
    element(w, QStringLiteral("TYPE_Opory"), raschet.Opora.id);
    element(w, QStringLiteral("Opora_AB"), raschet.Opora.ab);
    element(w, QStringLiteral("Opora_BC"), raschet.Opora.bc);
    element(w, QStringLiteral("Opora_CA"), raschet.Opora.ca);
    element(w, QStringLiteral("CalcWightLoadCheckBox"),
            settingsTabPage->GetChecked(QStringLiteral("CalcWightLoadCheckBox")) ? 1 : 0);
    element(w, QStringLiteral("L_proleta"), fieldText(settingsTabPage->GetTextBox_Text(QStringLiteral("L_TextBox"))));
    element(w, QStringLiteral("S_provesa"), fieldText(settingsTabPage->GetTextBox_Text(QStringLiteral("S_TextBox"))));
    element(w, QStringLiteral("Uclass1"), raschet.Uclass1);
    element(w, QStringLiteral("Trans1_id"), raschet.Trans1.id);
    element(w, QStringLiteral("Uclass2"), raschet.Uclass2);
    element(w, QStringLiteral("Trans2_id"), raschet.Trans2.id);
    // The rows X_уд and Храсч/Rрасч were computed from, so that the next
    // start compares them with the rows as stored then. Last, so that an
    // older program reads the rest as it always did.
    rowElement(w, QStringLiteral("Opora_row"), raschet.OporaRow);
    rowElement(w, QStringLiteral("Trans1_row"), settingsTabPage->computedFrom(1));
    rowElement(w, QStringLiteral("Trans2_row"), settingsTabPage->computedFrom(2));
    // The system values Храсч/Rрасч were computed from (page 3 shows Хсис
    // 0 meanwhile); an empty element while there are none.
    for (int bus = 1; bus <= 2; ++bus) {
        const CsettingsTabPage::SystemValues &kept = settingsTabPage->systemValues(bus);
        w.writeStartElement(QStringLiteral("System%1").arg(bus));
        if (kept.held) {
            element(w, QStringLiteral("Xsys"), kept.xSys);
            element(w, QStringLiteral("Rsys"), kept.rSys);
            element(w, QStringLiteral("Usys"), kept.uSys);
        }
        w.writeEndElement();
    }
    w.writeEndElement();

    const QList<tSCHEME> &schemes = schemeSlipTabPage->listScheme;
    const auto writeFlagged = [&](int tSCHEME::*flag) {
        for (const tSCHEME &s : schemes) {
            if (s.*flag != 1)
                continue;
            w.writeStartElement(QStringLiteral("Scheme"));
            element(w, QStringLiteral("SchemeId"), s.scheme_id);
            element(w, QStringLiteral("TypeSchemeId"), s.t_sc_id);
            w.writeEndElement();
        }
    };
    if (raschet.NameScheme == kAuto) {
        writeFlagged(&tSCHEME::checked1);
    } else if (isCombo(raschet.NameScheme)) {
        writeFlagged(&tSCHEME::checked1);
        writeFlagged(&tSCHEME::checked2);
    } else {
        w.writeStartElement(QStringLiteral("Scheme"));
        element(w, QStringLiteral("SchemeId"), settingsTabPage->schemeId);
        w.writeEndElement();
    }

    w.writeEndElement();
    w.writeEndDocument();
    return !w.hasError();
}

bool MainWindow::loadTemporaryData()
{
    // What is not a plain small XML file counts as a file that cannot be
    // read; the login then removes it.
    const WorkFile::LoadResult read = WorkFile::loadXml(kFileName, temporaryDoc);
    if (read == WorkFile::Unreadable)
        return false;
    // Not XML: nothing is restored and the file stays for a look at it.
    if (read == WorkFile::Malformed)
        return true;

    const QDomElement data = temporaryDoc.documentElement().firstChildElement(QStringLiteral("Data"));
    const int selectedLineId = childInt(data, QStringLiteral("SelectedLineId"));
    const QString towerId = childText(data, QStringLiteral("TYPE_Opory"));
    QMap<QString, double> fields;
    for (const QString &name : dataFields())
        fields.insert(name, childNumber(data, name));
    fields.insert(QStringLiteral("currentUPGTextBox"), childNumber(data, QStringLiteral("currentUPGTextBox")));
    const double oporaAB = childNumber(data, QStringLiteral("Opora_AB"));
    const double oporaBC = childNumber(data, QStringLiteral("Opora_BC"));
    const double oporaCA = childNumber(data, QStringLiteral("Opora_CA"));
    const double spanLength = childNumber(data, QStringLiteral("L_proleta"));
    const double sag = childNumber(data, QStringLiteral("S_provesa"));
    const int spanLoad = childInt(data, QStringLiteral("CalcWightLoadCheckBox"));
    const int upg = childInt(data, QStringLiteral("UPGCheckBox"));

    raschet.NameScheme = childText(data, QStringLiteral("NameScheme"));
    raschet.Uclass1 = childInt(data, QStringLiteral("Uclass1"));
    raschet.Uclass2 = childInt(data, QStringLiteral("Uclass2"));
    configuration->loadTransformator();
    for (int bus = 1; bus <= 2; ++bus) {
        const QString name = QStringLiteral("Trans%1").arg(bus);
        tTYPE_Transformator &held = raschet.transformer(bus);
        QString &row = raschet.transformerRow(bus);
        held = configuration->transformatorById(childInt(data, name + QStringLiteral("_id")), &row);
        // Храсч and Rрасч were computed from the kept row: where the row of
        // its id is stored otherwise now (or gone), the kept one is held,
        // and the next press finds the change.
        const QString kept = childText(data, name + QStringLiteral("_row"));
        tTYPE_Transformator before;
        if (!CConfiguration::transformatorOfRow(kept, &before))
            continue;
        QString stored;
        const tTYPE_Transformator now = configuration->transformatorById(before.id, &stored);
        if (Text::xmlSafe(stored) == kept) {
            held = now;
            row = stored;
        } else {
            held = before;
            row = kept;
        }
    }

    schemeSlipTabPage->SetChecked(QStringLiteral("UPGCheckBox"), upg != 0);

    const double givenCurrent = fields.value(QStringLiteral("currentSetFusionTextBox"));
    settingsTabPage->SetChecked(QStringLiteral("currentSetCheckBox"), givenCurrent > 0);
    settingsTabPage->SetTextBox_Text(QStringLiteral("currentSetFusionTextBox"),
                                     givenCurrent > 0 ? Text::exact(givenCurrent) : QStringLiteral("0"));

    pg_result *res = nullptr;
    if (DataBase.Read(QStringLiteral("SELECT sbs_id FROM LINE WHERE l_id = $1"), {QString::number(selectedLineId)},
                      res) > 0)
        substationLineForm->currentSubstationId = CDataBase::CellInt(res, 0, 0);
    CDataBase::Clear(res);
    substationLineForm->currentLineId = selectedLineId;

    for (const QDomElement &segment : rootChildren(temporaryDoc, QStringLiteral("l_segment"))) {
        tEditMain values;
        values.flag = 0;
        values.l_s_id = childInt(segment, QStringLiteral("l_s_id"));
        values.T = childText(segment, QStringLiteral("Tv"));
        values.Vv = childText(segment, QStringLiteral("v"));
        values.Ang = childText(segment, QStringLiteral("Ang"));
        values.Lgu = childText(segment, QStringLiteral("Lgu"));
        values.bg = childText(segment, QStringLiteral("bg"));
        values.gamma = childText(segment, QStringLiteral("gamma"));
        newTask->listEditMain.append(values);
    }
    newTask->updateChange();

    const QList<QDomElement> schemes = rootChildren(temporaryDoc, QStringLiteral("Scheme"));
    for (int i = 0; i < schemes.size(); ++i) {
        const int schemeId = childInt(schemes.at(i), QStringLiteral("SchemeId"));
        const int typeId = childInt(schemes.at(i), QStringLiteral("TypeSchemeId"));
        const QString &code = raschet.NameScheme;
        if (i == 0) {
            const QList<tTypeschemeComboBoxData> &types = schemeSlipTabPage->listTypeScheme;
            for (int t = 0; t < types.size(); ++t) {
                if (types.at(t).id == typeId) {
                    schemeSlipTabPage->SetTypeSchemeComboBox_Index(t);
                    break;
                }
            }
            if (code == kAuto) {
                schemeSlipTabPage->SetSchemeComboBox_Index(0);
            } else if (isCombo(code)) {
                const bool direct = schemeSlipTabPage->GetComboBoxText(QStringLiteral("typeschemeComboBox"))
                                    == QStringLiteral("Постоянный ток");
                schemeSlipTabPage->SetSchemeComboBox_Index(direct ? 1 : 0);
            }
        }
        if (code != kAuto && !isCombo(code)) {
            schemeSlipTabPage->SetScheme(schemeId);
            continue;
        }
        for (tSCHEME &s : schemeSlipTabPage->listScheme) {
            if (s.scheme_id != schemeId)
                continue;
            if (code == kAuto) {
                s.checked1 = 1;
                break;
            }
            schemeSlipTabPage->setCombinedScheme(i == 0 ? 0 : 1, s);
            schemeSlipTabPage->showCombinedPair();
            break;
        }
    }

    schemeSlipTabPage->restoreTower(Text::toInt(towerId), oporaAB, oporaBC, oporaCA);
    // An older file keeps no row: the tower as stored now.
    const QDomElement keptTower = data.firstChildElement(QStringLiteral("Opora_row"));
    if (!keptTower.isNull())
        schemeSlipTabPage->holdKeptTower(keptTower.text(), oporaAB, oporaBC, oporaCA);

    // The fields as they were typed: the run reads their texts.
    for (const QString &name : restoredFields())
        settingsTabPage->SetTextBox_Text(name, Text::exact(fields.value(name)));
    for (int bus = 1; bus <= 2; ++bus) {
        const QDomElement kept = data.firstChildElement(QStringLiteral("System%1").arg(bus));
        if (kept.firstChildElement(QStringLiteral("Xsys")).isNull())
            continue;
        settingsTabPage->keepSystemValues(bus, {true, childNumber(kept, QStringLiteral("Xsys")),
                                                childNumber(kept, QStringLiteral("Rsys")),
                                                childNumber(kept, QStringLiteral("Usys"))});
    }
    settingsTabPage->SetChecked(QStringLiteral("CalcWightLoadCheckBox"), spanLoad != 0);
    settingsTabPage->SetTextBox_Text(QStringLiteral("L_TextBox"), Text::exact(spanLength));
    settingsTabPage->SetTextBox_Text(QStringLiteral("S_TextBox"), Text::exact(sag));

    const QList<QDomElement> xud = rootChildren(temporaryDoc, QStringLiteral("Xyd"));
    for (int i = 0; i < xud.size(); ++i) {
        raschet.Xud = childNumber(xud.at(i), QStringLiteral("Xud"));
        settingsTabPage->Set_xud(i);
    }

    newTask->setFullLenghtLineAndKalimar();
    return true;
}

void MainWindow::clearTemporaryData()
{
    // Removed, not emptied first: emptying would write through a link.
    WorkFile::remove(kFileName);
}
