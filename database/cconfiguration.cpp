#include "database/cconfiguration.h"
#include "ui_cconfiguration.h"

#include "catalogues/caddtypetros_adddata.h"
#include "common/cui.h"
#include "common/systemerror.h"
#include "common/textutil.h"
#include "common/wholefile.h"
#include "database/cdatabase.h"
#include "database/cmigration.h"
#include "database/cpassword.h"
#include "database/cschemaupdate.h"
#include "resources/columnsizes.h"
#include "shell/mainwindow.h"
#include "workspace/csettingstabpage.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPropertyAnimation>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <array>
#include <cmath>
#include <memory>

#include <sys/stat.h>

tUser User;

namespace {

// Cells of a result, read the way every loader reads them: NULL and text that
// does not parse give 0, and no NaN or infinity gets into a row.
struct Cells
{
    const pg_result *res;
    int row;
    int col = 0;

    int i() { return CDataBase::CellInt(res, row, col++); }
    unsigned int u()
    {
        bool ok = false;
        const unsigned int v = CDataBase::Cell(res, row, col++).toUInt(&ok);
        return ok ? v : 0;
    }
    double d()
    {
        const double v = CDataBase::CellDouble(res, row, col++);
        return std::isfinite(v) ? v : 0;
    }
    QString s() { return CDataBase::Cell(res, row, col++); }
    bool flag() { return s() == QLatin1String("1"); }
    int right() { return CDataBase::BoolToInt(s()); }
};

// Runs a loader's query and hands each row to fill, in result order; the
// row count, or -1 when the query failed (a lost connection the database
// layer has told the user of). Nothing is added then: never stale rows.
template <typename Row, typename Fill>
int readRows(QList<Row> &list, const QString &sql, const QStringList &params, Fill fill)
{
    pg_result *res = nullptr;
    int count = DataBase.Read(sql, params, res);
    if (count == 0 && !DataBase.ReadError(res).isEmpty())
        count = -1;
    for (int r = 0; r < count; ++r) {
        Cells c{res, r};
        Row row;
        fill(c, row);
        list.append(row);
    }
    CDataBase::Clear(res);
    return count;
}

// Ascending by key with the exchange sort the lists were always ordered by:
// rows of equal key may change their relative order, as they always did.
template <typename Row, typename Key>
void exchangeSort(QList<Row> &list, Key key)
{
    for (int i = 0; i < list.size(); ++i)
        for (int j = i + 1; j < list.size(); ++j)
            if (key(list[j]) < key(list[i]))
                list.swapItemsAt(i, j);
}

const char kOporyColumns[] = "id, name, us_id, cep, ab, bc, ca, a0, b0, c0, hab, hac";

void fillOpory(Cells &c, tTYPE_Opory &o)
{
    o.id = c.i();
    o.name = c.s();
    o.us_id = c.i();
    o.cep = c.d();
    o.ab = c.d();
    o.bc = c.d();
    o.ca = c.d();
    o.a0 = c.d();
    o.b0 = c.d();
    o.c0 = c.d();
    o.hab = c.d();
    o.hac = c.d();
}

const char kTransformatorColumns[] = "id, name, snom, uvn, usvn, usn, ussn, unn, usnn, krpn_minus, krpn_plus, drpn, "
                                     "ukz_vn, ukz_sn, ukz_nn, pkz, pxx, ixx";

void fillTransformator(Cells &c, tTYPE_Transformator &t)
{
    t.id = c.i();
    t.name = c.s();
    t.snom = c.d();
    t.uvn = c.d();
    t.usvn = c.d();
    t.usn = c.d();
    t.ussn = c.d();
    t.unn = c.d();
    t.usnn = c.d();
    t.krpn_minus = c.i();
    t.krpn_plus = c.i();
    t.drpn = c.d();
    t.ukz_vn = c.d();
    t.ukz_sn = c.d();
    t.ukz_nn = c.d();
    t.pkz = c.d();
    t.pxx = c.d();
    t.ixx = c.d();
}

void fillTypeWire(Cells &c, tTYPEWIRE &t)
{
    t.t_w_id = c.i();
    t.name = c.s();
    t.mk_w_id = c.i();
    t.SAl = c.d();
    t.Sst = c.d();
    t.mAl = c.d();
    t.mst = c.d();
    t.dpr = c.d();
    t.r20 = c.d();
    t.b = c.d();
    t.dst = c.d();
    t.maxTempInLongTime = c.d();
}

const QString kRightsColumns = QStringLiteral("IsSysCreate, IsSysEdit, IsSysRead, IsSysPrint, IsSysDelete, "
                                              "IsCalcCreate, IsCalcEdit, IsCalcRead, IsCalcPrint, IsCalcDelete, IsAdmin");

void fillRights(Cells &c, tUser &u)
{
    u.IsSysCreate = c.right();
    u.IsSysEdit = c.right();
    u.IsSysRead = c.right();
    u.IsSysPrint = c.right();
    u.IsSysDelete = c.right();
    u.IsCalcCreate = c.right();
    u.IsCalcEdit = c.right();
    u.IsCalcRead = c.right();
    u.IsCalcPrint = c.right();
    u.IsCalcDelete = c.right();
    u.IsAdmin = c.right();
}

const QString kTypeWireColumns = QStringLiteral(
    "t.t_w_id, t.name, t.mk_w_id, t.SAl, t.Sst, t.mAl, t.mst, t.dpr, t.r20, t.b, t.dst, t.maxTempInLongTime");

// Connection settings of the last successful connection, kept in the user's
// configuration folder; the database password is never kept.
const QString kSettingsOrganization = QStringLiteral("Kalimar");
const QString kSettingsApplication = QStringLiteral("connection");

QSettings connectionSettings()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, kSettingsOrganization, kSettingsApplication);
}

