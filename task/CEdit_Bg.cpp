#include "task/CEdit_Bg.h"
#include "ui_CEdit_Bg.h"

#include "common/cui.h"
#include "common/rangecolour.h"
#include "common/textutil.h"
#include "common/typedfield.h"
#include "database/cconfiguration.h"
#include "database/cconfigurationform.h"
#include "database/clog4net.h"
#include "engine/craspg.h"
#include "shell/mainwindow.h"
#include "task/ceditlineonmainform.h"
#include "task/cnewtask.h"
#include "workspace/csettingstabpage.h"

#include <QApplication>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSignalBlocker>

#include <cmath>

const QList<tIcyIrea> IcyIrea = {{QStringLiteral("I"), 10},  {QStringLiteral("II"), 15},
                                 {QStringLiteral("III"), 20}, {QStringLiteral("IV"), 25},
                                 {QStringLiteral("V"), 30},   {QStringLiteral("VI"), 35},
                                 {QStringLiteral("VII"), 40}};
const double k2_table[5] = {1.0, 0.9, 0.8, 0.7, 0.6};

namespace {

constexpr double kQuarterPi = 0.7853981633974483;

// What a field holds while the user types: its number, or NaN for a text
// that is none yet (which then moves no other field).
double number(const QString &text)
{
    const TypedNumber::Reading r = TypedNumber::read(text, TypedNumber::Rule());
    return r.ok ? r.value : qQNaN();
}

// A derived value that has no finite result leaves the field as it was.
void setNumber(QLineEdit *field, double value, int decimals = -1)
{
    if (!std::isfinite(value))
        return;
    field->setText(decimals < 0 ? Text::num(value) : QString::number(value, 'f', decimals));
}

} // namespace

CEdit_Bg::CEdit_Bg(QWidget *parent) : QWidget(parent), ui(new Ui::CEdit_Bg)
{
    ui->setupUi(this);
    const QRegularExpression number(QStringLiteral("^((\\d*)(\\.|,)(\\d*))|(\\d*)"));
    for (QLineEdit *field : {ui->dgm, ui->bg, ui->ves, ui->gamma, ui->k2})
        field->setValidator(new QRegularExpressionValidator(number, field));
    for (QLineEdit *field : {ui->dgm, ui->bg, ui->ves, ui->gamma})
        connect(field, &QLineEdit::textEdited, this, [this, field] { typedFields.insert(field); });
    ui->radioButton_bg_user->setChecked(true);
    ui->radioButton_k2_ras->setChecked(true);
    ui->k2->setEnabled(false);
    ui->frame_ras->hide();
    ui->frame_user->show();
    {
        const QSignalBlocker quiet(ui->icy_area);
        for (const tIcyIrea &area : IcyIrea)
            ui->icy_area->addItem(area.name, area.bg);
        ui->icy_area->setCurrentIndex(-1);
    }
    // The long captions wrap; the window shrinks to its minimum in the
    // calculated mode, which must still leave room for all their lines,
    // counted in the dialog's own font (its style sheet, applied here).
    ensurePolished();
    for (QLabel *caption : {ui->label_k2, ui->label_bg_ras})
        caption->setMinimumHeight(caption->heightForWidth(caption->minimumWidth()));
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
    adjustSize();
}

CEdit_Bg::~CEdit_Bg()
{
    delete ui;
}

void CEdit_Bg::Clear()
{
    ui->radioButton_bg_user->setChecked(true);
    ui->radioButton_k2_ras->setChecked(true);
    ui->k2->setEnabled(false);
    ui->icy_area->setCurrentIndex(-1);
    ui->k2->clear();
    ui->bg_ras->clear();
    on_radioButton_bg_user_clicked();
}

double CEdit_Bg::wireDiameter(int t_w_id)
{
    CConfiguration *conf = mainForm->configuration;
    conf->loadTYPEWIRE();
    for (const tTYPEWIRE &t : conf->typewireList)
        if (t.t_w_id == t_w_id)
            return t.dpr;
    return 0;
}

double CEdit_Bg::weight(double D) const
{
    return (D * D - d * d) * kQuarterPi * 100 * number(ui->gamma->text()) / 1000;
}

