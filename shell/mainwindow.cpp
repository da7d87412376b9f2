/*
 * Builds every form of the program once, ties their lifetime to the main window, and turns menu,
 * tool button and page button signals into showing a form or switching one of four work pages. The
 * constructor leaves only the login window on screen; Init then applies the rights of the
 * logged-in user and opens page 1. The forms find each other through the global mainForm, so
 * construction and destruction follow a fixed order. On closing, the unfinished input is saved or
 * cleared first and the table layouts are written after it; only a failed save of the input keeps
 * the window open.
 */
#include "shell/mainwindow.h"
#include "ui_mainwindow.h"

#include "archive/carchivetaskform.h"
#include "archive/cimportcfg.h"
#include "archive/cloadarchivetask_adddata.h"
#include "catalogues/cclasswireform.h"
#include "catalogues/cmarkwiresform.h"
#include "catalogues/ctypeopory.h"
#include "catalogues/ctypetransformator.h"
#include "catalogues/ctypetrosform.h"
#include "catalogues/ctypewireform.h"
#include "common/cui.h"
#include "common/guilayout.h"
#include "common/windowplacement.h"
#include "common/workfile.h"
#include "database/cconfiguration.h"
#include "database/cconfigurationform.h"
#include "database/cmigration.h"
#include "database/clog4net.h"
#include "database/clogsfile.h"
#include "database/crangesform.h"
#include "exchange/CExportFromKalimar3.h"
#include "exchange/cexportfromdb.h"
#include "exchange/cimportfromdb.h"
#include "exchange/cimportfromk3.h"
#include "network/caddlineform.h"
#include "network/caddstationform.h"
#include "network/caddsublineform.h"
#include "network/caddsubstationform.h"
#include "network/cbetaform.h"
#include "network/cclassuvlform.h"
#include "network/cfusionschemeform.h"
#include "network/cnormdoc.h"
#include "network/csubstationlineform.h"
#include "network/cwindspeedform.h"
#include "reports/cseriestabpage.h"
#include "reports/csourcedata.h"
#include "shell/caboutform.h"
#include "shell/cadministrationroles.h"
#include "shell/cadministrationusers.h"
#include "shell/ceditcommentdbform.h"
#include "shell/connectionlost.h"
#include "task/CEdit_Bg.h"
#include "task/cangleform.h"
#include "task/ceditlineonmainform.h"
#include "task/cnewtask.h"
#include "workspace/ccalcparamsys.h"
#include "workspace/ccheckautospg.h"
#include "workspace/ccheckcombospg.h"
#include "workspace/cresultform.h"
#include "workspace/csettingstabpage.h"
#include "workspace/cschemesliptabpage.h"
#include "workspace/cxydform.h"

#include <QCloseEvent>
#include <QDir>
#include <QMouseEvent>
#include <QTimer>
#include <QXmlStreamWriter>

// Set early in the constructor and cleared at the end of the destructor, so it is valid while the
// forms are built and while they are deleted.
MainWindow *mainForm = nullptr;