// The connection fields with their keys in the settings file and the
// variables through which the run command hands over its values.
struct ConnectionField
{
    QLineEdit *field;
    const char *key;
    const char *env;
};

std::array<ConnectionField, 4> connectionFields(Ui::CConfiguration *ui)
{
    return {{
        {ui->serverNameText, "host", "KALIMAR_DB_HOST"},
        {ui->databaseNameText, "dbName", "KALIMAR_DB_NAME"},
        {ui->PortText, "Port", "KALIMAR_DB_PORT"},
        {ui->loginText, "loginText", "KALIMAR_DB_LOGIN"},
    }};
}

// Makes folder and every missing folder above it, each the user's alone
// (700) whatever the umask: the settings folder tells what the user connects
// to. Folders that stand keep their mode.
void makePrivateFolders(const QString &folder)
{
    QStringList missing;
    for (QFileInfo at(folder); !at.exists() && !at.isSymLink() && !at.isRoot(); at = QFileInfo(at.absolutePath()))
        missing.prepend(at.absoluteFilePath());
    for (const QString &path : missing) {
        const QByteArray name = QFile::encodeName(path);
        if (::mkdir(name.constData(), 0700) != 0)
            return;
        // The umask may have taken the user's own rights as well.
        ::chmod(name.constData(), 0700);
    }
}

// The settings name the server, the database and its login (never the
// password): the file is its user's alone, and so is its folder when the
// program makes it. QSettings would write through a link at the path (its
// save file follows links) and keep the mode of a file it replaces, so the
// text is made by QSettings in a scratch folder of the user's own and takes
// the path's place as the program's other own files do: a link there is
// replaced, what it points at is not touched. Empty when saved, else the
// words for the file that could not be written (the old one is kept).
QString rememberConnection(Ui::CConfiguration *ui)
{
    const QString path = connectionSettings().fileName();
    makePrivateFolders(QFileInfo(path).absolutePath());
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return WholeFile::failure(path, SystemError::text(errno));
    // The umask may have taken the user's own rights to it.
    QFile::setPermissions(scratch.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString draft = scratch.filePath(QStringLiteral("connection.ini"));
    {
        QSettings text(draft, QSettings::IniFormat);
        // Other keys of the user's file stay; a link's target is nothing of theirs.
        if (!QFileInfo(path).isSymLink()) {
            const QSettings old = connectionSettings();
            for (const QString &key : old.allKeys())
                text.setValue(key, old.value(key));
        }
        text.beginGroup(QStringLiteral("CONNECT"));
        for (const ConnectionField &f : connectionFields(ui))
            text.setValue(QLatin1String(f.key), f.field->text());
        text.endGroup();
        errno = 0;
        text.sync();
        const int why = errno;
        if (text.status() != QSettings::NoError)
            return WholeFile::failure(path, SystemError::text(why != 0 ? why : EIO));
    }
    QFile made(draft);
    if (!made.open(QIODevice::ReadOnly))
        return WholeFile::failure(path, SystemError::russian(made.errorString()));
    const QByteArray bytes = made.readAll();
    QString reason;
    if (WholeFile::save(
            path, [&bytes](QIODevice *out) { return out->write(bytes) == bytes.size(); }, &reason,
            WholeFile::OwnFile))
        return QString();
    return WholeFile::failure(path, reason.isEmpty() ? SystemError::text(EIO) : reason);
}

} // namespace

