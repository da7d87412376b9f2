/*
 * Puts a frameless line edit into a table cell, fills it from the cell's displayed text and writes
 * the typed text back to the model as a string, with no conversion to a number.
 */
#include "catalogues/cchoicepathdelegate.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

CChoicePathDelegate::CChoicePathDelegate(QObject *parent) : QStyledItemDelegate(parent)
{
}

QValidator *CChoicePathDelegate::numberValidator(QObject *parent)
{
    // The validator matches the whole input: "12", "0,35", a lone "." and an empty field pass,
    // "-1" and "1.2.3" do not. Whoever reads the text must expect both separators.
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^((\\d*)(\\.|,)(\\d*))|(\\d*)")), parent);
}

QWidget *CChoicePathDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                           const QModelIndex &index) const
{
    Q_UNUSED(option)
    Q_UNUSED(index)
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    // Parented to the editor, the validator is deleted along with it.
    editor->setValidator(numberValidator(editor));
    return editor;
}

void CChoicePathDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setText(index.data(Qt::DisplayRole).toString());
}

void CChoicePathDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        model->setData(index, line->text(), Qt::EditRole);
}
