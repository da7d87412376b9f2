#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QtTest>

// The program's own message box, as the user meets it (the Qt backend of the
// UI seam, not the recording one): once it is shown, its text goes to *text,
// its default button to *defaultButton (when given), and key is pressed on
// it. Call before the action that shows the box; gives up after some seconds.
inline void pressWhenShown(Qt::Key key, QString *text, QMessageBox::StandardButton *defaultButton = nullptr,
                           int attempts = 200)
{
    QTimer::singleShot(20, [key, text, defaultButton, attempts] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            *text = box->text();
            if (defaultButton)
                *defaultButton = box->standardButton(box->defaultButton());
            QTest::keyClick(box, key);
        } else if (attempts > 0) {
            pressWhenShown(key, text, defaultButton, attempts - 1);
        }
    });
}