CConfiguration::CConfiguration(QWidget *parent)
    : QWidget(parent), ui(new Ui::CConfiguration), logger(QStringLiteral("Kalimar.Configuration"))
{
    ui->setupUi(this);
    CLog4net::bindSwitch(&log);
    loginPause = [](int ms) {
        QEventLoop wait;
        QTimer::singleShot(ms, &wait, &QEventLoop::quit);
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    };
    ui->UserLogin->setMaxLength(ColumnSize::Users::UserName);
    // The window is no dialog: Enter after the password starts as a click does.
    connect(ui->UserPassword, &QLineEdit::returnPressed, ui->pushButton, &QPushButton::click);

    openAnimation = new QPropertyAnimation(this, "size", this);
    openAnimation->setDuration(100);
    openAnimation->setStartValue(QSize(490, 170));
    openAnimation->setEndValue(QSize(490, 490));
    closeAnimation = new QPropertyAnimation(this, "size", this);
    closeAnimation->setDuration(100);
    closeAnimation->setStartValue(QSize(490, 470));
    closeAnimation->setEndValue(QSize(490, 190));

    // Remembered settings first, then what the run command hands over.
    QSettings saved = connectionSettings();
    saved.beginGroup(QStringLiteral("CONNECT"));
    for (const ConnectionField &f : connectionFields(ui)) {
        const QString key = QLatin1String(f.key);
        if (saved.contains(key))
            f.field->setText(saved.value(key).toString());
        const QString env = qEnvironmentVariable(f.env);
        if (!env.isEmpty())
            f.field->setText(env);
    }
    saved.endGroup();
}

CConfiguration::~CConfiguration()
{
    CLog4net::bindSwitch(nullptr);
    delete ui;
}

void CConfiguration::on_checkBox_stateChanged(int state)
{
    if (state != Qt::Unchecked) {
        // The window opens downwards: lift it first where it would run
        // below the screen.
        if (QScreen *screen = this->screen()) {
            const QRect available = screen->availableGeometry();
            const int frame = frameGeometry().height() - height();
            const int opened = openAnimation->endValue().toSize().height() + frame;
            if (pos().y() + opened > available.y() + available.height())
                move(pos().x(), std::max(available.y(), available.y() + available.height() - opened));
        }
        openAnimation->start();
    }
    else
        closeAnimation->start();
}

bool CConfiguration::connectDataBase()
{
    // While connected the fields are not used, so what they show now is not
    // a connection that worked and is not remembered.
    if (DataBase.IsOpen())
        return true;
    // The connection library would take a port it cannot read for its default.
    const QString port = ui->PortText->text().trimmed();
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    if (!digits.match(port).hasMatch() || port.toInt() < 1 || port.toInt() > 65535) {
        CUi::warning(this, QStringLiteral("Внимание"), QStringLiteral("Порт должен быть целым числом от 1 до 65535."));
        return false;
    }
    QString err;
    if (DataBase.Open(ui->serverNameText->text(), ui->databaseNameText->text(), ui->loginText->text(),
                      ui->passwordText->text(), port, err) != 0) {
        CUi::critical(this, QStringLiteral("Ошибка"),
                      QStringLiteral("Не удается установить соединение с базой данных: ") + err);
        return false;
    }
    // The old file stays as it was; the login goes on without it.
    const QString unsaved = rememberConnection(ui);
    if (!unsaved.isEmpty())
        CUi::warning(this, QStringLiteral("Внимание"),
                     QStringLiteral("Настройки подключения не сохранены. ") + unsaved);
    return true;
}