namespace {

// Look of the button whose page is on screen; kGreyButton is for the other three. Both use the
// same border and font size, so a switch changes nothing but the colour.
const char kGreenButton[] = "QPushButton{background-color: rgb(0, 255, 0); border: 1px solid #8f8f91;font-size :15px;}"
                            "QPushButton:hover{background-color: rgb(0,225,0);}";
const char kGreyButton[] = "QPushButton{background-color: rgb(225, 225, 225); border: 1px solid #8f8f91;font-size :15px;}"
                           "QPushButton:hover{background-color: rgb(200,200,200);}";

// Starts with a slash because openManual appends it directly to the working folder, which
// QDir::currentPath normally gives without one at the end.
const char kManual[] = "/doc/Руководство_пользователя_Калимар_4_0.pdf";

} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent), ui(new Ui::MainWindow)
{
    ui->setupUi(this);
    logger = new CLog4net(QStringLiteral("Kalimar.MainWindow"));
    // Published before the first form is built. A form constructor that goes through it finds null
    // in the members of forms that come later in the list below, so moving a form up or down
    // changes what it may use while being built.
    mainForm = this;
    ConnectionLost::install();

    // The forms are built in this order because a form's constructor may
    // reach the forms built before it through mainForm.
    configuration = new CConfiguration(nullptr);
    // The login window above gets no parent, so it can be on screen while this window is hidden,
    // and the destructor has to delete it by hand. The forms from here on are children of this
    // window.
    newTask = new CNewTask(this);
    schemeSlipTabPage = new CschemeSlipTabPage(this);
    seriesTabPage = new CseriesTabPage(this);
    settingsTabPage = new CsettingsTabPage(this);
    classUVlForm = new CclassUVlForm(this);
    classWireForm = new CclassWireForm(this);
    markWiresForm = new CmarkWiresForm(this);
    betaForm = new CbetaForm(this);
    typeWireForm = new CtypeWireForm(this);
    typeTrosForm = new CtypeTrosForm(this);
    windSpeedForm = new CwindSpeedForm(this);
    fusionSchemeForm = new CfusionSchemeForm(this);
    normDoc = new CnormDoc(this);
    typeTransformator = new CTypeTransformator(this);
    typeOpory = new CTypeOpory(this);
    substationLineForm = new CsubstationLineForm(this);
    addStationForm = new CaddStationForm(this);
    addSubstationForm = new CaddSubstationForm(this);
    addLineForm = new CaddLineForm(this);
    addSublineForm = new CaddSublineForm(this);
    configurationForm = new CconfigurationForm(this);
    rangesForm = new CrangesForm(this);
    administrationUsers = new CAdministrationUsers(this);
    administrationRoles = new CAdministrationRoles(this);
    logsFile = new CLogsFile(this);
    resultForm = new CResultForm(this);
    xydForm = new CxydForm(this);
    editLineOnMainForm = new CeditLineOnMainForm(this);
    angleForm = new CAngleForm(this);
    sourceData = new CSourceData(this);
    archiveTaskForm = new CarchiveTaskForm(this);
    editCommentDBForm = new CEditCommentDBForm(this);
    exportFromDb = new CExportFromDb(this);
    exportFromKalimar3 = new CExportFromKalimar3(this);
    importFromDb = new CImportFromDb(this);
    importCfg = new CimportCfg(this);
    importFromK3 = new CImportFromK3(this);
    aboutForm = new CaboutForm(this);
    checkComboSPG = new CCheckComboSPG(this);
    checkAutoSPG = new CCheckAutoSPG(this);
    calcParamSys = new CCalcParamSys(this);
    loadArchiveTask_AddData = new CLoadArchiveTask_AddData(this);
    // Kept out of forms(), so the destructor deletes it separately.
    migration = new CMigration(this);
    edit_Bg = new CEdit_Bg(this);

    ui->menuBar->installEventFilter(this);
    // "Подстанции и линии электропередачи" has no entries: a press on it opens
    // the network tree (eventFilter), and the empty list the menu bar pops up
    // for it would only swallow the next click.
    connect(ui->menu_substation, &QMenu::aboutToShow, ui->menu_substation,
            [this] { QTimer::singleShot(0, ui->menu_substation, &QMenu::close); });

    // The four pages share one layout and would all be visible together; SetControl is what leaves
    // one of them showing.
    ui->verticalLayout_3->addWidget(newTask);
    ui->verticalLayout_3->addWidget(schemeSlipTabPage);
    ui->verticalLayout_3->addWidget(seriesTabPage);
    ui->verticalLayout_3->addWidget(settingsTabPage);

    // Page 0 hides this window and its pages, so the login window shown below stands alone until
    // Init runs.
    SetControl(0);
    WindowPlacement::install(this);
    configuration->show();
}

