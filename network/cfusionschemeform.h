#pragma once

#include "database/clog4net.h"

#include <QWidget>

namespace Ui {
class CfusionSchemeForm;
}

class QShowEvent;
class QTreeWidgetItem;

// "Схемы плавки": the melting schemes by scheme type, read only, built once
// by the main window. A scheme's code, description and picture are shown
// when it is clicked.
class CfusionSchemeForm : public QWidget
{
    Q_OBJECT

public:
    explicit CfusionSchemeForm(QWidget *parent = nullptr);
    ~CfusionSchemeForm() override;

    // Reloads the types and schemes and rebuilds the tree, collapsed.
    void LoadContent();

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_treeWidget_itemClicked(QTreeWidgetItem *item, int column);
    void on_closeButton_clicked();

private:
    CLog4net logger;
    Ui::CfusionSchemeForm *ui;
};