void CConfiguration::on_pushButton_clicked()
{
    // Whatever the outcome, the typed passwords do not stay in the window.
    struct ClearPasswords
    {
        Ui::CConfiguration *ui;
        ~ClearPasswords()
        {
            ui->UserPassword->clear();
            ui->passwordText->clear();
        }
    } clearPasswords{ui};
    if (!connectDataBase())
        return;
    // An empty or old database is built up before anything reads its tables.
    bool administratorMade = false;
    const CSchemaUpdate::Result schema = CSchemaUpdate::run(this, &administratorMade);
    if (schema == CSchemaUpdate::Cancelled || schema == CSchemaUpdate::Failed)
        return;
    // The press built the database, and that is all it did: on the first
    // start nobody has typed a login yet, and what was typed before the
    // build may not be the password just given. The login is the user's
    // next press, with the new administrator's name offered.
    if (schema == CSchemaUpdate::Built) {
        if (administratorMade)
            ui->UserLogin->setText(CMigration::adminLogin());
        ui->UserPassword->setFocus();
        return;
    }

    const QString typed = ui->UserPassword->text();
    pg_result *res = nullptr;
    const int losses = DataBase.connectionLosses();
    const quint64 derived = CPassword::derivations();
    const int count = DataBase.Read(QStringLiteral("SELECT Id, Password, UserRole, UserLan FROM Users "
                                                   "WHERE UserName = $1 ORDER BY Id"),
                                    {ui->UserLogin->text()}, res);
    const QString readError = count > 0 ? QString() : DataBase.ReadError(res);
    if (!readError.isEmpty()) {
        // An unread table is no unknown login. A lost connection has been
        // told by the database layer already.
        CDataBase::Clear(res);
        if (DataBase.connectionLosses() == losses)
            CUi::critical(this, QStringLiteral("Ошибка"), QStringLiteral("Не удается прочитать базу данных: ") + readError);
        return;
    }
    int found = -1;
    for (int r = 0; r < count && found < 0; ++r) {
        // A row without any password lets nobody in, not even with an empty one.
        if (!PQgetisnull(res, r, 1) && checkPassword(typed, CDataBase::Cell(res, r, 1)))
            found = r;
    }
    // An unknown login (or one without a stored key) costs the same key
    // derivation as a known one: the time of the answer does not tell which
    // names exist.
    if (CPassword::derivations() == derived)
        CPassword::checkNothing(typed);
    // Guessing is slowed: from the fourth failed login in a row on, each
    // answer waits a second longer than the one before, up to ten.
    const int pause = std::min(std::max(failedLogins - 2, 0), 10);
    if (pause > 0) {
        ui->pushButton->setEnabled(false);
        loginPause(pause * 1000);
        ui->pushButton->setEnabled(true);
    }
    failedLogins = found < 0 ? failedLogins + 1 : 0;
    if (found < 0) {
        CDataBase::Clear(res);
        CUi::critical(this, QStringLiteral("Ошибка"), QStringLiteral("Логин/пароль не найдены"));
        return;
    }
    const QString userId = CDataBase::Cell(res, found, 0);
    const QString stored = CDataBase::Cell(res, found, 1);
    const int role = CDataBase::CellInt(res, found, 2);
    const int network = CDataBase::CellInt(res, found, 3);
    CDataBase::Clear(res);

    // A clear-text password of an older database is replaced by its stored
    // form once it has let its user in; when that fails it is tried next time.
    if (!CPassword::isStoredForm(stored)) {
        const QString hashed = hashPassword(typed);
        QString err;
        if (!hashed.isEmpty())
            DataBase.SendSqlQuery(QStringLiteral("UPDATE Users SET Password = $1 WHERE Id = $2"), {hashed, userId}, err);
    }

    User = tUser();
    User.UserRole = role;
    User.UserLan = network;
    if (DataBase.Read(QStringLiteral("SELECT Name, %1 FROM UsersRole WHERE Id = $1").arg(kRightsColumns),
                      {QString::number(role)}, res) <= 0) {
        // Without its role the account has no rights to work with: say so
        // rather than leave the user in front of a window that does nothing.
        CDataBase::Clear(res);
        User = tUser();
        CUi::critical(this, QStringLiteral("Ошибка"),
                      QStringLiteral("Роль пользователя не найдена. Обратитесь к администратору."));
        return;
    }
    Cells c{res, 0};
    User.Name = c.s();
    fillRights(c, User);
    CDataBase::Clear(res);

    if (!loadConfiguration())
        return;
    loadRanges();
    if (mainForm)
        mainForm->Init();
    hide();
    if (mainForm) {
        if (!mainForm->loadTemporaryData()) {
            mainForm->clearTemporaryData();
            mainForm->clearAllForm();
        }
        mainForm->LoadWiresForTemperatureTab();
    }
}

