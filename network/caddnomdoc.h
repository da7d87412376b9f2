#pragma once

#include "common/editedrow.h"

#include <QWidget>

namespace Ui {
class CaddNomDoc;
}

class QShowEvent;

// Adds a normative document or changes the one picked by the list's Edit
// (which reads the row first, readStored): its name, and its file, which
// Save copies into the folder "nomdoc" when the path was typed or chosen.
class CaddNomDoc : public QWidget
{
    Q_OBJECT

public:
    explicit CaddNomDoc(QWidget *parent = nullptr);
    ~CaddNomDoc() override;

    QString mode;
    // The document of the last Edit: its id, and its name and file name as
    // readStored read them.
    QString id;
    QString name;
    QString fileName;

    // The row of `id` as the database holds it now, for the edit show: false
    // when the window must not open (the row deleted meanwhile, told and the
    // list read again; a read that failed, told).
    bool readStored();

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_pushButton_3_clicked();
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();

private:
    // "Копирование не удалось" and, on the next line, which file and why.
    void copyFailed(const QString &why);

    Ui::CaddNomDoc *ui;
    // Name and file name as shown at opening (the table's order), and the
    // path the file field showed.
    EditedRow edited;
    QString shownPath;
};
