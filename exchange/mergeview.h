#pragma once

#include "exchange/cmerge.h"

class QFile;
class QListWidget;
class QTreeWidget;
class QWidget;

namespace Exchange {
class Document;
}

// The import windows' side of a merge: the result lines go into the window's
// list, the choice is read from its check tree, and the outcome is shown.
class CListMergeSink : public Merge::Sink
{
public:
    explicit CListMergeSink(QListWidget *list) : list(list) {}

    void clear() override;
    void insertLine(int row, const QString &text) override;
    void setLine(int row, const QString &text) override;
    void removeLine(int row) override;

private:
    QListWidget *list;
};

namespace MergeView {

// The ticked stations (with their names), substations and lines of tree.
Merge::Selection selection(const QTreeWidget *tree);

// The exchange import of the ticked items of tree: its lines above those of
// earlier runs, then "Импорт успешно завершен" (or, when something could not
// come over, the warning of incomplete); a run that stopped shows
// "Ошибка" with the server's message instead and leaves no line.
bool importExchange(QWidget *parent, QListWidget *list, const Exchange::Document &document, const QTreeWidget *tree,
                    bool withCalculations, Merge::CalculationStep *calculations = nullptr);

// How a K3 import ended.
enum class K3Outcome {
    Merged,  // the file was read and merged (perhaps not wholly)
    Refused, // the file could not be opened or read: nothing merged
    Stopped, // the run stopped: nothing merged
};

// The K3 import of the file at path into document: no message unless the
// file does not parse or is no regular file (the warning of notParsed, the
// opening line kept), something could not come over (the warning of
// incomplete) or the run stopped ("Ошибка" with the server's message, the
// list left empty).
K3Outcome importK3(QWidget *parent, QListWidget *list, const QString &path, Exchange::Document &document,
                   Merge::CalculationStep *calculations = nullptr);

// The path the user picks in the dialog "Открыть" (filter in Qt's form);
// empty when the dialog was cancelled.
QString chooseFile(QWidget *parent, const QString &filter);

// The file at path opened for reading as a stream without waiting on it:
// false after the warning "Ошибка файла" "Не удалось открыть файл" when it
// cannot be opened, and after the warning of notParsed when it is no
// regular file (a FIFO, a device, a folder).
bool openFile(QWidget *parent, const QString &path, QFile *file);

// chooseFile, then openFile: false when the dialog was cancelled too.
// *path is the path chosen.
bool openChosenFile(QWidget *parent, const QString &filter, QFile *file, QString *path = nullptr);

// The warning "Импорт" for a run that left things of the file behind (named
// in the result lines).
void incomplete(QWidget *parent, int notCarried);

// The warning "Ошибка файла" for a file that is not well-formed XML or that
// the reader refused, with the reason and, when it has one, the place.
void notParsed(QWidget *parent, const Merge::ParseError &error);

} // namespace MergeView