bool CConfiguration::loadConfiguration()
{
    if (!DataBase.IsOpen() && !connectDataBase())
        return false;
    pg_result *res = nullptr;
    if (DataBase.Read(QStringLiteral("SELECT presision, maxTime, nominTime, maxInTime, maxInRepit, fullResult, "
                                     "ranges, backupDB, log, archiveday, openXls, saveOnExit, createComment, "
                                     "valueOfDefault FROM CONFIG WHERE id = 0"),
                      res) <= 0) {
        CDataBase::Clear(res);
        CUi::critical(this, QStringLiteral("Ошибка загрузки конфигурации"), QStringLiteral("Запуск программы невозможен."));
        return false;
    }
    Cells c{res, 0};
    config.presision = c.d();
    config.maxTime = c.d();
    config.nominTime = c.d();
    config.maxInTime = c.d();
    config.maxInRepit = c.d();
    config.fullResult = c.flag();
    ranges = c.flag();
    backupDB = c.flag();
    log = c.flag();
    archiveday = c.i();
    openXls = c.flag();
    saveOnExit = c.i();
    createComment = c.flag();
    const bool valueOfDefault = c.flag();
    if (mainForm)
        mainForm->valueOfDefault = valueOfDefault;
    logger.InfoIfOn(QStringLiteral("Загрузка конфигурации прошла успешно"));
    CDataBase::Clear(res);
    showRangeColours();
    return true;
}

QString CConfiguration::hashPassword(const QString &password)
{
    return CPassword::hash(password);
}

bool CConfiguration::checkPassword(const QString &password, const QString &stored)
{
    return CPassword::check(password, stored);
}

void CConfiguration::loadVOLTAGE()
{
    voltageList.clear();
    readRows(voltageList, QStringLiteral("SELECT vlt_id, name, description FROM VOLTAGE ORDER BY vlt_id"), {},
             [](Cells &c, tVOLTAGE &v) {
                 v.vlt_id = c.i();
                 v.value = c.d();
                 v.description = c.s();
             });
    exchangeSort(voltageList, [](const tVOLTAGE &v) { return v.value; });
}

void CConfiguration::loadClasswire()
{
    classwireList.clear();
    readRows(classwireList, QStringLiteral("SELECT id, name FROM classwires ORDER BY id"), {},
             [](Cells &c, tClasswire &w) {
                 w.id = c.i();
                 w.name = c.s();
             });
    exchangeSort(classwireList, [](const tClasswire &w) { return w.id; });
}

void CConfiguration::loadMARKWIRES()
{
    markwireList.clear();
    readRows(markwireList, QStringLiteral("SELECT mk_w_id, name, description, c_w_id FROM MARKWIRES ORDER BY mk_w_id"),
             {}, [](Cells &c, tMARKWIRE &m) {
                 m.mk_w_id = c.i();
                 m.name = c.s();
                 m.description = c.s();
                 m.c_w_id = c.i();
             });
    exchangeSort(markwireList, [](const tMARKWIRE &m) { return m.mk_w_id; });
}

void CConfiguration::loadBeta_table()
{
    betaList.clear();
    readRows(betaList, QStringLiteral("SELECT id, name, val FROM beta_table ORDER BY id"), {},
             [](Cells &c, tBeta_table &b) {
                 b.id = c.i();
                 b.name = c.s();
                 b.val = c.s();
             });
    exchangeSort(betaList, [](const tBeta_table &b) { return b.id; });
}

void CConfiguration::loadTypeWires(QList<tTYPEWIRE> &list, const QString &shippedSql, const QString &userSql,
                                   const QStringList &params)
{
    list.clear();
    readRows(list, shippedSql, params, fillTypeWire);
    readRows(list, userSql, params, [](Cells &c, tTYPEWIRE &t) {
        fillTypeWire(c, t);
        t.t_w_id = WireTypeId::ofUserKey(t.t_w_id);
    });
}

