#pragma once

#include <QWidget>

namespace Ui {
class CimportCfg;
}

class CpreviewImport;
class QShowEvent;

// "Импорт конфигурационного файла": picks a calculation file of the previous
// generation and its kind, reads it (archive/oldarchivefile.h) and hands the
// segments to the preview. Built once by the main window.
class CimportCfg : public QWidget
{
    Q_OBJECT

public:
    explicit CimportCfg(QWidget *parent = nullptr);
    ~CimportCfg() override;

    CpreviewImport *preview() const { return previewImport; }
    // 1 alternating current, 2 direct current, 3 ground-wire cable.
    int fileKind() const { return kind; }

    void schemeAc();
    void schemeDc();
    void schemeTros();

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_radioButton_clicked();
    void on_radioButton_2_clicked();
    void on_radioButton_3_clicked();
    void on_openFile_clicked();
    void on_importButton_clicked();
    void on_closeButton_clicked();

private:
    void setKind(int value);
    // Reads the file of pathBox as kind and hands it to the preview.
    void importFile(int fileKind, const QString &kindText);

    Ui::CimportCfg *ui;
    CpreviewImport *previewImport;
    int kind = 1;
};
