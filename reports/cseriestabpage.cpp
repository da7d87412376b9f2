/*
 * Computes how a chosen wire heats up under stepped currents, and shows the result as five plots,
 * two tables and an exported workbook. Showing the page reloads the wire list; the study button
 * runs GetGraph, which takes its inputs from GetParameters and stops there if one is refused. The
 * engine then runs twice with the same inputs, once stepping the wind speed and once the air
 * temperature, and each run leaves its own table in the page. The table buttons lend those tables
 * to the source data window by pointer, and the export writes them together with pictures of the
 * plots as they stand, so both need a finished study.
 */
#include "reports/cseriestabpage.h"
#include "ui_cseriestabpage.h"

#include "common/cui.h"
#include "common/textutil.h"
#include "common/typedfield.h"
#include "database/cconfiguration.h"
#include "database/cdatabase.h"
#include "engine/ctemperaturewire.h"
#include "reports/creportui.h"
#include "reports/csourcedata.h"
#include "reports/cworkbook.h"
#include "shell/mainwindow.h"

#include <QApplication>
#include <QBuffer>
#include <QHash>
#include <QRegularExpressionValidator>

#include <qcustomplot.h>

namespace {

// Members of each family of curves.
constexpr int kFamily = 4;
// Length of each heating curve, min.
constexpr double kCurveMinutes = 60.0;
// Size of the plot pictures in the exported workbook, px.
constexpr int kPictureWidth = 1500;
constexpr int kPictureHeight = 400;

const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);
const QColor kBlack(0, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kDarkRed(128, 0, 0);

const char kTimeLabel[] = "Время, мин";
const char kCurrentLabel[] = "Ток, %";
const char kReachLabel[] = "Время достижения Тмд, мин";

// An index past the end gives an empty name, so a study that returns fewer names than curves
// leaves the rest unnamed instead of reading outside the list.
QString nameAt(const QList<QString> &names, int i)
{
    return i < names.size() ? names.at(i) : QString();
}

// A picture of the plot as the workbook takes it.
QByteArray pictureOf(QCustomPlot *plot)
{
    // The plot is drawn afresh at the workbook's size, whatever its size on the screen. The result
    // of save is not looked at here: if nothing was encoded the array stays empty, insertImage
    // refuses it as no PNG, and exportTo then reports the failure.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    plot->toPixmap(kPictureWidth, kPictureHeight, 1.0).save(&buffer, "PNG");
    return png;
}

bool writeTable(CWorkbook &book, const QList<QStringList> &table)
{
    // The table counts from 0 and the workbook from 1, so table[0][0], the first column label,
    // lands in A1. The values are strings and go through the text overload of write, so numbers
    // arrive in the workbook as text cells. The first refused cell ends the copy.
    for (int i = 0; i < table.size(); ++i)
        for (int j = 0; j < table[i].size(); ++j)
            if (!book.write(i + 1, j + 1, table[i][j]))
                return false;
    return true;
}

} // namespace

CseriesTabPage::CseriesTabPage(QWidget *parent) : QWidget(parent), ui(new Ui::CseriesTabPage)
{
    ui->setupUi(this);
    for (QCustomPlot *plot : {ui->zedGraphControl1, ui->zedGraphControl2, ui->zedGraphControl3,
                              ui->zedGraphControl4, ui->zedGraphControl5})
        stylePlot(plot);

    // Digits with one decimal point or comma, and a leading minus.
    const QRegularExpression number(QStringLiteral("^((\\d*|-)(\\d*)(\\.|,)(\\d*))|(\\d*)"));
    // Each validator has its field as parent and is deleted with it.
    for (QLineEdit *edit : {ui->textBox1, ui->textBox2, ui->textBox3, ui->textBox4, ui->textBox5, ui->textBox6,
                            ui->textBox7, ui->textBox8})
        edit->setValidator(new QRegularExpressionValidator(number, edit));
}

CseriesTabPage::~CseriesTabPage()
{
    delete ui;
}

void CseriesTabPage::stylePlot(QCustomPlot *plot)
{
    const QFont font(QApplication::font().family(), 11);
    for (QCPAxis *axis : {plot->xAxis, plot->yAxis}) {
        axis->setTickLabelFont(font);
        axis->setLabelFont(font);
    }
    plot->legend->setFont(font);

    // The legend in a row of its own above the axes, its entries side by
    // side, taking only the height it needs.
    auto *legendRow = new QCPLayoutGrid;
    // The new row 0 pushes the axes down to row 1. Adding the legend to the new grid takes it out
    // of the axes' inset layout, where QCustomPlot puts it at first, so it no longer covers the
    // curves.
    plot->plotLayout()->insertRow(0);
    plot->plotLayout()->addElement(0, 0, legendRow);
    legendRow->setMargins(QMargins(5, 0, 5, 5));
    legendRow->addElement(0, 0, plot->legend);
    plot->legend->setFillOrder(QCPLegend::foColumnsFirst);
    // QCustomPlot refuses a stretch factor of zero, so a tiny positive one is used to leave
    // practically the whole height to the axes.
    plot->plotLayout()->setRowStretchFactor(0, 0.00001);

    // This graph holds no data; the clearGraphs call in fillPlot removes it. The legend stays
    // hidden until then, as it would list a curve that does not exist.
    plot->addGraph();
    plot->legend->setVisible(false);
}

