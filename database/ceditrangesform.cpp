/*
 * Edits the three numbers of one RANGES row in an application-modal window. Showing the window
 * reads the row by `id`, fills the text boxes and keeps their texts as a snapshot; the save
 * handler compares the boxes with that snapshot, checks the numbers, updates the changed columns,
 * logs them and has the list window reload. `id` must therefore be set before the window is shown,
 * and the snapshot must be taken after the boxes are filled.
 */
#include "database/ceditrangesform.h"
#include "ui_ceditrangesform.h"

#include "catalogues/cataloguewindow.h"
#include "common/cui.h"
#include "common/textutil.h"
#include "common/typedfield.h"
#include "database/cconfiguration.h"
#include "database/cdatabase.h"
#include "database/crangesform.h"
#include "database/openedrowtold.h"
#include "shell/mainwindow.h"

CeditRangesForm::CeditRangesForm(QWidget *parent)
    : QWidget(parent), ui(new Ui::CeditRangesForm), logger(QStringLiteral("Kalimar.editRangesForm"))
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
}

CeditRangesForm::~CeditRangesForm()
{
    delete ui;
}

void CeditRangesForm::showEvent(QShowEvent *event)
{
    // Decided at each showing, so a change of the user's rights counts from the next opening. The
    // click handler tests the same flag again before it writes.
    ui->button1->setEnabled(User.IsSysEdit != 0);
    QWidget::showEvent(event);
}

void CeditRangesForm::setVisible(bool visible)
{
    // Only the step from hidden to visible reads the row. A repeated show of an open window must
    // not overwrite what the user has typed.
    if (visible && !isVisible()) {
        auto *list = qobject_cast<CrangesForm *>(parentWidget());
        QStringList row;
        if (!OpenedRow::read(parentWidget(),
                             QStringLiteral("SELECT sname, parametr, defaultZnach, minZnach, maxZnach FROM RANGES "
                                            "WHERE id = $1"),
                             {QString::number(id)}, &row, [list] {
                                 if (list)
                                     list->LoadContent();
                             }))
            return;
        // The positions follow the column order of the SELECT above; change both together.
        sname = row.at(0);
        parametr = row.at(1);
        defaultZnach = Text::toDouble(row.at(2));
        minZnach = Text::toDouble(row.at(3));
        maxZnach = Text::toDouble(row.at(4));
        LoadContent();
        // Taken from the boxes, not from the members, so that a later comparison sets text against
        // text as the boxes give it. Taken before LoadContent() it would hold the previous row's
        // texts, and untouched fields could count as changed.
        shown = EditedRow(fields());
    }
    QWidget::setVisible(visible);
}

void CeditRangesForm::LoadContent()
{
    ui->parametrTextBox->setText(parametr);
    ui->defaultTextBox->setText(Text::exact(defaultZnach));
    ui->minZnachTextBox->setText(Text::exact(minZnach));
    ui->maxZnachTextBox->setText(Text::exact(maxZnach));
}

QStringList CeditRangesForm::fields() const
{
    // The order is relied on elsewhere: 0 default, 1 minimum, 2 maximum. The column and value
    // lists of the update and the field numbers of the log line must match it.
    return {ui->defaultTextBox->text(), ui->minZnachTextBox->text(), ui->maxZnachTextBox->text()};
}

