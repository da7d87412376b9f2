#include "exchange/cimportfromdb.h"
#include "ui_cimportfromdb.h"

#include "database/cconfiguration.h"

#include "exchange/checktree.h"
#include "exchange/cmerge.h"
#include "exchange/mergeview.h"

#include <QFile>
#include <QSignalBlocker>

namespace {

// An item of the file's tree that keeps no texts of its own: a file may
// hold a million networks, substations and lines, so its name and id are
// read from the document when the view asks for them, and its check state
// is a member. The window empties the tree before its document changes.
class DocumentItem : public QTreeWidgetItem
{
public:
    DocumentItem(const Exchange::Document &document, const Exchange::RowKind &kind, int row)
        : QTreeWidgetItem(UserType), document(&document), kind(&kind), row(row)
    {
        setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    }

    QVariant data(int column, int role) const override
    {
        const bool text = role == Qt::DisplayRole || role == Qt::EditRole;
        if (text && column == 0)
            return document->value(*kind, row, QStringLiteral("name"));
        // The row's id in the writing database: the first child of its kind.
        if (text && column == 1)
            return document->value(*kind, row, kind->children.first());
        if (role == Qt::CheckStateRole && column == 0)
            return int(state);
        return QTreeWidgetItem::data(column, role);
    }

    void setData(int column, int role, const QVariant &value) override
    {
        if (role == Qt::CheckStateRole && column == 0) {
            const auto changed = Qt::CheckState(value.toInt());
            if (changed != state) {
                state = changed;
                // itemChanged(this, 0), as the base item tells it; not while
                // the check tree writes many items with the model quiet: the
                // model would look each up among its siblings for nothing.
                const QTreeWidget *tree = treeWidget();
                if (!tree || !tree->model()->signalsBlocked())
                    emitDataChanged();
            }
            return;
        }
        QTreeWidgetItem::setData(column, role, value);
    }

private:
    const Exchange::Document *document;
    const Exchange::RowKind *kind;
    int row;
    Qt::CheckState state = Qt::Unchecked;
};

} // namespace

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
    // Its items read the document, which goes before the widgets do.
    ui->substationLineTreeWidget->clear();
    delete ui;
}

void CImportFromDb::showEvent(QShowEvent *event)
{
    // The document, the result list and the box stay for the next import.
    ui->substationLineTreeWidget->clear();
    ui->pushButton->setEnabled(false);
    // An import adds to the network and the archive.
    ui->pushButton->setVisible(User.IsCalcCreate != 0);
    QWidget::showEvent(event);
}

void CImportFromDb::on_pushButton_3_clicked()
{
    const QString path = MergeView::chooseFile(this, QStringLiteral("Xml files (*.xml)"));
    if (path.isEmpty())
        return; // cancelled: the loaded file stays
    // Whatever the chosen file turns out to be, the earlier one is no longer
    // what the window offers: a refused file must not leave it ticked for
    // an import, nor its results listed as if they were this file's.
    ui->listWidget->clear();
    forgetFile();
    QFile file;
    if (!MergeView::openFile(this, path, &file))
        return;
    Merge::ParseError parse;
    {
        const QSignalBlocker block(ui->substationLineTreeWidget);
        parse.failed = !document.load(&file, &parse.message, &parse.line, &parse.column)
                       || !buildTree(&parse.message);
        if (parse.failed)
            forgetFile(); // nothing of it is kept, and nothing can be imported
    }
    file.close();
    // Only a file that was read can be imported.
    ui->pushButton->setEnabled(!parse.failed);
    if (parse.failed)
        MergeView::notParsed(this, parse);
}

void CImportFromDb::forgetFile()
{
    const QSignalBlocker block(ui->substationLineTreeWidget);
    // The tree first: its items read the document.
    ui->substationLineTreeWidget->clear();
    document.clear();
    ui->pushButton->setEnabled(false);
}

bool CImportFromDb::buildTree(QString *why)
{
    using Exchange::Document;
    const Document &d = document;
    const QString idOf = QStringLiteral("id"), bsId = QStringLiteral("bs_id"), sbsId = QStringLiteral("sbs_id");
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
    QList<QTreeWidgetItem *> stationItems;
    for (int s = 0; s < d.count(Exchange::station()); ++s) {
        if (d.isEmptyRow(Exchange::station(), s))
            continue;
        auto *stationItem = new DocumentItem(d, Exchange::station(), s);
        QList<QTreeWidgetItem *> substationItems;
        for (int sub : substationsOf.value(d.value(Exchange::station(), s, idOf))) {
            auto *substationItem = new DocumentItem(d, Exchange::substation(), sub);
            QList<QTreeWidgetItem *> lineItems;
            for (int l : linesOf.value(d.value(Exchange::substation(), sub, sbsId)))
                lineItems << new DocumentItem(d, Exchange::line(), l);
            substationItem->addChildren(lineItems);
            substationItems << substationItem;
        }
        stationItem->addChildren(substationItems);
        stationItems << stationItem;
    }
    tree->addTopLevelItems(stationItems);
    return true;
}

void CImportFromDb::on_pushButton_clicked()
{
    // Forced while no file stands read (the button is off then), or by a
    // user who may not add to the network (the button is hidden then):
    // nothing.
    if (document.isNull() || User.IsCalcCreate == 0)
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
