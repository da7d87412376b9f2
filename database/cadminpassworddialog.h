#pragma once

#include <QDialog>

namespace Ui {
class CAdminPasswordDialog;
}

// Asks for the password of the administrator account that the schema builder
// creates: typed twice, masked. OK is taken only with a non-empty password
// typed the same both times.
class CAdminPasswordDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CAdminPasswordDialog(QWidget *parent = nullptr);
    ~CAdminPasswordDialog() override;

    QString password() const;

    // Runs the dialog through the UI seam; empty when it was cancelled.
    static QString ask(QWidget *parent);

public slots:
    void accept() override;

private:
    Ui::CAdminPasswordDialog *ui;
};
