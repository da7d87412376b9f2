#pragma once

#include "shell/traschet.h"

#include <QDomDocument>
#include <QList>
#include <QMainWindow>
#include <QString>

class CConfiguration;
class CNewTask;
class CschemeSlipTabPage;
class CseriesTabPage;
class CsettingsTabPage;
class CclassUVlForm;
class CclassWireForm;
class CmarkWiresForm;
class CbetaForm;
class CtypeWireForm;
class CtypeTrosForm;
class CwindSpeedForm;
class CfusionSchemeForm;
class CnormDoc;
class CTypeTransformator;
class CTypeOpory;
class CsubstationLineForm;
class CaddStationForm;
class CaddSubstationForm;
class CaddLineForm;
class CaddSublineForm;
class CconfigurationForm;
class CrangesForm;
class CAdministrationUsers;
class CAdministrationRoles;
class CLogsFile;
class CResultForm;
class CxydForm;
class CeditLineOnMainForm;
class CAngleForm;
class CSourceData;
class CarchiveTaskForm;
class CEditCommentDBForm;
class CExportFromDb;
class CExportFromKalimar3;
class CImportFromDb;
class CimportCfg;
class CImportFromK3;
class CaboutForm;
class CCheckComboSPG;
class CCheckAutoSPG;
class CCalcParamSys;
class CLoadArchiveTask_AddData;
class CMigration;
class CEdit_Bg;
class CLog4net;
class QCloseEvent;
class QIODevice;
class QShowEvent;

namespace Ui {
class MainWindow;
}

// Number of per-segment interrupt flags of a run.
constexpr int kInterruptFlagCount = 400;

// The program's one main window and the owner of every form. It builds each
// form once, holds the input of the current calculation and the state of the
// last run, and switches the four work pages. Every form reaches the others
// and the shared state through mainForm.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // After a successful login: menus by the user's rights, pages emptied,
    // the window shown maximized on page 1.
    void Init();
    // Shows work page 1 to 4 and paints its button; 0 hides the window and
    // every page; any other number only remembers the page.
    void SetControl(int page);
    // "Новый расчет": empties every page and resets the calculation input.
    void clearAllForm();
    // Writes the table layouts into "gui.ini"; false, with the reason in
    // *error, when the file could not be written (the old one stays).
    bool SaveGui(QString *error = nullptr);
    // The unfinished input in "temporary.xml"; a save that fails leaves the
    // file as it was and gives false with the reason in *error.
    bool loadTemporaryData();
    bool saveTemporaryData(QString *error = nullptr);
    void clearTemporaryData();
    // Called by the login window after the restore; nothing to do.
    void LoadWiresForTemperatureTab() {}
    // "Расчет" is off while a calculation runs.
    void enableCalculationStart(bool enabled);
    // Every form built with the main window as parent, in creation order.
    QList<QWidget *> forms() const;

    // 1. The login window and holder of the settings and reference lists.
    CConfiguration *configuration = nullptr;

    // 2. Work pages and the forms of the first group, in creation order.
    CNewTask *newTask = nullptr;                       // page 1
    CschemeSlipTabPage *schemeSlipTabPage = nullptr;   // page 2
    CseriesTabPage *seriesTabPage = nullptr;           // page 4
    CsettingsTabPage *settingsTabPage = nullptr;       // page 3
    CclassUVlForm *classUVlForm = nullptr;
    CclassWireForm *classWireForm = nullptr;
    CmarkWiresForm *markWiresForm = nullptr;
    CbetaForm *betaForm = nullptr;
    CtypeWireForm *typeWireForm = nullptr;
    CtypeTrosForm *typeTrosForm = nullptr;
    CwindSpeedForm *windSpeedForm = nullptr;
    CfusionSchemeForm *fusionSchemeForm = nullptr;
    CnormDoc *normDoc = nullptr;
    CTypeTransformator *typeTransformator = nullptr;
    CTypeOpory *typeOpory = nullptr;
    CsubstationLineForm *substationLineForm = nullptr;
    CaddStationForm *addStationForm = nullptr;
    CaddSubstationForm *addSubstationForm = nullptr;
    CaddLineForm *addLineForm = nullptr;
    CaddSublineForm *addSublineForm = nullptr;
    CconfigurationForm *configurationForm = nullptr;
    CrangesForm *rangesForm = nullptr;
    CAdministrationUsers *administrationUsers = nullptr;
    CAdministrationRoles *administrationRoles = nullptr;
    CLogsFile *logsFile = nullptr;
    CResultForm *resultForm = nullptr;
    CxydForm *xydForm = nullptr;
    CeditLineOnMainForm *editLineOnMainForm = nullptr;
    CAngleForm *angleForm = nullptr;
    CSourceData *sourceData = nullptr;

    // 3. The calculation input and the run state beside it.
    tRaschet raschet;
    // "open" or "save": what the result window does with the report.
    QString reportAction;
    // "AC", "TR", "DC", "UP", "AUTO", "COMBO" or "cCombo_DC"; empty before
    // the first run.
    QString calcKind;
    // 1 where the user interrupted the melting of segment (or cycle) k,
    // counted from 1; element 0 is not used.
    int interruptFlags[kInterruptFlagCount] = {};
    // 1 while the archive window repeats an archived calculation.
    int archiveRepeat = 0;

    // 4. Forms of the second group, in creation order.
    CarchiveTaskForm *archiveTaskForm = nullptr;
    CEditCommentDBForm *editCommentDBForm = nullptr;
    CExportFromDb *exportFromDb = nullptr;
    CExportFromKalimar3 *exportFromKalimar3 = nullptr;
    CImportFromDb *importFromDb = nullptr;
    CimportCfg *importCfg = nullptr;
    CImportFromK3 *importFromK3 = nullptr;
    CaboutForm *aboutForm = nullptr;
    CCheckComboSPG *checkComboSPG = nullptr;
    CCheckAutoSPG *checkAutoSPG = nullptr;
    CCalcParamSys *calcParamSys = nullptr;
    CLoadArchiveTask_AddData *loadArchiveTask_AddData = nullptr;
    // The schema builder; it has no window of its own, and its messages
    // belong to the main window.
    CMigration *migration = nullptr;
    CEdit_Bg *edit_Bg = nullptr;

    // 5. The page last given to SetControl.
    int currentPage = 0;

    // 6. Values the pages hand to one another.
    // CONFIG valueOfDefault: new calculations start from the range defaults,
    // not from the line's latest archived calculation.
    bool valueOfDefault = false;
    // Wire class id of the chosen line's segments; "4" = ground-wire cables.
    QString lineWireClass;
    // Comment for the next archive row.
    QString pendingComment;

    // 7. "Kalimar.MainWindow"; some pages log through it as well.
    CLog4net *logger = nullptr;

    // 8. The parsed "temporary.xml".
    QDomDocument temporaryDoc;