void CseriesTabPage::showEvent(QShowEvent *event)
{
    // The list is refilled at each show, so the choice falls back to the first wire while the
    // typed fields keep their text.
    LoadContent();
    QWidget::showEvent(event);
}

void CseriesTabPage::LoadContent()
{
    CConfiguration *conf = mainForm->configuration;
    conf->loadTYPEWIRE();
    // The copy and the combo box must be filled from the same list in the same order, because
    // GetParameters uses the combo box index directly as an index into wires.
    wires = conf->typewireList;
    ui->comboBox1->clear();
    for (const tTYPEWIRE &wire : wires)
        ui->comboBox1->addItem(wire.name);
}

bool CseriesTabPage::GetParameters(QMap<QString, double> *values)
{
    // The index is -1 while the combo box is empty; that is refused without a message.
    const int index = ui->comboBox1->currentIndex();
    if (index < 0 || index >= wires.size())
        return false;
    const tTYPEWIRE &wire = wires.at(index);
    // The fields in the page's order, each read by its rule: a text that is
    // no number, or a value the quantity cannot have, is said and nothing
    // is computed. A span, a stress and a step of the current are above
    // zero, a wind speed not below (calm is a wind); temperatures, the angle
    // and the families' steps may be anything.
    using TypedNumber::Sign;
    const struct
    {
        QLineEdit *edit;
        Sign sign;
    } typed[] = {{ui->textBox1, Sign::Any},      {ui->textBox2, Sign::NotNegative}, {ui->textBox3, Sign::Any},
                 {ui->textBox6, Sign::Positive}, {ui->textBox7, Sign::Positive}, {ui->textBox4, Sign::Positive},
                 {ui->textBox5, Sign::Any},      {ui->textBox8, Sign::Any}};
    // Values are kept by field, so the order of checking above and the order of use below are
    // independent. A lookup of a field that is not in the typed list would quietly give 0, so a
    // new input has to be added there as well as to the map.
    QHash<const QLineEdit *, double> read;
    for (const auto &t : typed) {
        double value = 0;
        if (!TypedField::take(this, t.edit, TypedNumber::rule(t.sign), &value))
            return false;
        read.insert(t.edit, value);
    }
    auto field = [&read](const QLineEdit *edit) { return read.value(edit); };

    // Collected in a local map and handed over at the very end, since the coefficient checks
    // further down can still refuse the study.
    QMap<QString, double> map;
    map.insert(QStringLiteral("mAl"), wire.mAl);
    map.insert(QStringLiteral("mSt"), wire.mst);
    map.insert(QStringLiteral("sAl"), wire.SAl);
    map.insert(QStringLiteral("sSt"), wire.Sst);
    map.insert(QStringLiteral("dPr"), wire.dpr);
    map.insert(QStringLiteral("r20"), wire.r20);
    map.insert(QStringLiteral("Lpr"), field(ui->textBox6));
    map.insert(QStringLiteral("Tv"), field(ui->textBox1));
    map.insert(QStringLiteral("v"), field(ui->textBox2));
    map.insert(QStringLiteral("AngV"), field(ui->textBox3));
    map.insert(QStringLiteral("dI"), field(ui->textBox4));
    map.insert(QStringLiteral("dP1"), field(ui->textBox5));
    map.insert(QStringLiteral("dP2"), field(ui->textBox8));
    map.insert(QStringLiteral("tmax"), kCurveMinutes);
    map.insert(QStringLiteral("Mt"), ui->spinBox->value());
    map.insert(QStringLiteral("sigmn"), field(ui->textBox7));

    // The study would read 0 for a coefficient it is not given: a wire
    // whose coefficient is gone (an older database, another program's
    // delete) or no number is refused, and so is a read that failed.
    CConfiguration *conf = mainForm->configuration;
    // Taken before the read, so that a loss that happens during it shows as a changed count and is
    // not announced a second time.
    const int losses = DataBase.connectionLosses();
    QString failure;
    {
        // The watch covers this one read; its result has to be fetched before the block ends and
        // destroys it.
        CDataBase::ReadWatch watch(DataBase);
        conf->loadBeta_table();
        failure = watch.failure();
    }
    double beta = 0;
    QString why;
    if (!failure.isEmpty()) {
        // A lost connection has been told by its handler.
        if (DataBase.connectionLosses() == losses)
            CUi::critical(this, QStringLiteral("Ошибка"),
                          QStringLiteral("Температурные коэффициенты не прочитаны из базы данных, кривые не "
                                         "рассчитаны: ")
                              + failure);
        return false;
    }
    // Checked after the read has proved good, otherwise a failed read would be blamed on the wire.
    // The reason filled into why becomes the bracketed part of the message.
    if (!conf->coefficient(wire.b, &beta, &why)) {
        CUi::critical(this, QStringLiteral("Ошибка"),
                      QStringLiteral("Кривые не рассчитаны: у провода «%1» нет температурного коэффициента (%2). "
                                     "Выберите своему типу провода коэффициент в справочнике «Типы проводов» или "
                                     "«Типы тросов» либо другой провод.")
                          .arg(Text::shortened(wire.name, Text::kListedName), why));
        return false;
    }
    map.insert(QStringLiteral("b"), beta);

    *values = map;
    return true;
}

