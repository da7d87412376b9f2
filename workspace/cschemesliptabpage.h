#pragma once

#include "common/referencetypes.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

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
    // Archive repeat: the rectifier box, the scheme type and scheme (or the
    // schemes of an automatic or combined choice) and the tower from the
    // archived calculation of the calculation input. A row of alternating
    // current without a tower asks for one and keeps the answer.
    void LoadArchiveTask();
    // A kept tower: the tower type with that id when it exists, else the
    // manual entry with the given distances (a missing one stays).
    void restoreTower(int towerId, std::optional<double> ab, std::optional<double> bc, std::optional<double> ca);
    // After restoreTower, the row text kept with the work: empty, the
    // distances were typed (they stay the given ones, no stored row's);
    // another text than the tower's stored now (changed or deleted since),
    // the kept row is held, so that the next press finds the change.
    void holdKeptTower(const QString &kept, double ab, double bc, double ca);
    // The tower list read again from the database with the held tower (else
    // the manual entry) selected, without the choice's reaction; nothing
    // while the page offers no towers. A tower added, renamed or deleted in
    // the catalogue is offered as it is stored.
    void refreshTowers();
    // The tower of the calculation input changed in the database: taken
    // again as stored, or, deleted, the manual entry with its default
    // distances; the list read again and X_уд of page 3 recomputed.
    void followTower(bool deleted);
    // Scheme s becomes the first (position 0) or second scheme of a combined
    // melting, flagged in its chooser.
    void setCombinedScheme(int position, tSCHEME &s);
    // The parameter page shows the combined pair as its scheme, rebuilds its
    // rows and switches its fields for the pair.
    void showCombinedPair();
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
    // The direct-current list starts with the pseudo-schemes of the automatic
    // choice and of the combined melting, the alternating-current list with
    // that of the combined melting; the schemes proper follow.
    static constexpr int kFirstDirectScheme = 2;
    static constexpr int kFirstAlternatingScheme = 1;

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
    // The tower box emptied, the tower list read again and offered after the
    // manual entry, in list order (the box's position k + 1 is list row k).
    void fillTowers();
    // The calculation input's tower becomes the manual entry's: id 0 and the
    // default distances.
    void manualTower();

    Ui::CschemeSlipTabPage *ui;
};
