#pragma once

#include <QWidget>

namespace Ui {
class CaddNomDoc;
}

class QShowEvent;

// Adds a normative document or changes the one copied by the list's Edit:
// its name, and its file, which Save copies into the folder "nomdoc".
class CaddNomDoc : public QWidget
{
    Q_OBJECT

public:
    explicit CaddNomDoc(QWidget *parent = nullptr);
    ~CaddNomDoc() override;

    QString mode;
    // The document copied by the last Edit: its id, name and file name.
    QString id;
    QString name;
    QString fileName;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_pushButton_3_clicked();
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();

private:
    Ui::CaddNomDoc *ui;
};