void CseriesTabPage::GetGraph()
{
    QMap<QString, double> values;
    if (!GetParameters(&values))
        return;
    // Reached once the inputs were accepted. The three buttons show or export results, and the
    // calls below fill these before the user can press anything.
    ui->button6->setEnabled(true);
    ui->button7->setEnabled(true);
    ui->button5->setEnabled(true);

    const TConfig config = mainForm->configuration->config;
    // Both runs below write into the same names and g. The wind plots therefore have to be filled
    // before the second Calculate, which puts the temperature family into the same famX and famY
    // vectors. The fourth argument picks the quantity that is stepped: 0 the wind speed, 1 the air
    // temperature.
    QList<QString> names;
    tGraphData g;

    // Family by wind speed: member k at v + k·dP2.
    CTemperatureWire(values, config).Calculate(kFamily, &names, &g, 0, &windTable);

    fillPlot(ui->zedGraphControl3,
             {{kRed, nameAt(names, 0), &g.sagTime1, &g.sagVal1},
              {kGreen, nameAt(names, 1), &g.sagTime2, &g.sagVal2},
              {kBlack, nameAt(names, 2), &g.sagTime3, &g.sagVal3},
              {kBlue, nameAt(names, 3), &g.sagTime4, &g.sagVal4}},
             QString::fromUtf8(kTimeLabel), QStringLiteral("Стрела провеса, м"));
    // Black belongs to the horizontal limit line here, so the second member is dark red and the
    // third green, unlike the sag plot, where black is the third member.
    fillPlot(ui->zedGraphControl1,
             {{kBlack, QStringLiteral("Тмд=") + Text::num(config.maxInTime) + QStringLiteral(" °C"), &g.timeAll,
               &g.tmaxLine},
              {kRed, nameAt(names, 0), &g.tempTime1, &g.tempVal1},
              {kDarkRed, nameAt(names, 1), &g.tempTime2, &g.tempVal2},
              {kGreen, nameAt(names, 2), &g.tempTime3, &g.tempVal3},
              {kBlue, nameAt(names, 3), &g.tempTime4, &g.tempVal4}},
             QString::fromUtf8(kTimeLabel), QStringLiteral("Температура провода, °С"));

    // The first member at the wind speed as typed, the others as computed.
    const double v = values.value(QStringLiteral("v"));
    // The labels repeat the stepping of the engine: with v = 2 and dP2 = 3 the four curves read 2,
    // 5, 8 and 11. The typed text is used for the first one so that the label matches the field.
    const double dP2 = values.value(QStringLiteral("dP2"));
    auto wind = [](const QString &speed) { return QStringLiteral("v=") + speed + QStringLiteral(" м/c"); };
    const QString typedWind = wind(Text::normalized(ui->textBox2->text()));
    // The single-curve plot shows the first member of the wind family, the same data as the red
    // curve of the plot filled next.
    fillPlot(ui->zedGraphControl2, {{kRed, typedWind, &g.famX1, &g.famY1}}, QString::fromUtf8(kCurrentLabel),
             QString::fromUtf8(kReachLabel));
    fillPlot(ui->zedGraphControl5,
             {{kRed, typedWind, &g.famX1, &g.famY1},
              {kGreen, wind(Text::num(v + dP2)), &g.famX2, &g.famY2},
              {kBlue, wind(Text::num(v + 2 * dP2)), &g.famX3, &g.famY3},
              {kBlack, wind(Text::num(v + 3 * dP2)), &g.famX4, &g.famY4}},
             QString::fromUtf8(kCurrentLabel), QString::fromUtf8(kReachLabel));

    // Family by air temperature: member k at Tv + k·dP1.
    CTemperatureWire(values, config).Calculate(kFamily, &names, &g, 1, &temperatureTable);

    const double tv = values.value(QStringLiteral("Tv"));
    const double dP1 = values.value(QStringLiteral("dP1"));
    auto air = [](const QString &t) { return QStringLiteral("Tв=") + t + QStringLiteral(" °С"); };
    fillPlot(ui->zedGraphControl4,
             {{kRed, air(Text::normalized(ui->textBox1->text())), &g.famX1, &g.famY1},
              {kGreen, air(Text::num(tv + dP1)), &g.famX2, &g.famY2},
              {kBlue, air(Text::num(tv + 2 * dP1)), &g.famX3, &g.famY3},
              {kBlack, air(Text::num(tv + 3 * dP1)), &g.famX4, &g.famY4}},
             QString::fromUtf8(kCurrentLabel), QString::fromUtf8(kReachLabel));
}

