#pragma once

#include "database/referencetypes.h"

#include <QList>
#include <QString>
#include <QWidget>

namespace Ui {
class CschemeSlipTabPage;
}

// One entry of the scheme-type chooser: the TYPE_SCHEME name and t_sc_id.
struct tTypeschemeComboBoxData
{
    QString name;
    int id = 0;
};

// Work page 2 "Схема плавки": the scheme type, the melting scheme and, for
// alternating current, the tower of the line chosen on page 1. A chosen
// scheme goes into the calculation input and switches the fields of page 3.
class CschemeSlipTabPage : public QWidget
{
    Q_OBJECT

public:
    explicit CschemeSlipTabPage(QWidget *parent = nullptr);
    ~CschemeSlipTabPage() override;

    // Both lists and both choosers empty, the tower row hidden, no picture;
    // the rectifier box and the towers stay.
    void clearAllForm();
    // The scheme types the line of page 1 may take; none chosen.
    void updateChange();
    // Selects the type and the scheme of that SCHEME row.
    void SetScheme(int schemeId);
    void SetSchemeComboBox_Index(int index);
    void SetTypeSchemeComboBox_Index(int index);
    // 0 = the phase distances typed by hand.
    void SetOporaComboBox_Index(int index);
    // "typeschemeComboBox" or "schemeComboBox" (the description, not the
    // code); another name gives an empty text.
    QString GetComboBoxText(const QString &name) const;
    // The rectifier box "UPGCheckBox"; other names read false and set nothing.
    bool GetChecked(const QString &name) const;
    void SetChecked(const QString &name, bool checked);

    // Entries of the scheme-type chooser, in chooser order.
    QList<tTypeschemeComboBoxData> listTypeScheme;
    // Schemes of the chosen type, in chooser order, with the choosers' flags.
    QList<tSCHEME> listScheme;

private slots:
    void on_typeschemeComboBox_currentIndexChanged(int index);
    void on_schemeComboBox_currentIndexChanged(int index);
    void on_schemeComboBox_activated(int index);
    void on_schemeComboBox_highlighted(int index);
    void on_UPGCheckBox_stateChanged(int state);
    void on_OporaComboBox_currentIndexChanged(int index);

private:
    void clearPicture();
    void showTowerRow(bool shown);

    Ui::CschemeSlipTabPage *ui;
};