MainWindow::~MainWindow()
{
    // The forms go first, newest first, while mainForm and the login window
    // are still there for anything they do on the way out.
    const QList<QWidget *> built = forms();
    // Deleting a child also takes it off its parent's child list, so the base class destructor
    // does not delete it a second time.
    for (auto it = built.crbegin(); it != built.crend(); ++it)
        delete *it;
    delete migration;
    delete configuration;
    // Frees the structure of pointers to the layout's widgets; the widgets themselves belong to
    // the window and go with the base class. Form code that reaches into this window's layout on
    // its way out needs ui, which is why it outlives the forms.
    delete ui;
    delete logger;
    // A window built later would have taken over mainForm; in that case the hooks and the pointer
    // are left to it.
    if (mainForm == this) {
        ConnectionLost::uninstall();
        mainForm = nullptr;
    }
}

QList<QWidget *> MainWindow::forms() const
{
    // Must list the forms in the order the constructor builds them, because the destructor walks
    // it backwards. A form missing here would be deleted only by the base class destructor, when
    // ui, logger, configuration and mainForm are already gone.
    return {newTask, schemeSlipTabPage, seriesTabPage, settingsTabPage, classUVlForm, classWireForm,
            markWiresForm, betaForm, typeWireForm, typeTrosForm, windSpeedForm, fusionSchemeForm, normDoc,
            typeTransformator, typeOpory, substationLineForm, addStationForm, addSubstationForm, addLineForm,
            addSublineForm, configurationForm, rangesForm, administrationUsers, administrationRoles, logsFile,
            resultForm, xydForm, editLineOnMainForm, angleForm, sourceData, archiveTaskForm, editCommentDBForm,
            exportFromDb, exportFromKalimar3, importFromDb, importCfg, importFromK3, aboutForm, checkComboSPG,
            checkAutoSPG, calcParamSys, loadArchiveTask_AddData, edit_Bg};
}

void MainWindow::Init()
{
    logger->DebugIfOn(QStringLiteral("Запуск приложения"));

    // The rights are numbers, and any value but 0 grants. Visibility is set on menuAction(), the
    // entry in the menu bar, because setVisible on the QMenu itself would act on its popup.
    ui->menu_admin->menuAction()->setVisible(User.IsAdmin != 0);
    ui->menu_handbook->menuAction()->setVisible(User.IsCalcRead != 0);
    ui->menu_config->menuAction()->setVisible(User.IsSysRead != 0);
    // Every import adds to the shared network or archive: a right to create.
    ui->menu_3->menuAction()->setVisible(User.IsCalcCreate != 0);
    // The settings and ranges windows need the same right from the tool
    // buttons as from the menu.
    ui->toolButton_4->setEnabled(User.IsSysRead != 0);
    ui->toolButton_5->setEnabled(User.IsSysRead != 0);

    configuration->loadVOLTAGE();
    // Set ahead of clearAllForm, which clears the pages before it resets raschet: page code that
    // looks at the voltage id meanwhile finds -1 and not an id from earlier input.
    raschet.lineVoltageId = -1;
    clearAllForm();
    showMaximized();
    SetControl(1);
    newTask->updateFirstSubstation();
}

// Pages and buttons are paired by position, and the page number is that position plus one.
// SetControl(3) takes index 2: settingsTabPage is shown and pushButton_5 turns green, while the
// other three pages are hidden and their buttons turn grey. The series page is number 4 although
// it is built before the settings page.
void MainWindow::SetControl(int page)
{
    currentPage = page;
    QWidget *const pages[] = {newTask, schemeSlipTabPage, settingsTabPage, seriesTabPage};
    QPushButton *const buttons[] = {ui->pushButton, ui->pushButton_2, ui->pushButton_5, ui->pushButton_6};
    // Also hides the window itself. Choosing a page from 1 to 4 does not bring it back; Init does
    // that with showMaximized.
    if (page == 0) {
        hide();
        for (QWidget *p : pages)
            p->hide();
        return;
    }
    // Keeps the index page - 1 within 0 to 3. For other numbers the visible page and the button
    // colours stay as they were, though currentPage has already changed.
    if (page < 1 || page > 4)
        return;
    for (int i = 0; i < 4; ++i) {
        if (i + 1 == page)
            continue;
        pages[i]->hide();
        buttons[i]->setStyleSheet(QLatin1String(kGreyButton));
    }
    // Shown only after the others are hidden, so two pages do not have to fit into the layout at
    // the same moment.
    pages[page - 1]->show();
    buttons[page - 1]->setStyleSheet(QLatin1String(kGreenButton));
}