void CseriesTabPage::fillPlot(QCustomPlot *plot, const QList<Curve> &curves, const QString &xLabel,
                              const QString &yLabel)
{
    // Clearing the graphs also drops their legend entries, and addGraph enters the new ones, so a
    // repeated study replaces the curves instead of adding to them.
    plot->clearGraphs();
    plot->legend->setVisible(true);
    for (const Curve &c : curves) {
        QCPGraph *graph = plot->addGraph();
        graph->setPen(QPen(c.colour));
        graph->setName(c.name);
        // setData copies the points into the graph. The pointers in Curve need to live for this
        // call alone, which is why GetGraph can reuse its vectors and let them go at its end.
        graph->setData(*c.x, *c.y);
    }
    plot->xAxis->setLabel(xLabel);
    plot->yAxis->setLabel(yLabel);
    // The ranges are fitted after the last curve is in, so they cover the whole family; nothing is
    // redrawn before replot.
    plot->rescaleAxes();
    plot->replot();
}

void CseriesTabPage::on_button4_clicked()
{
    GetGraph();
}

void CseriesTabPage::on_button6_clicked()
{
    showTable(&temperatureTable);
}

void CseriesTabPage::on_button7_clicked()
{
    showTable(&windTable);
}

void CseriesTabPage::showTable(const QList<QStringList> *table)
{
    // The pointer has to be set before show, because the window copies the table into its grid in
    // its show event. It points at a member of this page, so it stays valid when a later study
    // refills the list.
    mainForm->sourceData->sourceTable = table;
    mainForm->sourceData->show();
}

void CseriesTabPage::on_button5_clicked()
{
    const QString path =
        CUi::getSaveFileName(nullptr, QStringLiteral("Сохранить разчеты"), QString(), QStringLiteral("*.xlsx"));
    // An empty path means the dialog was cancelled; nothing is written and nothing is said.
    if (path.isEmpty())
        return;
    // A workbook that could not be written is told as a report's is.
    CReportOutcome outcome;
    // The path is set even though the write may fail, since the failure message names it. A
    // successful export passes through tell without a message.
    outcome.path = path;
    outcome.result = exportTo(path, &outcome.error) ? CReportOutcome::Written : CReportOutcome::Failed;
    ReportUi::tell(this, outcome);
}

bool CseriesTabPage::exportTo(const QString &path, QString *error)
{
    const QString first = QStringLiteral("Данные по температуре");
    CWorkbook book;
    // Each addSheet makes the new sheet the current one, so the writeTable after it fills that
    // sheet. The chain stops at the first failure. Sheet names are limited to 31 characters; the
    // longest one below has 29.
    bool written = book.addSheet(first) && writeTable(book, temperatureTable)
                   && book.addSheet(QStringLiteral("Данные по ветру")) && writeTable(book, windTable);
    const QList<QPair<QString, QCustomPlot *>> pictures = {
        {QStringLiteral("Температура провода"), ui->zedGraphControl1},
        {QStringLiteral("Стрела провеса"), ui->zedGraphControl3},
        {QStringLiteral("Одна кривая"), ui->zedGraphControl2},
        {QStringLiteral("Кривые по температуре провода"), ui->zedGraphControl4},
        {QStringLiteral("Кривые по скорости ветра"), ui->zedGraphControl5},
    };
    // Each picture gets a sheet of its own with its top left corner in B2. After a failure the
    // remaining plots are not even rendered, as the condition is tested first.
    for (const auto &p : pictures)
        written = written && book.addSheet(p.first) && book.insertImage(2, 2, pictureOf(p.second));
    if (!written) {
        *error = QStringLiteral("Не удалось составить книгу");
        return false;
    }
    // The sheet added last is the current one and would be the one on view when the workbook is
    // opened, so the first is chosen again.
    book.selectSheet(first);
    return book.saveAs(path, error);
}