void CConfiguration::loadTYPEWIRE()
{
    loadTypeWires(typewireList,
                  QStringLiteral("SELECT %1 FROM TYPEWIRES t ORDER BY t.name, t.t_w_id").arg(kTypeWireColumns),
                  QStringLiteral("SELECT %1 FROM TYPEWIRES_USER t ORDER BY t.name, t.t_w_id").arg(kTypeWireColumns), {});
}

// A mark without a class is no ground-wire cable: its types count as wires.
void CConfiguration::loadTYPEWIRE_Only()
{
    const QString sql = QStringLiteral("SELECT %1 FROM %2 t JOIN MARKWIRES m ON m.mk_w_id = t.mk_w_id "
                                       "WHERE m.c_w_id IS DISTINCT FROM $1 ORDER BY t.name, t.t_w_id");
    loadTypeWires(typewireList, sql.arg(kTypeWireColumns, QStringLiteral("TYPEWIRES")),
                  sql.arg(kTypeWireColumns, QStringLiteral("TYPEWIRES_USER")), {QString::number(kGroundWireClass)});
}

void CConfiguration::loadTROSWIRE()
{
    const QString sql = QStringLiteral("SELECT %1 FROM %2 t JOIN MARKWIRES m ON m.mk_w_id = t.mk_w_id "
                                       "WHERE m.c_w_id = $1 ORDER BY t.name, t.t_w_id");
    loadTypeWires(troswireTypeList, sql.arg(kTypeWireColumns, QStringLiteral("TYPEWIRES")),
                  sql.arg(kTypeWireColumns, QStringLiteral("TYPEWIRES_USER")), {QString::number(kGroundWireClass)});
}

int CConfiguration::loadTROSWIRE_Info(int id)
{
    const bool user = WireTypeId::isUser(id);
    const QString sql = user ? QStringLiteral("SELECT id, t_w_id, I, X, R FROM TROSWIRE_USER WHERE t_w_id = $1 ORDER BY id")
                             : QStringLiteral("SELECT id, t_w_id, I, X, R FROM TROSWIRE WHERE t_w_id = $1 ORDER BY id");
    troswireList.clear();
    const int count = readRows(troswireList, sql, {QString::number(WireTypeId::storedKey(id))},
                               [](Cells &c, tTROSWIRE &t) {
                                   t.id = c.i();
                                   t.t_w_id = c.i();
                                   t.I = c.s();
                                   t.X = c.s();
                                   t.R = c.s();
                               });
    if (count != 0)
        return count;
    // Cables taken over from older databases lack these rows: ask for them.
    auto dialog = std::make_unique<CAddTypeTros_AddData>(nullptr);
    if (dialog->LoadContent(id) > 0)
        CUi::exec(dialog.get());
    return count;
}

void CConfiguration::loadWINDSPEED()
{
    windspeedList.clear();
    readRows(windspeedList,
             QStringLiteral("SELECT w_s_id, name, ball, min, max, avg FROM WINDSPEED ORDER BY avg, w_s_id"), {},
             [](Cells &c, tWINDSPEED &w) {
                 w.w_s_id = c.i();
                 w.name = c.s();
                 w.ball = c.i();
                 w.min = c.d();
                 w.max = c.d();
                 w.avg = c.d();
             });
}

void CConfiguration::loadSCHEME()
{
    typeSchemeList.clear();
    readRows(typeSchemeList, QStringLiteral("SELECT t_sc_id, name FROM TYPE_SCHEME ORDER BY t_sc_id"), {},
             [](Cells &c, tTYPE_SCHEME &t) {
                 t.t_sc_id = c.i();
                 t.name = c.s();
             });
    exchangeSort(typeSchemeList, [](const tTYPE_SCHEME &t) { return t.t_sc_id; });
    schemeList.clear();
    readRows(schemeList,
             QStringLiteral("SELECT scheme_id, name, description, img, t_sc_id, numPosition FROM SCHEME "
                            "ORDER BY numPosition, scheme_id"),
             {}, [](Cells &c, tSCHEME &s) {
                 s.scheme_id = c.i();
                 s.name = c.s();
                 s.description = c.s();
                 s.img = c.s();
                 s.t_sc_id = c.i();
                 s.numPosition = c.i();
             });
}

