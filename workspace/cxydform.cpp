#include "workspace/cxydform.h"
#include "ui_cxydform.h"

#include "common/cui.h"
#include "common/textutil.h"
#include "common/typedfield.h"
#include "engine/craspg.h"
#include "shell/mainwindow.h"
#include "workspace/cschemesliptabpage.h"
#include "workspace/csettingstabpage.h"

#include <cmath>

namespace {

// A phase distance as the fields show it.
QString distanceText(double distance)
{
    return QString::number(distance, 'f', 2);
}

} // namespace

CxydForm::CxydForm(QWidget *parent)
    : QWidget(parent), logger(QStringLiteral("Kalimar.xydForm")), ui(new Ui::CxydForm)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
}

CxydForm::~CxydForm()
{
    delete ui;
}

bool CxydForm::pseudoScheme()
{
    const QString scheme = mainForm->schemeSlipTabPage->GetComboBoxText(QStringLiteral("schemeComboBox"));
    return scheme == QStringLiteral("Автоматический выбор схемы плавки")
           || scheme == QStringLiteral("Комбинированная плавка");
}

void CxydForm::showEvent(QShowEvent *event)
{
    const tRaschet &r = mainForm->raschet;
    shownDistances[0] = r.Opora.ab;
    shownDistances[1] = r.Opora.bc;
    shownDistances[2] = r.Opora.ca;
    QStringList texts;
    for (double distance : shownDistances)
        texts << distanceText(distance);
    ui->aTextBox->setText(texts.at(0));
    ui->bTextBox->setText(texts.at(1));
    ui->cTextBox->setText(texts.at(2));
    shown = EditedRow(texts);
    ui->zTextBox->setText(QString::number(r.Xud, 'g', 6));
    // "Рас" + Latin "c" + "читать", as the button has always read.
    ui->solvButton->setText(pseudoScheme() ? QStringLiteral("Сохранить") : QStringLiteral("Расcчитать"));
    QWidget::showEvent(event);
}

void CxydForm::on_solvButton_clicked()
{
    tRaschet &r = mainForm->raschet;
    TPG tpg;
    tpg.classU = CRasPG::classUByKey(QStringLiteral("U") + r.lineVoltage);
    if (r.NameScheme.isEmpty()) {
        CUi::critical(this, QStringLiteral("Ошибка"), QStringLiteral("Не выбрана схема плавки"));
        return;
    }
    tpg.kind = CRasPG::schemeByKey(r.NameScheme);

    const QString prefix = QStringLiteral("Расчет Худ: Установлено в компоненте: ");
    logger.InfoIfOn(prefix + QStringLiteral("a, значение: ") + ui->aTextBox->text());
    logger.InfoIfOn(prefix + QStringLiteral("b, значение: ") + ui->bTextBox->text());
    logger.InfoIfOn(prefix + QStringLiteral("c, значение: ") + ui->cTextBox->text());
    logger.InfoIfOn(prefix + QStringLiteral("dPr, значение: ") + ui->dPrTextBox->text());
    logger.InfoIfOn(prefix + QStringLiteral("z, значение: ") + ui->zTextBox->text());
    logger.InfoIfOn(QStringLiteral("Расчет Худ: Класс напряжения: U") + r.lineVoltage);
    logger.InfoIfOn(QStringLiteral("Расчет Худ: Имя схемы ") + r.NameScheme);

    // A distance or depth is a length: a text that is no number, or one not
    // above zero, is said with the field's name and nothing is stored. A
    // distance left as shown is the one it showed, not its two decimals:
    // the tower's 4.51774279923061 stays, where "4.52" would make X_уд differ
    // from the one page 3 computes of the same tower.
    const TypedNumber::Rule length = TypedNumber::rule(TypedNumber::Sign::Positive);
    QLineEdit *const fields[] = {ui->aTextBox, ui->bTextBox, ui->cTextBox};
    const QStringList texts = {ui->aTextBox->text(), ui->bTextBox->text(), ui->cTextBox->text()};
    const QList<int> changed = shown.changedFields(texts);
    double distances[3] = {};
    for (int field = 0; field < 3; ++field) {
        const QString taken = changed.contains(field) ? texts.at(field) : Text::exact(shownDistances[field]);
        if (!TypedField::take(this, fields[field], taken, length, &distances[field]))
            return;
    }
    const double ab = distances[0];
    const double bc = distances[1];
    const double ca = distances[2];
    const bool onlyStore = pseudoScheme();
    double depth = 0;
    if (!onlyStore && !TypedField::take(this, ui->dPrTextBox, length, &depth))
        return;
    // A segment whose wire type no catalogue holds has no diameter: told as
    // a run tells it, not as a field typed wrong.
    const CsettingsTabPage *page = mainForm->settingsTabPage;
    if (!onlyStore && rowIndex >= 0 && rowIndex < page->listXud.size() && !page->listXud.at(rowIndex).wireKnown) {
        CUi::critical(this, QStringLiteral("Ошибка"),
                      QStringLiteral("X_уд не рассчитан: типа провода участка нет в справочнике.\n")
                          + page->missingWireLine(rowIndex)
                          + QStringLiteral("\nВыберите участку тип провода на странице «Выбор параметров линии»."));
        return;
    }
    // A reactance without a diameter or a wire, or of distances so large
    // that their logarithm overflows, has no finite value: nothing is stored
    // and the row keeps its X_уд. (A scheme of no phase wires has no formula
    // and leaves 0.)
    double x = CRasPG::isPhaseScheme(tpg.kind) ? qQNaN() : 0.0;
    if (!onlyStore && r.dpr > 0 && r.p_count > 0)
        CRasPG::Ras_Xud(tpg, ab, bc, ca, depth, r.dpr, &x, r.p_count);
    if (!onlyStore && !(r.dpr > 0 && r.p_count > 0 && std::isfinite(x))) {
        CUi::critical(this, QStringLiteral("Ошибка"), QStringLiteral("Ошибка в заполнении полей"));
        return;
    }

    // A distance typed over the tower's makes them the user's, no longer a
    // stored row's: an edit of the tower, here or by another user, leaves
    // them. Left as shown, they stay the tower's.
    if (!changed.isEmpty())
        r.OporaRow.clear();
    r.Opora.ab = ab;
    r.Opora.bc = bc;
    r.Opora.ca = ca;
    if (onlyStore) {
        hide();
        return;
    }

    r.Xud = x;
    ui->zTextBox->setText(QString::number(x, 'f', 5));
    mainForm->settingsTabPage->Set_xud(rowIndex);
}

void CxydForm::on_closeButton_clicked()
{
    logger.InfoIfOn(QStringLiteral("Закрытие формы расчета Худ"));
    hide();
}