void CeditRangesForm::on_button1_clicked()
{
    if (!User.IsSysEdit)
        return;
    // May be null when there is no main window or no list; each reload below tests it first.
    CrangesForm *list = mainForm ? mainForm->rangesForm : nullptr;
    // Nothing changed: nothing written, nothing to read again (the list
    // shows the ranges as they were read when it was shown) and nothing to
    // log.
    if (shown.untouched(fields())) {
        hide();
        return;
    }
    auto refuse = [this](const QString &text) { CUi::critical(this, QStringLiteral("Ошибка"), text); };

    const QString defText = ui->defaultTextBox->text().trimmed();
    const QString minText = ui->minZnachTextBox->text().trimmed();
    const QString maxText = ui->maxZnachTextBox->text().trimmed();
    if (defText.isEmpty() || minText.isEmpty() || maxText.isEmpty()) {
        refuse(QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    // A text that is not a number would otherwise pass the checks as 0 and
    // then be refused by the database, in its English.
    const auto rule = [](const QString &name) {
        TypedNumber::Rule r;
        r.name = name;
        return r;
    };
    double def = 0, mn = 0, mx = 0;
    // The checks stop at the first field that is refused, so one click reports one bad number at
    // most, and nothing has been written by then.
    if (!TypedField::take(this, ui->defaultTextBox, rule(QStringLiteral("Значение по умолчанию")), &def)
        || !TypedField::take(this, ui->minZnachTextBox, rule(QStringLiteral("Минимальное значение")), &mn)
        || !TypedField::take(this, ui->maxZnachTextBox, rule(QStringLiteral("Максимальное значение")), &mx))
        return;
    if (mn > mx) {
        refuse(QStringLiteral("Минимальное значение не может быть больше максимального!"));
        return;
    }
    // Equal limits are refused except 0 and 0: 5 and 5 stop here, while 0 and 0 go on and switch
    // off the range test below.
    if (mn == mx && mn != 0) {
        refuse(QStringLiteral("Минимальное и максимальное значение не могут быть равны!"));
        return;
    }
    // A default of 0 passes whatever the limits are. With limits 10 and 20, a default of 0 is
    // accepted and 25 refused; with limits 0 and 0, 25 is accepted.
    if (def != 0 && mn != mx && (def > mx || def < mn)) {
        refuse(QStringLiteral("Значение по умолчанию не входит в допустимый дипазон"));
        return;
    }

    // These three texts serve the log line only; the update takes its values from the parsed
    // numbers.
    const QString d = Text::normalized(defText);
    const QString lo = Text::normalized(minText);
    const QString hi = Text::normalized(maxText);
    // Only the values that were changed: a colleague's change of another
    // stays.
    const OpenedRow::Update u = OpenedRow::changedOnly(
        shown, QStringLiteral("RANGES"), QStringLiteral("id"), QString::number(id),
        {QStringLiteral("defaultZnach"), QStringLiteral("minZnach"), QStringLiteral("maxZnach")}, fields(),
        // The numbers read go to the server, never the typed texts.
        {Text::exact(def), Text::exact(mn), Text::exact(mx)});
    QString err;
    // Read before the write, so that closedInDoubt() gets the count as it stood before this
    // attempt.
    const int doubts = DataBase.writesInDoubt();
    const int changed = DataBase.Change(u.sql, u.params, err);
    // Below zero the write failed and `err` holds the text; zero means no row had this `id`; above
    // zero the row was written.
    if (changed < 0) {
        CUi::critical(this, QStringLiteral("Ошибка"), err);
        Catalogue::closedInDoubt(this, doubts, [list] {
            if (list)
                list->LoadContent();
        });
        return;
    }
    // A row deleted meanwhile: told, and the window closes on the list as it is.
    if (changed == 0) {
        CUi::critical(this, QStringLiteral("Ошибка"), CDataBase::goneText());
    } else {
        // The values written, and only those.
        logger.InfoIfOn(CLog4net::writtenLine(QStringLiteral("Изменение диапазона. Параметр:") + parametr, shown,
                                              fields(),
                                              {{0, QStringLiteral(" Значение по умолчанию:") + d},
                                               {1, QStringLiteral(" Минимальное значение:") + lo},
                                               {2, QStringLiteral(" Максимальное значение:") + hi}}));
        logger.InfoIfOn(QStringLiteral("Данные изменены"));
    }
    // Reached after a successful write and after a vanished row alike, so the list drops the
    // deleted row or shows the new numbers.
    if (list)
        list->LoadContent();
    hide();
}

void CeditRangesForm::on_button2_clicked()
{
    hide();
}