void CEdit_Bg::showEvent(QShowEvent *event)
{
    CNewTask *page = mainForm->newTask;
    CeditLineOnMainForm *editor = mainForm->editLineOnMainForm;
    const int row = page->currentSublineIndex;
    const bool hasRow = row >= 0 && row < page->listSubline.size();
    double b = 0;
    double gamma = 0;
    d = 0;
    // Page 3's row of that index, else the row's own wire type.
    const auto rowDiameter = [page, row] {
        const QList<txUdDataTableWidgetData> &wires = mainForm->settingsTabPage->listXud;
        return row < wires.size() ? wires.at(row).dpr : wireDiameter(page->listSubline.at(row).t_w_id);
    };
    if (caller == QLatin1String("CeditLineOnMainForm")) {
        // What the editor shows: the row's values, the dialog's last answer,
        // a specific weight typed there. A segment being added has no row:
        // the diameter of the editor's wire type.
        b = Text::toDouble(editor->GetTextBox(QStringLiteral("textBox8")));
        gamma = Text::toDouble(editor->GetTextBox(QStringLiteral("textBox9")));
        d = editor->mode != QLatin1String("add") && hasRow ? rowDiameter() : wireDiameter(editor->wireTypeId());
    } else if (hasRow) {
        const tSublineTableWidgetData &segment = page->listSubline.at(row);
        b = segment.ulin.bg;
        gamma = segment.ulin.gamma;
        d = rowDiameter();
    }

    typedFields.clear();
    const QSignalBlocker q1(ui->dgm), q2(ui->bg), q3(ui->gamma), q4(ui->ves);
    const double D = 2 * b + d;
    ui->dgm->setText(Text::num(D));
    // Stored values whole: an OK left alone hands the thickness back as it was.
    ui->bg->setText(Text::exact(b));
    ui->gamma->setText(Text::exact(gamma));
    // A long value shows its leading digits, not its last ones.
    for (QLineEdit *field : {ui->dgm, ui->bg, ui->gamma})
        field->setCursorPosition(0);
    setNumber(ui->ves, weight(D), 2);
    showRangeColours();
    QWidget::showEvent(event);
}

void CEdit_Bg::showRangeColours()
{
    if (!mainForm->configuration->ranges)
        return;
    for (QLineEdit *field : {ui->bg, ui->gamma}) {
        double min = 0, max = 0;
        if (!mainForm->configurationForm->rangeOf(field->objectName(), &min, &max))
            continue;
        // No number (an empty field, a lone separator) holds no value; what
        // the user is typing turns red when the field is left.
        const double value = number(field->text());
        RangeColour::show(field, value < min || value > max, field->hasFocus());
    }
}

void CEdit_Bg::CalcBg(double area, double k2)
{
    // A K2 being typed (no number yet) computes nothing.
    const double bg = area * 0.4 * k2 / 10;
    if (std::isfinite(bg))
        ui->bg_ras->setText(QString::number(bg, 'f', 1));
}

void CEdit_Bg::on_icy_area_currentIndexChanged(int index)
{
    if (index < 0)
        return;
    double k2 = 0;
    if (ui->radioButton_k2_ras->isChecked()) {
        k2 = CRasPG::Interpol(10, k2_table[0], 20, k2_table[1], 13);
        const QSignalBlocker quiet(ui->k2);
        ui->k2->setText(QString::number(k2, 'f', 2));
    } else {
        k2 = number(ui->k2->text());
    }
    CalcBg(ui->icy_area->itemData(index).toDouble(), k2);
}

void CEdit_Bg::on_radioButton_k2_ras_clicked()
{
    ui->k2->setEnabled(false);
    on_icy_area_currentIndexChanged(ui->icy_area->currentIndex());
}

void CEdit_Bg::on_radioButton_k2_user_clicked()
{
    ui->k2->setEnabled(true);
}

void CEdit_Bg::on_k2_textChanged(const QString &text)
{
    if (ui->icy_area->currentIndex() >= 0)
        CalcBg(ui->icy_area->currentData().toDouble(), number(text));
}

void CEdit_Bg::on_dgm_textChanged(const QString &text)
{
    double D = number(text);
    if (std::isnan(D))
        return;
    const QSignalBlocker q1(ui->dgm), q2(ui->bg), q3(ui->ves);
    if (D <= d) {
        ui->dgm->setText(Text::num(d));
        D = d;
    }
    setNumber(ui->bg, (D - d) * 0.5);
    setNumber(ui->ves, weight(D), 2);
    showRangeColours();
}

void CEdit_Bg::on_bg_textChanged(const QString &text)
{
    const QSignalBlocker q1(ui->dgm), q2(ui->ves);
    const double D = 2 * number(text) + d;
    setNumber(ui->dgm, D);
    setNumber(ui->ves, weight(D), 2);
    showRangeColours();
}

void CEdit_Bg::on_ves_textChanged(const QString &text)
{
    const double gamma = number(ui->gamma->text());
    // Without a specific weight a weight gives no sleeve: both stay.
    if (!(gamma > 0))
        return;
    const QSignalBlocker q1(ui->dgm), q2(ui->bg);
    const double D = std::sqrt(number(text) * 1000 / gamma / 100 / kQuarterPi + d * d);
    if (!std::isfinite(D))
        return;
    setNumber(ui->dgm, D, 2);
    setNumber(ui->bg, (D - d) * 0.5, 2);
    showRangeColours();
}

