#pragma once

#include "database/referencetypes.h"

#include <QList>
#include <QString>
#include <QWidget>

namespace Ui {
class CschemeSlipTabPage;
}

// Work page "Схема плавки", built once by the main window and shown by its page button.
class CschemeSlipTabPage : public QWidget
{
    Q_OBJECT

public:
    explicit CschemeSlipTabPage(QWidget *parent = nullptr);
    ~CschemeSlipTabPage() override;

    // Both choosers and both lists empty, the scheme picture hidden.
    void clearAllForm();
    // The rectifier box "UPGCheckBox"; other names read false and set nothing.
    bool GetChecked(const QString &name) const;
    void SetChecked(const QString &name, bool checked);
    // The shown text of "typeschemeComboBox" or "schemeComboBox".
    QString GetComboBoxText(const QString &name) const;
    void SetTypeSchemeComboBox_Index(int index);
    void SetSchemeComboBox_Index(int index);
    void SetOporaComboBox_Index(int index);
    // Selects the scheme type and the scheme of that SCHEME row.
    void SetScheme(int schemeId);
    void updateChange();

    // Entries of the scheme-type chooser, in chooser order.
    QList<tTYPE_SCHEME> listTypeScheme;
    // Schemes of the chosen type, in chooser order, with the choosers' flags.
    QList<tSCHEME> listScheme;
    // The entries selected last in the scheme, scheme-type and tower
    // choosers; -1 = none. Tower entry 0 is the hand-typed tower.
    int schemeIndex = -1;
    int typeSchemeIndex = -1;
    int oporaIndex = -1;

private:
    bool upgChecked = false;
    Ui::CschemeSlipTabPage *ui;
};
