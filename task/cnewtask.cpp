#include "task/cnewtask.h"
#include "ui_cnewtask.h"

#include "shell/guilayout.h"
#include "shell/mainwindow.h"
#include "shell/workfile.h"
#include "database/cconfiguration.h"
#include "workspace/cschemesliptabpage.h"

#include <QDomDocument>
#include <QHeaderView>
#include <QLoggingCategory>
#include <QXmlStreamWriter>

CNewTask::CNewTask(QWidget *parent) : QWidget(parent), ui(new Ui::CNewTask)
{
    ui->setupUi(this);
    SetHeader_sublineTableWidget();
    clearAllForm();
}

CNewTask::~CNewTask()
{
    delete ui;
}

namespace {
// Until the page takes over the line itself, its services only say that they
// were asked for (off unless "kalimar.standin.debug" is switched on).
Q_LOGGING_CATEGORY(standIn, "kalimar.standin", QtInfoMsg)

const int kSavedColumns = 12;
const int kDefaultWidths[kSavedColumns] = {50, 300, 80, 100, 80, 100, 80, 60, 100, 100, 80, 100};
} // namespace

void CNewTask::SetHeader_sublineTableWidget()
{
    QHeaderView *header = ui->sublineTableWidget->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Stretch);
    for (int column = 0; column < kSavedColumns; ++column)
        if (column != 1)
            header->setSectionResizeMode(column, QHeaderView::Interactive);
    header->setSectionsMovable(true);
    for (int column = kSavedColumns; column < ui->sublineTableWidget->columnCount(); ++column)
        ui->sublineTableWidget->setColumnHidden(column, true);

    QDomDocument doc;
    const WorkFile::LoadResult layout = WorkFile::loadXml(GuiLayout::fileName(), doc);
    if (layout == WorkFile::Unreadable) {
        for (int column = 0; column < kSavedColumns; ++column)
            ui->sublineTableWidget->setColumnWidth(column, kDefaultWidths[column]);
        return;
    }
    if (layout == WorkFile::Malformed)
        return;
    const QDomNodeList nodes = doc.elementsByTagName(QStringLiteral("sublineTableWidget"));
    for (int k = 0; k < nodes.count(); ++k) {
        const QDomElement e = nodes.at(k).toElement();
        const int column = GuiLayout::childInt(e, QStringLiteral("pos"));
        if (column >= 0 && column < ui->sublineTableWidget->columnCount())
            ui->sublineTableWidget->setColumnWidth(column, GuiLayout::childInt(e, QStringLiteral("size")));
        for (int j = 0; j < nodes.count(); ++j) {
            const QDomElement moved = nodes.at(j).toElement();
            if (GuiLayout::childInt(moved, QStringLiteral("pos_new")) != k)
                continue;
            const int logical = GuiLayout::childInt(moved, QStringLiteral("pos"));
            if (logical < 0 || logical >= ui->sublineTableWidget->columnCount() || k >= header->count())
                continue;
            if (header->visualIndex(logical) != k)
                header->moveSection(header->visualIndex(logical), k);
        }
    }
}

void CNewTask::clearAllForm()
{
    listSubline.clear();
    currentSublineIndex = -1;
}

void CNewTask::updateFirstSubstation()
{
    mainForm->configuration->loadSUBSTATION();
    mainForm->schemeSlipTabPage->clearAllForm();
}

void CNewTask::updateChange()
{
    qCDebug(standIn, "CNewTask::updateChange");
}

void CNewTask::setFullLenghtLineAndKalimar()
{
    qCDebug(standIn, "CNewTask::setFullLenghtLineAndKalimar");
}

void CNewTask::SaveGui(QXmlStreamWriter *writer)
{
    GuiLayout::writeColumns(writer, QStringLiteral("sublineTableWidget"), ui->sublineTableWidget, kSavedColumns, true);
}

void CNewTask::addArchveTask(const QString &path, const QDateTime &time)
{
    Q_UNUSED(path)
    Q_UNUSED(time)
}