void MainWindow::clearAllForm()
{
    newTask->clearAllForm();
    schemeSlipTabPage->clearAllForm();
    settingsTabPage->clearAllForm();
    seriesTabPage->clearAllForm();
    calcParamSys->clearAllForm();
    edit_Bg->Clear();

    // Comes after the forms are cleared, so anything their clearing writes into raschet is wiped
    // as well. The two calls below follow the reset, and what they put into raschet remains.
    raschet.reset();

    schemeSlipTabPage->SetChecked(QStringLiteral("UPGCheckBox"), false);
    newTask->updateFirstSubstation();
}

bool MainWindow::SaveGui(QString *error)
{
    // A file that cannot be written keeps the layouts of the last run.
    return WorkFile::save(GuiLayout::fileName(), [this](QIODevice *file) {
        // The four forms write one after another through this single writer into one root element.
        // Each must close the elements it opens, or the closing calls below would end the wrong
        // one.
        QXmlStreamWriter writer(file);
        writer.setAutoFormatting(true);
        writer.writeStartDocument();
        writer.writeStartElement(QStringLiteral("NewDataSet"));
        newTask->SaveGui(&writer);
        typeTrosForm->SaveGui(&writer);
        archiveTaskForm->SaveGui(&writer);
        typeWireForm->SaveGui(&writer);
        writer.writeEndElement();
        writer.writeEndDocument();
        // The writer keeps its error state once a write has failed, so this one check covers
        // everything the forms wrote.
        return !writer.hasError();
    }, error);
}

// Watches only left presses on the menu bar and swallows nothing: every event still goes to the
// base class, so the other menus open as usual.
bool MainWindow::eventFilter(QObject *obj, QEvent *event)
{
    if (obj == ui->menuBar && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            // The entry under the pointer is the active one once the pointer
            // has hovered over it; a press without a hover still counts.
            QAction *entry = ui->menuBar->activeAction();
            if (!entry)
                entry = ui->menuBar->actionAt(mouse->pos());
            // The entry is recognised by its text, compared with the title of the menu as it is
            // now, so a renamed menu still matches.
            if (entry && entry->text() == ui->menu_substation->title())
                on_toolButton_2_clicked();
        }
    }
    return QMainWindow::eventFilter(obj, event);
}

// With no sublines entered there is nothing to keep and the temporary data is cleared. Otherwise
// saveOnExit decides: 0 saves without asking, 2 asks, and any other value clears. After a failed
// save exitSaveFailed makes it 2, so a setting of 0 leads to the question at the next close.
void MainWindow::closeEvent(QCloseEvent *event)
{
    // Gives the messages the full path, since the files are named relative to the working folder.
    const auto path = [](const QString &file) { return QDir::toNativeSeparators(QDir::current().absoluteFilePath(file)); };
    if (newTask->listSubline.isEmpty()) {
        clearTemporaryData();
    } else {
        const int saveOnExit = exitSaveFailed ? 2 : configuration->saveOnExit;
        bool save = saveOnExit == 0;
        if (saveOnExit == 2) {
            // Only Yes saves; every other result of the box clears the temporary data.
            save = CUi::question(this, QStringLiteral("Сохранить данные?"),
                                 QStringLiteral("Сохранить все данные на экране для продолжения расчетов с текущего "
                                                "места в следующем сеансе работы с программой?"),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton)
                   == QMessageBox::Yes;
        }
        if (!save) {
            clearTemporaryData();
        } else {
            // The input the user meant to keep would be lost without a word
            // (and an older one come back at the next start): he is told,
            // and the window stays open.
            QString error;
            if (!saveTemporaryData(&error)) {
                exitSaveFailed = true;
                CUi::critical(this, QStringLiteral("Ошибка"),
                              QStringLiteral("Не удалось сохранить данные: %1: %2")
                                  .arg(path(QStringLiteral("temporary.xml")), error));
                // Ignoring the event is what keeps the window open. The return also skips the
                // layouts and the exit entry in the log, as the program is not ending yet.
                event->ignore();
                return;
            }
        }
    }
    QString error;
    // Reached whether the input was saved or cleared. A failure here costs only the table layouts,
    // so the user is warned and the window closes all the same.
    if (!SaveGui(&error))
        CUi::warning(this, QStringLiteral("Внимание"),
                     QStringLiteral("Не удалось сохранить расположение таблиц и окон: %1: %2")
                         .arg(path(GuiLayout::fileName()), error));
    logger->DebugIfOn(QStringLiteral("Выход из приложения"));
    event->accept();
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
}