void CConfiguration::loadSUBSTATION()
{
    substationList.clear();
    readRows(substationList, QStringLiteral("SELECT sbs_id, name, bs_id FROM SUBSTATION ORDER BY name, sbs_id"), {},
             [](Cells &c, tSUBSTATION &s) {
                 s.sbs_id = c.i();
                 s.name = c.s();
                 s.bs_id = c.i();
             });
}

void CConfiguration::loadSTATION()
{
    stationList.clear();
    const auto fill = [](Cells &c, tSTATION &s) {
        s.id = c.i();
        s.name = c.s();
    };
    if (User.UserLan == 0)
        readRows(stationList, QStringLiteral("SELECT id, name FROM STATION ORDER BY name, id"), {}, fill);
    else
        readRows(stationList, QStringLiteral("SELECT id, name FROM STATION WHERE id = $1"),
                 {QString::number(User.UserLan)}, fill);
}

void CConfiguration::loadLINE()
{
    lineList.clear();
    readRows(lineList,
             QStringLiteral("SELECT l.l_id, l.name, l.sbs_id, l.vlt_id FROM LINE l "
                            "JOIN SUBSTATION s ON s.sbs_id = l.sbs_id JOIN VOLTAGE v ON v.vlt_id = l.vlt_id "
                            "ORDER BY l.name, l.l_id"),
             {}, [](Cells &c, tLINE &l) {
                 l.l_id = c.i();
                 l.name = c.s();
                 l.sbs_id = c.i();
                 l.vlt_id = c.i();
             });
}

void CConfiguration::loadLINESEGMENT()
{
    lineSegmentList.clear();
    readRows(lineSegmentList,
             QStringLiteral("SELECT ls.l_s_id, ls.name, ls.l_id, ls.length, ls.p_count, ls.t_w_id FROM LINESEGMENT ls "
                            "JOIN LINE l ON l.l_id = ls.l_id JOIN SUBSTATION s ON s.sbs_id = l.sbs_id "
                            "ORDER BY ls.name, ls.l_s_id"),
             {}, [](Cells &c, tLINESEGMENT &s) {
                 s.l_s_id = c.i();
                 s.name = c.s();
                 s.l_id = c.i();
                 s.length = c.d();
                 s.p_count = c.u();
                 s.t_w_id = c.i();
             });
}

void CConfiguration::loadTransformator()
{
    transformatorList.clear();
    transformatorRows.clear();
    readRows(transformatorList,
             QStringLiteral("SELECT %1, t::text FROM transformator t ORDER BY id").arg(QLatin1String(kTransformatorColumns)),
             {}, [this](Cells &c, tTYPE_Transformator &t) {
                 fillTransformator(c, t);
                 transformatorRows << c.s();
             });
}

void CConfiguration::loadOpory()
{
    oporyList.clear();
    oporyRows.clear();
    readRows(oporyList, QStringLiteral("SELECT %1, o::text FROM opory o ORDER BY us_id, id").arg(QLatin1String(kOporyColumns)),
             {}, [this](Cells &c, tTYPE_Opory &o) {
                 fillOpory(c, o);
                 oporyRows << c.s();
             });
}

namespace {

// The one row of a table with that id, read as fill reads the loader's rows,
// its text last; false when there is none.
template <typename Row, typename Fill>
bool readOne(const char *columns, const char *table, int id, Row *out, QString *text, Fill fill)
{
    QList<Row> rows;
    QString read;
    readRows(rows, QStringLiteral("SELECT %1, r::text FROM %2 r WHERE id = $1").arg(QLatin1String(columns), QLatin1String(table)),
             {QString::number(id)}, [&read, fill](Cells &c, Row &row) {
                 fill(c, row);
                 read = c.s();
             });
    if (rows.isEmpty())
        return false;
    *out = rows.first();
    if (text)
        *text = read;
    return true;
}

// The row that a text of a row of the table reads as, filled as readOne fills
// one; false when the server takes the text for no such row. The text goes as
// a parameter: it may come from a file.
template <typename Row, typename Fill>
bool readText(const char *columns, const char *table, const QString &text, Row *out, Fill fill)
{
    if (text.isEmpty())
        return false;
    QList<Row> rows;
    readRows(rows, QStringLiteral("SELECT %1 FROM (SELECT ($1::%2).*) r").arg(QLatin1String(columns), QLatin1String(table)),
             {text}, fill);
    if (rows.isEmpty())
        return false;
    *out = rows.first();
    return true;
}

} // namespace

