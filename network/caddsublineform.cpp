#include "network/caddsublineform.h"
#include "ui_caddsublineform.h"

#include "common/cui.h"
#include "common/rangecolour.h"
#include "common/storedchoice.h"
#include "common/textutil.h"
#include "common/typedfield.h"
#include "database/cconfiguration.h"
#include "database/cconfigurationform.h"
#include "database/cdatabase.h"
#include "database/openedrowtold.h"
#include "network/csubstationlineform.h"
#include "network/networkedit.h"
#include "resources/columnsizes.h"
#include "shell/mainwindow.h"

#include <QFocusEvent>

CaddSublineForm::CaddSublineForm(QWidget *parent)
    : QWidget(parent), logger(QStringLiteral("Kalimar.handbook.addSublineForm")), ui(new Ui::CaddSublineForm)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
    ui->nameTextBox->setMaxLength(ColumnSize::LINESEGMENT::name);
    ui->lengthTextBox->installEventFilter(this);
    ui->numberWiresTextBox->installEventFilter(this);
    for (QLineEdit *field : {ui->lengthTextBox, ui->numberWiresTextBox})
        connect(field, &QLineEdit::textChanged, this, [this, field] { showRangeColour(field); });
}

CaddSublineForm::~CaddSublineForm()
{
    delete ui;
}

bool CaddSublineForm::eventFilter(QObject *obj, QEvent *event)
{
    const bool focus = event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut;
    if (focus && (obj == ui->lengthTextBox || obj == ui->numberWiresTextBox)) {
        // A field is left when the focus goes elsewhere in this window; the
        // window losing the focus (to the warning box of the other field,
        // say) leaves nothing.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            visited = event->type() == QEvent::FocusIn ? static_cast<QLineEdit *>(obj) : nullptr;
            if (event->type() == QEvent::FocusOut)
                checkLeftField(static_cast<QLineEdit *>(obj));
        }
    }
    return QWidget::eventFilter(obj, event);
}

void CaddSublineForm::checkLeftField(QLineEdit *field)
{
    if (!mainForm->configuration->ranges)
        return;
    const bool length = field == ui->lengthTextBox;
    TypedNumber::Rule rule = TypedNumber::rule(TypedNumber::Sign::Any, !length);
    rule.name = TypedField::labelOf(field);
    const TypedNumber::Reading typed = TypedNumber::read(field->text(), rule);
    // Letters are no number of any range: said as the save says it. An empty
    // field is checked against the range, as the window always did.
    if (!typed.ok && !field->text().trimmed().isEmpty()) {
        rangeWarnings.left(field, typed.refusal);
        RangeColour::show(field, true);
        return;
    }
    mainForm->configurationForm->checkValueInRanges(length ? QStringLiteral("lenghtLine") : QStringLiteral("nWires"),
                                                    typed.value, field, rangeWarnings);
}

void CaddSublineForm::showRangeColour(QLineEdit *field)
{
    if (!mainForm->configuration->ranges)
        return;
    const QString text = field->text().trimmed();
    bool numeric = false;
    const double value = Text::toDouble(text, &numeric);
    double min = 0, max = 0;
    const bool ranged = mainForm->configurationForm->rangeOf(
        field == ui->lengthTextBox ? QStringLiteral("lenghtLine") : QStringLiteral("nWires"), &min, &max);
    RangeColour::show(field, !text.isEmpty() && (!numeric || (ranged && (value < min || value > max))),
                      field == visited);
}

void CaddSublineForm::setVisible(bool visible)
{
    if (visible && !isVisible() && !fill())
        return;
    QWidget::setVisible(visible);
}

QStringList CaddSublineForm::fields() const
{
    return {ui->nameTextBox->text(), ui->lengthTextBox->text(), ui->numberWiresTextBox->text(),
            OpenedRow::chosen(ui->typeWiresComboBox)};
}

bool CaddSublineForm::fill()
{
    logger.DebugIfOn(QStringLiteral("Инициализация компонентов"));
    const bool add = mode == QLatin1String("add");
    const QString sql = QStringLiteral("SELECT name, length, p_count, t_w_id FROM LINESEGMENT WHERE l_s_id = $1");
    const int segment = mainForm->substationLineForm->currentSegmentId;
    // A new segment only borrows the wire type of the one the tree shows,
    // when there is one.
    QStringList row;
    const bool found = add ? OpenedRow::fetch(sql, {QString::number(segment)}, &row) == OpenedRow::Found::Row
                           : NetworkEdit::opened(sql, segment, &row);
    if (!add && !found)
        return false;

    CConfiguration *conf = mainForm->configuration;
    conf->loadTYPEWIRE();
    QComboBox *types = ui->typeWiresComboBox;
    types->clear();
    for (const tTYPEWIRE &t : conf->typewireList)
        types->addItem(t.name, t.t_w_id);
    const int wire = found ? row.at(3).toInt() : 0;
    // The segment's own type stays, also one no catalogue holds any more; a
    // new segment is only offered a type that exists.
    if (!add)
        StoredChoice::select(types, types->findData(wire), StoredChoice::missing(wire), wire);
    else if (found)
        types->setCurrentIndex(std::max(types->findData(wire), 0));

    if (add) {
        setWindowTitle(QStringLiteral("Добавить новый участок"));
        ui->nameTextBox->clear();
        ui->lengthTextBox->clear();
        ui->numberWiresTextBox->clear();
        shown = EditedRow();
    } else {
        setWindowTitle(QStringLiteral("Изменить выбранный участок"));
        ui->nameTextBox->setText(row.at(0));
        ui->lengthTextBox->setText(OpenedRow::number(row.at(1)));
        ui->numberWiresTextBox->setText(row.at(2));
        shown = EditedRow(fields());
    }
    return true;
}

