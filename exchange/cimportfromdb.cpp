#include "exchange/cimportfromdb.h"
#include "ui_cimportfromdb.h"

#include "exchange/checktree.h"
#include "exchange/cmerge.h"
#include "exchange/mergeview.h"

#include <QFile>
#include <QSignalBlocker>

CImportFromDb::CImportFromDb(QWidget *parent) : QWidget(parent), ui(new Ui::CImportFromDb)
{
    ui->setupUi(this);
    ui->substationLineTreeWidget->hideColumn(1);
    ui->substationLineTreeWidget->hideColumn(2);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
}

CImportFromDb::~CImportFromDb()
{
    delete ui;
}

void CImportFromDb::showEvent(QShowEvent *event)
{
    // The document, the result list and the box stay for the next import.
    ui->substationLineTreeWidget->clear();
    ui->pushButton->setEnabled(false);
    QWidget::showEvent(event);
}

void CImportFromDb::on_pushButton_3_clicked()
{
    QFile file;
    if (!MergeView::openChosenFile(this, QStringLiteral("Xml files (*.xml)"), &file))
        return;
    Merge::ParseError parse;
    {
        const QSignalBlocker block(ui->substationLineTreeWidget);
        // The old tree goes first: the two never sit in memory together.
        ui->substationLineTreeWidget->clear();
        parse.failed = !document.load(&file, &parse.message, &parse.line, &parse.column)
                       || !buildTree(&parse.message);
        if (parse.failed) {
            ui->substationLineTreeWidget->clear();
            document.clear(); // nothing of it is kept, and nothing can be imported
        }
    }
    file.close();
    // Only a file that was read can be imported.
    ui->pushButton->setEnabled(!parse.failed);
    if (parse.failed)
        MergeView::notParsed(this, parse);
}

bool CImportFromDb::buildTree(QString *why)
{
    using Exchange::Document;
    const Document &d = document;
    const QString idOf = QStringLiteral("id"), nameOf = QStringLiteral("name"), bsId = QStringLiteral("bs_id"),
                  sbsId = QStringLiteral("sbs_id"), lId = QStringLiteral("l_id");
    // Each level grouped by its parent once, in file order; an empty row
    // element is the export's mark for a row it did not find.
    const auto groups = [&d](const Exchange::RowKind &kind, const QString &parent) {
        QHash<QString, QVector<int>> out;
        for (int i = 0; i < d.count(kind); ++i)
            if (!d.isEmptyRow(kind, i))
                out[d.value(kind, i, parent)] << i;
        return out;
    };
    const QHash<QString, QVector<int>> substationsOf = groups(Exchange::substation(), bsId);
    const QHash<QString, QVector<int>> linesOf = groups(Exchange::line(), sbsId);

    // A station the file repeats is listed again with all it holds: the
    // items are counted before any is made.
    QHash<QString, qint64> below; // items under a station of this id
    qint64 items = 0;
    for (int s = 0; s < d.count(Exchange::station()); ++s) {
        if (d.isEmptyRow(Exchange::station(), s))
            continue;
        const QString id = d.value(Exchange::station(), s, idOf);
        auto it = below.find(id);
        if (it == below.end()) {
            qint64 n = 0;
            for (int sub : substationsOf.value(id))
                n += 1 + linesOf.value(d.value(Exchange::substation(), sub, sbsId)).size();
            it = below.insert(id, n);
        }
        items += 1 + *it;
        if (items > Exchange::kMaxNetworkRows) {
            *why = QStringLiteral("в файле больше %1 сетей, подстанций и линий").arg(Exchange::kMaxNetworkRows);
            return false;
        }
    }

    QTreeWidget *tree = ui->substationLineTreeWidget;
    for (int s = 0; s < d.count(Exchange::station()); ++s) {
        if (d.isEmptyRow(Exchange::station(), s))
            continue;
        const QString stationId = d.value(Exchange::station(), s, idOf);
        QTreeWidgetItem *stationItem = CheckTree::newItem(d.value(Exchange::station(), s, nameOf), stationId);
        tree->addTopLevelItem(stationItem);
        QList<QTreeWidgetItem *> substationItems;
        for (int sub : substationsOf.value(stationId)) {
            const QString substationId = d.value(Exchange::substation(), sub, sbsId);
            QTreeWidgetItem *substationItem =
                CheckTree::newItem(d.value(Exchange::substation(), sub, nameOf), substationId);
            QList<QTreeWidgetItem *> lineItems;
            for (int l : linesOf.value(substationId))
                lineItems << CheckTree::newItem(d.value(Exchange::line(), l, nameOf), d.value(Exchange::line(), l, lId));
            substationItem->addChildren(lineItems);
            substationItems << substationItem;
        }
        stationItem->addChildren(substationItems);
    }
    return true;
}

void CImportFromDb::on_pushButton_clicked()
{
    // Forced while no file stands read (the button is off then): nothing.
    if (document.isNull())
        return;
    MergeView::importExchange(this, ui->listWidget, document, ui->substationLineTreeWidget,
                              ui->checkBox->isChecked());
}

void CImportFromDb::on_pushButton_2_clicked()
{
    hide();
}

void CImportFromDb::on_substationLineTreeWidget_itemChanged(QTreeWidgetItem *item, int column)
{
    CheckTree::changed(ui->substationLineTreeWidget, item, column, ui->pushButton);
}

void CImportFromDb::AddOpory(const QString &opory, Merge::IdMap &towers)
{
    Merge::AddOpory(document, opory, towers);
}

void CImportFromDb::AddTrans(const QString &paramSys, Merge::IdMap &transformers)
{
    Merge::AddTrans(document, paramSys, transformers);
}