void MainWindow::on_action_27_triggered()
{
    logger->InfoIfOn(QStringLiteral("Открытие формы: Экспорт из БД MS SQL ПК Калимар 3"));
    exportFromKalimar3->show();
}

void MainWindow::on_action_MS_SQL_CE_3_triggered()
{
    logger->InfoIfOn(QStringLiteral("Открытие формы: Экспорт из БД MS SQL CE ПК Калимар 3"));
}

void MainWindow::on_action_28_triggered()
{
    logger->InfoIfOn(QStringLiteral("Открытие формы: Экспорт из БД ПК Калимар 4"));
    exportFromDb->show();
}

void MainWindow::on_action_23_triggered()
{
    // The same right that shows or hides the import menu in Init, checked again so that the slot
    // refuses by itself however it is reached.
    if (User.IsCalcCreate == 0)
        return;
    logger->InfoIfOn(QStringLiteral("Открытие формы: Импорт из архива старого формата"));
    importCfg->show();
}

void MainWindow::on_action_24_triggered()
{
    if (User.IsCalcCreate == 0)
        return;
    logger->InfoIfOn(QStringLiteral("Открытие формы: Импорт из архива расчетов"));
    importFromDb->show();
}

void MainWindow::on_action_26_triggered()
{
    if (User.IsCalcCreate == 0)
        return;
    logger->InfoIfOn(QStringLiteral("Открытие формы: Импорт из архива ПК Калимар 3"));
    importFromK3->show();
}

void MainWindow::on_action_3_triggered()
{
    // Goes through closeEvent, so leaving by the menu brings the same save decision as closing the
    // window by its frame.
    close();
}

void MainWindow::on_action_4_triggered()
{
    clearAllForm();
}

void MainWindow::on_toolButton_8_clicked()
{
    clearAllForm();
}

void MainWindow::on_action_5_triggered()
{
    logger->InfoIfOn(QStringLiteral("Открытие формы: Архив задач"));
    archiveTaskForm->show();
}

void MainWindow::on_toolButton_clicked()
{
    on_action_5_triggered();
}

// Besides the tool button, eventFilter calls this directly for a press on the menu entry without
// items.
void MainWindow::on_toolButton_2_clicked()
{
    logger->InfoIfOn(QStringLiteral("Открытие формы: Подстанции и линии"));
    substationLineForm->show();
}

void MainWindow::on_action_6_triggered()
{
    logger->DebugIfOn(QStringLiteral("Открытие формы: Классы напряжений"));
    classUVlForm->show();
}

void MainWindow::on_action_7_triggered()
{
    classWireForm->show();
}

void MainWindow::on_action_8_triggered()
{
    logger->DebugIfOn(QStringLiteral("Открытие формы: Марка провода"));
    markWiresForm->show();
}

void MainWindow::on_action_9_triggered()
{
    betaForm->show();
}

void MainWindow::on_action_10_triggered()
{
    logger->DebugIfOn(QStringLiteral("Открытие формы: Тип провода"));
    typeWireForm->show();
}

void MainWindow::on_action_11_triggered()
{
    // Row -1 is no row of a table. The form handles it before it is shown, on each opening.
    typeTrosForm->on_tableWidget_cellClicked(-1, 0);
    typeTrosForm->show();
}

void MainWindow::on_action_2_triggered()
{
    logger->DebugIfOn(QStringLiteral("Открытие формы: Типы трансформаторов"));
    typeTransformator->show();
}

