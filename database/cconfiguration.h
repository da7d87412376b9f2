#pragma once

#include "common/referencetypes.h"
#include "database/clog4net.h"
#include "engine/calcrecords.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QPropertyAnimation;

namespace Ui {
class CConfiguration;
}

// The rights of the logged-in user; all zero with an empty name until a login
// fills them.
extern tUser User;

// The login window "Авторизация" and the holder of the program settings and
// of one in-memory list per reference table. There is one, built by the main
// window without a parent; every form reaches it through mainForm.
class CConfiguration : public QWidget
{
    Q_OBJECT

public:
    explicit CConfiguration(QWidget *parent = nullptr);
    ~CConfiguration() override;

    // Calculation settings handed to the engine; the first six fields come
    // from CONFIG, the others are set by the calculation workspace.
    TConfig config;

    // Program flags of CONFIG; all off until the settings row is loaded, so
    // nothing is logged before the login.
    bool ranges = false;
    bool openXls = false;
    bool createComment = false;
    int saveOnExit = 0;
    bool backupDB = false;
    bool log = false;
    int archiveday = 0;

    QList<tVOLTAGE> voltageList;
    QList<tClasswire> classwireList;
    QList<tMARKWIRE> markwireList;
    QList<tBeta_table> betaList;
    QList<tTYPEWIRE> typewireList;
    QList<tTYPEWIRE> troswireTypeList;
    QList<tTROSWIRE> troswireList;
    QList<tWINDSPEED> windspeedList;
    QList<tTYPE_SCHEME> typeSchemeList;
    QList<tSCHEME> schemeList;
    QList<tSUBSTATION> substationList;
    QList<tSTATION> stationList;
    QList<tLINE> lineList;
    QList<tLINESEGMENT> lineSegmentList;
    QList<tTYPE_Transformator> transformatorList;
    QList<tTYPE_Opory> oporyList;
    // Row k of transformatorList and oporyList as the database gave it, as
    // text (the whole row, `t::text`): what a page that takes the row keeps
    // to compare with the database (LineState::HeldRows).
    QStringList transformatorRows;
    QStringList oporyRows;
    QList<tUsers> usersList;
    QList<tUser> rolesList;
    QList<tRange> rangesList;

    // Reads the settings row of CONFIG into the members above (and the main
    // window's valueOfDefault); false, after telling the user, when the row
    // cannot be read.
    bool loadConfiguration();

    // Each loader empties its list and refills it from the database; a failed
    // query leaves the list empty and is not reported.
    void loadSTATION();
    void loadSUBSTATION();
    void loadLINE();
    void loadLINESEGMENT();
    void loadVOLTAGE();
    void loadTYPEWIRE();
    void loadTYPEWIRE_Only();
    void loadTROSWIRE();
    // Rows of one cable (user cables from 1000 up); the count, 0 for none or
    // -1 when the query failed. A cable without data gets the
    // dialog that asks for it; the list stays empty in that call.
    int loadTROSWIRE_Info(int id);
    void loadMARKWIRES();
    void loadClasswire();
    void loadBeta_table();
    void loadWINDSPEED();
    void loadOpory();
    void loadTransformator();
    void loadSCHEME();
    void loadUsers();
    void loadUsersRole();
    void loadRanges();

    // The transformer of transformatorList with that id, whole; an id that no
    // row has (-1 and 0 mean none) gives a record that holds only the id.
    // *row gets its text of transformatorRows (empty for none).
    tTYPE_Transformator transformatorById(int id, QString *row = nullptr) const;
    // The temperature coefficient a wire type's `b` names, from betaList as
    // loadBeta_table last read it: true with *value, or false with why a run
    // may not take one («коэффициента 5 нет в справочнике», «коэффициент 5
    // «…» не число»): any number in its place would be made up.
    bool coefficient(double b, double *value, QString *why) const;
    // The tower type and the transformer with that id, read as loadOpory and
    // loadTransformator read their rows (*row their text); false when there
    // is none, and nothing is changed then.
    static bool readOpora(int id, tTYPE_Opory *tower, QString *row = nullptr);
    static bool readTransformator(int id, tTYPE_Transformator *transformer, QString *row = nullptr);
    // The values of a row text as the database gives it (`row::text`, a
    // text kept in a file), read back by the server as a row of that table;
    // false, and nothing changed, when the text is no such row.
    static bool oporaOfRow(const QString &text, tTYPE_Opory *tower);
    static bool transformatorOfRow(const QString &text, tTYPE_Transformator *transformer);

    // The one pair of password routines: the stored form of a typed password,
    // and whether a typed password matches a stored value (an old clear-text
    // value matches itself only).
    static QString hashPassword(const QString &password);
    static bool checkPassword(const QString &password, const QString &stored);

    // How the login waits before answering after failed logins (ms); by
    // default the window keeps painting and takes no input meanwhile. Tests
    // record the waits instead of sleeping.
    void setLoginPause(std::function<void(int ms)> pause) { loginPause = std::move(pause); }

private slots:
    void on_pushButton_clicked();
    void on_checkBox_stateChanged(int state);

private:
    bool connectDataBase();
    // The work page whose fields have ranges shows their colour again.
    void showRangeColours();
    void loadTypeWires(QList<tTYPEWIRE> &list, const QString &shippedSql, const QString &userSql,
                       const QStringList &params);

    Ui::CConfiguration *ui;
    CLog4net logger;
    // Failed logins in a row, in this run.
    int failedLogins = 0;
    std::function<void(int ms)> loginPause;
    QPropertyAnimation *openAnimation;
    QPropertyAnimation *closeAnimation;
};