void CEdit_Bg::on_gamma_textChanged(const QString &)
{
    const QSignalBlocker quiet(ui->ves);
    setNumber(ui->ves, weight(2 * number(ui->bg->text()) + d), 2);
    showRangeColours();
}

void CEdit_Bg::checkValueInRanges(const QString &name, double content, QLineEdit *le)
{
    if (mainForm->configurationForm->checkValueInRanges(name, content, le, rangeWarnings))
        mainForm->logger->InfoIfOn(QStringLiteral("Главная форма: Установлено в компоненте: ") + name
                                   + QStringLiteral(", значение: ") + Text::num(content));
}

void CEdit_Bg::checkFinished(const QList<QLineEdit *> &fields)
{
    if (checking)
        return;
    checking = true;
    // A text that is no number is no value outside a range: «Сохранить»
    // says what it is.
    for (QLineEdit *field : fields) {
        const double value = number(field->text());
        if (!std::isnan(value))
            checkValueInRanges(field->objectName(), value, field);
    }
    checking = false;
}

void CEdit_Bg::on_bg_editingFinished()
{
    checkFinished({ui->bg});
}

void CEdit_Bg::on_gamma_editingFinished()
{
    checkFinished({ui->gamma});
}

void CEdit_Bg::on_dgm_editingFinished()
{
    // The sleeve has no range of its own: the thickness and the weight it gave.
    checkFinished({ui->bg, ui->gamma});
}

bool CEdit_Bg::takeThickness(QString *thickness)
{
    using TypedNumber::Sign;
    if (ui->radioButton_bg_ras->isChecked()) {
        if (ui->icy_area->currentIndex() < 0) {
            CUi::warning(this, QStringLiteral("Внимание"), QStringLiteral("Не выбран максимальный гололедный район ВЛ"));
            ui->icy_area->setFocus(Qt::OtherFocusReason);
            return false;
        }
        // The thickness shown was computed from the K2 typed.
        if (ui->radioButton_k2_user->isChecked()
            && !TypedField::take(this, ui->k2, TypedNumber::rule(Sign::Positive), nullptr))
            return false;
        *thickness = Text::normalized(ui->bg_ras->text());
        return true;
    }
    // A sleeve, a weight or a specific weight the user typed was computed
    // with: one that is no number, or none a sleeve can have, is said.
    const struct
    {
        QLineEdit *field;
        Sign sign;
    } computedWith[] = {{ui->dgm, Sign::NotNegative}, {ui->ves, Sign::NotNegative}, {ui->gamma, Sign::Positive}};
    for (const auto &c : computedWith)
        if (typedFields.contains(c.field) && !TypedField::take(this, c.field, TypedNumber::rule(c.sign), nullptr))
            return false;
    double b = 0;
    if (!TypedField::take(this, ui->bg, TypedNumber::rule(Sign::NotNegative), &b))
        return false;
    *thickness = Text::exact(b);
    return true;
}

void CEdit_Bg::on_button2_clicked()
{
    QString thickness;
    if (!takeThickness(&thickness))
        return;
    if (caller == QLatin1String("CNewTask")) {
        CNewTask *page = mainForm->newTask;
        const int row = page->currentSublineIndex;
        if (row >= 0 && row < page->listEditMain.size()) {
            page->listEditMain[row].flag = 1;
            page->listEditMain[row].bg = thickness;
            page->updatesublineTableWidget();
            mainForm->settingsTabPage->updateChange();
        }
    } else if (caller == QLatin1String("CeditLineOnMainForm")) {
        mainForm->editLineOnMainForm->SetTextBox(QStringLiteral("textBox8"), thickness);
    }
    caller.clear();
    hide();
}

void CEdit_Bg::cancel()
{
    if (caller == QLatin1String("CNewTask"))
        mainForm->newTask->listEditMain.clear();
}

void CEdit_Bg::on_button1_clicked()
{
    cancel();
    hide();
}

void CEdit_Bg::closeEvent(QCloseEvent *event)
{
    cancel();
    QWidget::closeEvent(event);
}

void CEdit_Bg::centre()
{
    QScreen *s = screen();
    if (!s)
        return;
    const QRect area = s->availableGeometry();
    move(area.x() + area.width() / 2 - width() / 2, area.y() + area.height() / 2 - height() / 2);
}

void CEdit_Bg::on_radioButton_bg_ras_clicked()
{
    ui->frame_ras->show();
    ui->frame_user->hide();
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    resize(minimumSizeHint());
    centre();
}

void CEdit_Bg::on_radioButton_bg_user_clicked()
{
    ui->frame_ras->hide();
    ui->frame_user->show();
    adjustSize();
    centre();
}