void CaddSublineForm::on_pushButton_clicked()
{
    const bool add = mode == QLatin1String("add");
    const QStringList now = fields();
    int id = mainForm->substationLineForm->currentSegmentId;
    if (!add && shown.untouched(now)) {
        NetworkEdit::finish(this, 3, id, false);
        return;
    }
    // Only numbers reach the database, no length outside its range and, with
    // the ranges checked, no count outside its own: the warning when the
    // field is left can be dismissed, the save cannot. A field left as it
    // was is not written, and not checked either.
    CconfigurationForm *ranges = mainForm->configurationForm;
    // A blank name would be a blank entry of the tree.
    if (shown.changed(0, now.at(0)) && !NetworkEdit::named(this, ui->nameTextBox->text())) {
        ui->nameTextBox->setFocus();
        return;
    }
    using TypedNumber::Sign;
    double length = 0, count = 0;
    // A refusal told here: leaving the field with the same text says
    // nothing more.
    if (shown.changed(1, now.at(1))) {
        rangeWarnings.told(ui->lengthTextBox);
        if (!TypedField::take(this, ui->lengthTextBox,
                              ranges->bounded(TypedNumber::rule(Sign::Positive), QStringLiteral("lenghtLine")), &length))
            return;
    }
    if (shown.changed(2, now.at(2))) {
        rangeWarnings.told(ui->numberWiresTextBox);
        if (!TypedField::take(this, ui->numberWiresTextBox,
                              ranges->ranged(TypedNumber::rule(Sign::Positive, true), QStringLiteral("nWires")), &count))
            return;
    }
    if (shown.changed(3, now.at(3)) && !NetworkEdit::chosen(this, ui->typeWiresComboBox->currentIndex()))
        return;

    const QString name = ui->nameTextBox->text();
    // The numbers as they were read, the length to its last digit.
    const QString lengthText = Text::exact(length);
    const QString countText = QString::number(int(count));
    const QString wire = now.at(3);
    const QString line = QString::number(mainForm->substationLineForm->currentLineId);

    // The fields' lines of the log, once written.
    const QString wireText = ui->typeWiresComboBox->currentText();
    const QList<CLog4net::FieldLine> lines = {{0, QStringLiteral("Участок:") + name},
                                              {1, QStringLiteral("Протяжённость:") + lengthText},
                                              {2, QStringLiteral("Кол-во проводов в фазе:") + countText},
                                              {3, QStringLiteral("Тип провода:") + wireText}};
    if (add) {
        if (!NetworkEdit::duplicateAllowed(
                this, QStringLiteral("SELECT 1 FROM LINESEGMENT WHERE name = $1 AND l_id = $2"), {name, line},
                QStringLiteral("Участок с таким именем существует, создать?")))
            return;
        if (!NetworkEdit::insert(this,
                                 QStringLiteral("INSERT INTO LINESEGMENT (name, l_id, length, p_count, t_w_id) "
                                                "VALUES ($1, $2, $3, $4, $5) RETURNING l_s_id"),
                                 {name, line, lengthText, countText, wire}, &id))
            return;
        logger.InfoIfOn(lines.first().line);
        logger.InfoIfOn(QStringLiteral("ID:") + line);
        logger.InfoWrittenIfOn(EditedRow(), now, lines.mid(1));
        logger.InfoIfOn(QStringLiteral("Данные добавлены"));
    } else {
        // Only what was changed; the segment stays on its line.
        const OpenedRow::Update u = OpenedRow::changedOnly(
            shown, QStringLiteral("LINESEGMENT"), QStringLiteral("l_s_id"), QString::number(id),
            {QStringLiteral("name"), QStringLiteral("length"), QStringLiteral("p_count"), QStringLiteral("t_w_id")}, now,
            {name, lengthText, countText, wire});
        if (!NetworkEdit::write(this, u.sql, u.params))
            return;
        // The fields written, and only those (the line is not one of them).
        logger.InfoWrittenIfOn(shown, now, lines);
        logger.InfoIfOn(QStringLiteral("Данные изменены"));
    }
    NetworkEdit::finish(this, 3, id);
}

void CaddSublineForm::on_pushButton_2_clicked()
{
    logger.DebugIfOn(QStringLiteral("Закрытие формы"));
    hide();
}