bool CConfiguration::oporaOfRow(const QString &text, tTYPE_Opory *tower)
{
    return readText(kOporyColumns, "opory", text, tower, fillOpory);
}

bool CConfiguration::transformatorOfRow(const QString &text, tTYPE_Transformator *transformer)
{
    return readText(kTransformatorColumns, "transformator", text, transformer, fillTransformator);
}

bool CConfiguration::readOpora(int id, tTYPE_Opory *tower, QString *row)
{
    return readOne(kOporyColumns, "opory", id, tower, row, fillOpory);
}

bool CConfiguration::readTransformator(int id, tTYPE_Transformator *transformer, QString *row)
{
    return readOne(kTransformatorColumns, "transformator", id, transformer, row, fillTransformator);
}

tTYPE_Transformator CConfiguration::transformatorById(int id, QString *row) const
{
    if (row)
        row->clear();
    for (int k = 0; k < transformatorList.size(); ++k) {
        if (transformatorList.at(k).id != id)
            continue;
        if (row)
            *row = transformatorRows.value(k);
        return transformatorList.at(k);
    }
    tTYPE_Transformator none;
    none.id = id;
    return none;
}

bool CConfiguration::coefficient(double b, double *value, QString *why) const
{
    for (const tBeta_table &beta : betaList) {
        if (beta.id != b)
            continue;
        bool number = false;
        *value = Text::toDouble(beta.val, &number);
        if (!number)
            *why = QStringLiteral("коэффициент %1 «%2» не число")
                       .arg(Text::num(b), Text::shortened(beta.val, Text::kListedName));
        return number;
    }
    *why = QStringLiteral("коэффициента %1 нет в справочнике").arg(Text::num(b));
    return false;
}

void CConfiguration::loadUsers()
{
    usersList.clear();
    readRows(usersList,
             QStringLiteral("SELECT u.Id, u.UserName, u.FirstName, u.LastName, u.SecondName, u.Position, u.Password, "
                            "u.UserRole, u.UserLan, r.Name FROM Users u JOIN UsersRole r ON r.Id = u.UserRole "
                            "ORDER BY u.Id"),
             {}, [](Cells &c, tUsers &u) {
                 u.Id = c.i();
                 u.UserName = c.s();
                 u.FirstName = c.s();
                 u.LastName = c.s();
                 u.SecondName = c.s();
                 u.Position = c.s();
                 u.Password = c.s();
                 u.UserRole = c.i();
                 u.UserLan = c.i();
                 u.RoleName = c.s();
             });
}


void CConfiguration::loadUsersRole()
{
    rolesList.clear();
    readRows(rolesList, QStringLiteral("SELECT Id, Name, %1 FROM UsersRole ORDER BY Id").arg(kRightsColumns), {},
             [](Cells &c, tUser &u) {
                 u.Id = c.i();
                 u.Name = c.s();
                 fillRights(c, u);
             });
}

void CConfiguration::loadRanges()
{
    logger.InfoIfOn(QStringLiteral("Загрузка диапазонов"));
    rangesList.clear();
    readRows(rangesList,
             QStringLiteral("SELECT id, defaultZnach, maxZnach, minZnach, sname, parametr FROM RANGES ORDER BY id"), {},
             [](Cells &c, tRange &r) {
                 r.id = c.i();
                 r.defaultZnach = c.d();
                 r.maxZnach = c.d();
                 r.minZnach = c.d();
                 r.sname = c.s();
                 r.parametr = c.s();
             });
    showRangeColours();
}

void CConfiguration::showRangeColours()
{
    // Page 3 lives on behind the settings and ranges windows, which load
    // anew after a save: its fields show the colour of their values against
    // the ranges now in force. The dialogs show theirs at every showing.
    if (mainForm && mainForm->settingsTabPage)
        mainForm->settingsTabPage->showRangeColours();
}