protected:
    bool eventFilter(QObject *obj, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void on_action_27_triggered();
    void on_action_MS_SQL_CE_3_triggered();
    void on_action_28_triggered();
    void on_action_23_triggered();
    void on_action_24_triggered();
    void on_action_26_triggered();
    void on_action_3_triggered();
    void on_action_4_triggered();
    void on_toolButton_8_clicked();
    void on_action_5_triggered();
    void on_toolButton_clicked();
    void on_toolButton_2_clicked();
    void on_action_6_triggered();
    void on_action_7_triggered();
    void on_action_8_triggered();
    void on_action_9_triggered();
    void on_action_10_triggered();
    void on_action_11_triggered();
    void on_action_2_triggered();
    void on_action_25_triggered();
    void on_action_12_triggered();
    void on_action_13_triggered();
    void on_action_14_triggered();
    void on_action_15_triggered();
    void on_toolButton_4_clicked();
    void on_action_16_triggered();
    void on_toolButton_5_clicked();
    void on_action_17_triggered();
    void on_action_18_triggered();
    void on_action_19_triggered();
    void on_action_20_triggered();
    void on_toolButton_6_clicked();
    void on_action_22_triggered();
    void on_toolButton_3_clicked();
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();
    void on_pushButton_5_clicked();
    void on_pushButton_6_clicked();

private:
    void showSettings();
    void showRanges();
    void openManual();
    // The XML of "temporary.xml"; false when the device refused a write.
    bool writeTemporaryData(QIODevice *file);
    // An exit save of the unfinished input failed: the next close asks
    // whether to save, whatever the setting, so the user can close without.
    bool exitSaveFailed = false;

    // 9. The generated layout.
    Ui::MainWindow *ui;
};

extern MainWindow *mainForm;