void MainWindow::on_action_25_triggered()
{
    logger->DebugIfOn(QStringLiteral("Открытие формы: Типы опор"));
    typeOpory->show();
}

void MainWindow::on_action_12_triggered()
{
    logger->DebugIfOn(QStringLiteral("Открытие формы: Скорость ветра"));
    windSpeedForm->show();
}

void MainWindow::on_action_13_triggered()
{
    logger->DebugIfOn(QStringLiteral("Открытие формы: Схемы плавки"));
    fusionSchemeForm->show();
}

void MainWindow::on_action_14_triggered()
{
    logger->InfoIfOn(QStringLiteral("Открытие формы: Нормативные документы"));
    normDoc->show();
}

// Shared by the menu entry and the tool button, so both obey the same right and leave the same log
// entry.
void MainWindow::showSettings()
{
    if (User.IsSysRead == 0)
        return;
    logger->InfoIfOn(QStringLiteral("Главная форма: Открытие окна конфигурации БД"));
    configurationForm->show();
}

void MainWindow::showRanges()
{
    if (User.IsSysRead == 0)
        return;
    logger->InfoIfOn(QStringLiteral("Главная форма: Открытие окна диапазоны"));
    rangesForm->show();
    // Called on every opening, and only after show(), so the window is already visible while the
    // ranges load.
    configuration->loadRanges();
}

void MainWindow::on_action_15_triggered()
{
    showSettings();
}

void MainWindow::on_toolButton_4_clicked()
{
    showSettings();
}

void MainWindow::on_action_16_triggered()
{
    showRanges();
}

void MainWindow::on_toolButton_5_clicked()
{
    showRanges();
}

void MainWindow::on_action_17_triggered()
{
    logger->InfoIfOn(QStringLiteral("Открытие формы: Пользователи"));
    administrationUsers->show();
}

void MainWindow::on_action_18_triggered()
{
    logger->InfoIfOn(QStringLiteral("Открытие формы: Роли"));
    administrationRoles->show();
}

void MainWindow::on_action_19_triggered()
{
    logger->InfoIfOn(QStringLiteral("Открытие формы: Журнал"));
    logsFile->show();
}

void MainWindow::openManual()
{
    logger->InfoIfOn(QStringLiteral("Главная форма: Открытие справки"));
    // The name holds Cyrillic letters, so it has to be decoded as UTF-8; the Latin-1 wrapper used
    // for the style sheets would garble it.
    const QString manual = QDir::currentPath() + QString::fromUtf8(kManual);
    // A manual gone from the working folder, or no viewer, the seam has told.
    if (CUi::openLocalFile(manual, this) == CUi::Opened::Refused)
        CUi::warning(this, QStringLiteral("Внимание"),
                     QStringLiteral("Не удалось открыть документ %1").arg(QDir::toNativeSeparators(manual)));
}

void MainWindow::on_action_20_triggered()
{
    openManual();
}

void MainWindow::on_toolButton_6_clicked()
{
    openManual();
}

void MainWindow::on_action_22_triggered()
{
    logger->InfoIfOn(QStringLiteral("Главная форма: Открытие окна о программы"));
    aboutForm->show();
}

void MainWindow::enableCalculationStart(bool enabled)
{
    ui->toolButton_3->setEnabled(enabled);
}

void MainWindow::on_toolButton_3_clicked()
{
    // Calls the slot of the settings page directly instead of clicking its button, so a start from
    // here takes the same path as one from that page, even while another page is showing.
    settingsTabPage->on_SolvButton_clicked();
}

void MainWindow::on_pushButton_clicked()
{
    SetControl(1);
}

void MainWindow::on_pushButton_2_clicked()
{
    SetControl(2);
}

// The numbers in the button names are not page numbers: pushButton_5 opens page 3 and pushButton_6
// page 4, the same pairing as in the arrays of SetControl, so both places must change together.
void MainWindow::on_pushButton_5_clicked()
{
    SetControl(3);
}

void MainWindow::on_pushButton_6_clicked()
{
    SetControl(4);
}
