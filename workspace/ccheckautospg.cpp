/*
 * Lets the user tick schemes in a table and writes the ticks back to the scheme page's list. Each
 * showing rebuilds the rows from that list, and only saving copies them back, so both directions
 * rely on row r standing for entry kFirstDirectScheme + r. The header paints a box of its own in
 * section 0, keeps its state in the model's header data, and on a click passes the state before
 * the click to the window, which sets every row to the opposite.
 */
#include "workspace/ccheckautospg.h"
#include "ui_ccheckautospg.h"

#include "shell/mainwindow.h"
#include "workspace/cschemesliptabpage.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

namespace {

// Room left of the painted box's left edge in section 0.
constexpr int kBoxIndent = 3;

} // namespace

// ---------------------------------------------------------------- header

MyHeader::MyHeader(Qt::Orientation orientation, QWidget *parent) : QHeaderView(orientation, parent)
{
}

MyHeader::~MyHeader() = default;

// Without a model, or with no state stored yet, the box counts as unticked.
bool MyHeader::boxTicked() const
{
    return model() && model()->headerData(0, orientation(), Qt::CheckStateRole).toBool();
}

void MyHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    // The base class may change the painter's settings; restoring them keeps the box drawing
    // independent of that.
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    if (!model() || logicalIndex != 0)
        return;
    QStyleOptionButton option;
    option.initFrom(this);
    QRect box = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    // The style places the box for the whole header widget; only its left edge is moved, so it
    // follows section 0 and keeps the style's height and vertical position.
    box.moveLeft(rect.left() + kBoxIndent);
    option.rect = box;
    option.state = boxTicked() ? QStyle::State_On : QStyle::State_Off;
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, painter);
}

void MyHeader::mouseReleaseEvent(QMouseEvent *event)
{
    QHeaderView::mouseReleaseEvent(event);
    if (!model())
        return;
    // logicalIndexAt expects the coordinate that runs along the header.
    const int position = orientation() == Qt::Horizontal ? event->pos().x() : event->pos().y();
    if (logicalIndexAt(position) != 0)
        return;
    // Read before the model is changed, as SetAllCheck needs the old state: from an unticked box,
    // true is stored, SetAllCheck(false) is called and every row becomes checked.
    const bool ticked = boxTicked();
    model()->setHeaderData(0, orientation(), !ticked, Qt::CheckStateRole);
    viewport()->update();
    // The list this header belongs to; the program has one.
    if (auto *list = qobject_cast<CCheckAutoSPG *>(window()))
        list->SetAllCheck(ticked);
}

// ---------------------------------------------------------------- window

CCheckAutoSPG::CCheckAutoSPG(QWidget *parent)
    : QWidget(parent), logger(QStringLiteral("Kalimar.CheckAutoSPG")), ui(new Ui::CCheckAutoSPG)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);

    auto *header = new MyHeader(Qt::Horizontal, ui->AutoSchem);
    // Comes before the section calls, since the header gets its sections from the table's model.
    ui->AutoSchem->setHorizontalHeader(header);
    header->setSectionResizeMode(QHeaderView::Stretch);
    // Set after the general Stretch, which would otherwise override it; a stretched section would
    // not keep the width of 60.
    header->setSectionResizeMode(0, QHeaderView::Interactive);
    header->resizeSection(0, 60);
}

CCheckAutoSPG::~CCheckAutoSPG()
{
    delete ui;
}

void CCheckAutoSPG::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    logger.DebugIfOn(QStringLiteral("Инициализация компонентов"));
    ui->AutoSchem->horizontalHeader()->setVisible(true);
    LoadContent();
}

void CCheckAutoSPG::LoadContent()
{
    QTableWidget *table = ui->AutoSchem;
    // The header's items, and with them the state of its box, stay.
    table->clearContents();
    table->setRowCount(0);
    const QList<tSCHEME> &schemes = mainForm->schemeSlipTabPage->listScheme;
    // Entries before kFirstDirectScheme are left out, so with a first index of 2, row 0 would show
    // entry 2.
    for (int k = CschemeSlipTabPage::kFirstDirectScheme; k < schemes.size(); ++k) {
        const int row = table->rowCount();
        table->insertRow(row);
        auto *box = new QTableWidgetItem;
        box->setCheckState(schemes.at(k).checked1 == 1 ? Qt::Checked : Qt::Unchecked);
        table->setItem(row, 0, box);
        table->setItem(row, 1, new QTableWidgetItem(schemes.at(k).description));
    }
}

void CCheckAutoSPG::SetAllCheck(bool ticked)
{
    for (int row = 0; row < ui->AutoSchem->rowCount(); ++row) {
        if (QTableWidgetItem *box = ui->AutoSchem->item(row, 0))
            box->setCheckState(ticked ? Qt::Unchecked : Qt::Checked);
    }
}

void CCheckAutoSPG::on_AutoSchem_cellClicked(int row, int column)
{
    // The box itself toggles as any check box does; a click on the name
    // toggles it too.
    if (column <= 0)
        return;
    if (QTableWidgetItem *box = ui->AutoSchem->item(row, 0))
        box->setCheckState(box->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void CCheckAutoSPG::on_SaveButton_clicked()
{
    QList<tSCHEME> &schemes = mainForm->schemeSlipTabPage->listScheme;
    const int first = CschemeSlipTabPage::kFirstDirectScheme;
    // The second bound stops the loop if the list holds fewer entries than the table has rows.
    for (int row = 0; row < ui->AutoSchem->rowCount() && row + first < schemes.size(); ++row) {
        const QTableWidgetItem *box = ui->AutoSchem->item(row, 0);
        schemes[row + first].checked1 = box && box->checkState() == Qt::Checked ? 1 : 0;
    }
    hide();
}

void CCheckAutoSPG::on_CancelButton_clicked()
{
    // Nothing is written back, and the next showing reloads the rows, which drops the changed
    // ticks.
    hide();
}
