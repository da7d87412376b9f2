#pragma once

#include <QStyledItemDelegate>

class QValidator;

// Editor of a number cell of a cable's impedance table: a frameless line
// edit that takes digits with at most one decimal separator (point or
// comma), or nothing.
class CChoicePathDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit CChoicePathDelegate(QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

    // The validator of such fields, also where a reactance is typed alone.
    static QValidator *numberValidator(QObject *parent);
};
