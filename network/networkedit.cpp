#include "network/networkedit.h"

#include "catalogues/cataloguewindow.h"
#include "common/cui.h"
#include "common/storedchoice.h"
#include "database/cdatabase.h"
#include "database/editnotice.h"
#include "database/openedrowtold.h"
#include "network/csubstationlineform.h"
#include "shell/mainwindow.h"

#include <QComboBox>

namespace NetworkEdit {

bool duplicateAllowed(QWidget *parent, const QString &sql, const QStringList &params, const QString &question)
{
    const int losses = DataBase.connectionLosses();
    pg_result *res = nullptr;
    const int rows = DataBase.Read(sql, params, res);
    const QString failure = rows > 0 ? QString() : DataBase.ReadError(rows < 0 ? nullptr : res);
    CDataBase::Clear(res);
    if (!failure.isEmpty()) {
        if (DataBase.connectionLosses() == losses)
            CUi::critical(parent, QStringLiteral("Ошибка"), failure);
        return false;
    }
    return rows == 0
           || CUi::question(parent, QStringLiteral("Вопрос"), question, QMessageBox::Yes | QMessageBox::No)
                  == QMessageBox::Yes;
}

namespace {

// The tree and the pages as the database holds them now.
void readAgain()
{
    CsubstationLineForm *tree = mainForm->substationLineForm;
    if (tree->isVisible())
        tree->UpdateTreeView();
    // The change may have been done to the pages' line.
    EditNotice::send(tree);
}

} // namespace

void rereadWhenBack()
{
    DataBase.rereadWhenBack(mainForm->substationLineForm, readAgain);
}

namespace {

// After the box of a failed write: one told in doubt closes the add/edit
// window that made it, as a second press could write the row twice.
void refused(QWidget *parent, int doubts)
{
    rereadWhenBack();
    if (parent->isWindow())
        Catalogue::closedInDoubt(parent, doubts, [] {});
}

} // namespace

bool write(QWidget *parent, const QString &sql, const QStringList &params)
{
    QString err;
    const int doubts = DataBase.writesInDoubt();
    const int changed = DataBase.Change(sql, params, err);
    if (changed > 0)
        return true;
    if (changed == 0) {
        CUi::critical(parent, QStringLiteral("Ошибка"), CDataBase::goneText());
        // Nothing left to save: the window closes on the tree and the pages
        // as they now are. Page 1 rebuilds its own rows after its cells.
        if (parent->isWindow()) {
            parent->hide();
            readAgain();
        }
        return false;
    }
    CUi::critical(parent, QStringLiteral("Ошибка"), err);
    refused(parent, doubts);
    return false;
}

bool remove(QWidget *parent, const QString &sql, const QStringList &params)
{
    QString err;
    const int doubts = DataBase.writesInDoubt();
    const int changed = DataBase.Change(sql, params, err);
    if (changed == 0)
        CUi::warning(parent, QStringLiteral("Внимание"), CDataBase::alreadyGoneText());
    if (changed >= 0)
        return true;
    CUi::critical(parent, QStringLiteral("Ошибка"), err);
    refused(parent, doubts);
    return false;
}

bool insert(QWidget *parent, const QString &sql, const QStringList &params, int *id)
{
    pg_result *res = nullptr;
    const int doubts = DataBase.writesInDoubt();
    const bool done = DataBase.Read(sql, params, res) > 0;
    // The reason of the result itself: after a lost connection the connection
    // is a new one and carries no message of its own.
    const QString err = done ? QString() : DataBase.ReadError(res);
    if (done)
        *id = CDataBase::CellInt(res, 0, 0);
    CDataBase::Clear(res);
    if (!done) {
        CUi::critical(parent, QStringLiteral("Ошибка"), err);
        refused(parent, doubts);
    }
    return done;
}

namespace {

bool filled(QWidget *parent, bool ok)
{
    if (!ok)
        CUi::warning(parent, QStringLiteral("Внимание"), QStringLiteral("Все поля должны быть заполнены!"));
    return ok;
}

} // namespace

bool named(QWidget *parent, const QString &name)
{
    return filled(parent, !name.trimmed().isEmpty());
}

bool chosen(QWidget *parent, int currentIndex)
{
    return filled(parent, currentIndex >= 0);
}

bool opened(const QString &sql, int id, QStringList *cells)
{
    CsubstationLineForm *tree = mainForm->substationLineForm;
    return OpenedRow::read(mainForm, sql, {QString::number(id)}, cells, [tree] {
        if (tree->isVisible())
            tree->UpdateTreeView();
    });
}

void finish(QWidget *window, int level, int id, bool written)
{
    CsubstationLineForm *tree = mainForm->substationLineForm;
    // An untouched save is no change the log could tell.
    if (written)
        tree->UpdateTreeView();
    else
        tree->rebuildTree();
    tree->selectSaved(level, id);
    // The pages show the chosen line as the database now holds it (names,
    // class, segments): the run, the report and the archive row read them.
    if (written)
        EditNotice::send(window);
    window->hide();
}

void keepNetwork(QComboBox *box, int id)
{
    const int found = box->findData(id);
    QString name = StoredChoice::missing(id);
    pg_result *res = nullptr;
    if (found < 0 && DataBase.Read(QStringLiteral("SELECT name FROM STATION WHERE id = $1"), {QString::number(id)}, res) > 0)
        name = CDataBase::Cell(res, 0, 0);
    CDataBase::Clear(res);
    StoredChoice::select(box, found, name, id);
}

} // namespace NetworkEdit
