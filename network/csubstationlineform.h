#pragma once

#include "database/clog4net.h"

#include <QAbstractItemView>
#include <QString>
#include <QWidget>

class QTreeWidgetItem;
class UnreadNote;

namespace Ui {
class CsubstationLineForm;
}

// Ordinal (from 1) of the search match shown last; -1: the next search starts
// at the first match.
extern int Findindex;

// "Подстанции и линии электропередачи": the tree of electric networks,
// substations, lines and segments, and the line chooser of the task page.
// Built once by the main window. The add/edit windows of the four levels, the
// task page and the archive read and write the current ids below directly.
class CsubstationLineForm : public QWidget
{
    Q_OBJECT

public:
    explicit CsubstationLineForm(QWidget *parent = nullptr);
    ~CsubstationLineForm() override;

    // 1 once the task page has opened the tree as its line chooser: lines
    // then offer "Выбрать\nлинию". Nothing sets it back.
    int selectionMode = 0;
    // The line clicked, or the line of the segment clicked.
    int currentLineId = 0;
    // The segment clicked.
    int currentSegmentId = 0;
    // The substation clicked, or the substation of the line clicked.
    int currentSubstationId = 0;
    // The network clicked, or the network of the substation clicked.
    int currentStationId = 0;

    // Reloads the network lists and rebuilds the tree, collapsed and without
    // selection. The ids keep the last click, but Edit, Delete, Add-child and
    // "Выбрать\nлинию" act only on a selected item: they are off until the
    // next click (or selectSaved), and Add offers a new network, the one
    // item that needs no parent.
    void UpdateTreeView();
    // The same without its log line: the tree read again after a save that
    // wrote nothing, which leaves no trace of a change in the log.
    void rebuildTree();
    // After a save: the row of that level and id selected (its branch
    // opened) as if the user had clicked it; nothing selected when the tree
    // does not show it.
    void selectSaved(int level, int id);
    // The info table as the segments of a line, or as one wire type.
    void GetDataAboutLine(int l_id);
    void GetData(int t_w_id);

    // Icon of a line by the kV value of its voltage class.
    static QString lineIcon(double kv);

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_substationLineTreeWidget_itemClicked(QTreeWidgetItem *item, int column);
    void on_button1_clicked();
    void on_addButton_clicked();
    void on_deleteButton_clicked();
    void on_editButton_clicked();
    void on_addSubButton_clicked();
    void on_closeButton_clicked();
    void on_pushButton_clicked();
    void on_textBox1_textChanged(const QString &text);

private:
    // What the show does after the rebuild: the first network clicked, or
    // the state of an empty tree.
    void selectFirstNetwork();
    // Nothing selected: Add offers a new network, nothing else is on.
    void offerOnlyANewNetwork();
    // The selection moved by any means (a click, the keys, a search): the
    // panel and the buttons describe what is selected, nothing when
    // nothing is.
    void selectionChanged();
    // The panel describes no item: no texts, no cells, no headers.
    void clearPanel();
    void showLineInfo(int l_id);
    void showSegmentInfo(int l_s_id);
    void applyRights(bool childLevel);
    // The item selected as a click selects it, its branch opened and
    // scrolled into view as hint says.
    void selectAsClicked(QTreeWidgetItem *item, QAbstractItemView::ScrollHint hint);
    // The one item the user selected, or null.
    QTreeWidgetItem *selectedItem() const;
    // The current ids as a click on the item sets them.
    static void takeIds(const QTreeWidgetItem *item);

    CLog4net logger;
    Ui::CsubstationLineForm *ui;
    // Says so above the tree when the network could not be read.
    UnreadNote *unread = nullptr;
    // The item the panel and the buttons describe (null: none), so that a
    // click after its own selection change reads the database only once.
    QTreeWidgetItem *described = nullptr;
};
