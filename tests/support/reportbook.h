#pragma once

#include "tests/support/xlsxreadback.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

// A saved report read back with openpyxl, and the questions the report tests
// ask of it. Cells are named as in the sheet ("G18"); a sheet not named is
// the report's sheet "Отчет".
class ReportBook
{
public:
    explicit ReportBook(const QString &path) { json = XlsxReadBack::load(path, &loadError); }

    bool loaded() const { return !json.isEmpty(); }
    QString error() const { return loadError; }

    QStringList sheets() const
    {
        QStringList out;
        for (const QJsonValue &v : json.value(QStringLiteral("sheets")).toArray())
            out << v.toString();
        return out;
    }
    QString active() const { return json.value(QStringLiteral("active")).toString(); }

    QJsonObject sheet(const QString &name = QString()) const
    {
        return json.value(QStringLiteral("data")).toObject().value(name.isEmpty() ? kReport : name).toObject();
    }
    QJsonObject cells(const QString &name = QString()) const
    {
        return sheet(name).value(QStringLiteral("cells")).toObject();
    }
    bool has(const QString &ref, const QString &name = QString()) const { return cells(name).contains(ref); }
    QJsonObject cell(const QString &ref, const QString &name = QString()) const
    {
        return cells(name).value(ref).toObject();
    }
    // "s" text, "n" number; an empty cell with a style reads "n" and null.
    QString type(const QString &ref, const QString &name = QString()) const
    {
        return cell(ref, name).value(QStringLiteral("type")).toString();
    }
    bool isEmptyCell(const QString &ref, const QString &name = QString()) const
    {
        return has(ref, name) && cell(ref, name).value(QStringLiteral("value")).isNull();
    }
    QString text(const QString &ref, const QString &name = QString()) const
    {
        return cell(ref, name).value(QStringLiteral("value")).toString();
    }
    double number(const QString &ref, const QString &name = QString()) const
    {
        return cell(ref, name).value(QStringLiteral("value")).toDouble();
    }
    QJsonObject style(const QString &ref, const QString &name = QString()) const
    {
        return cell(ref, name).value(QStringLiteral("style")).toObject();
    }
    QStringList merged(const QString &name = QString()) const
    {
        QStringList out;
        for (const QJsonValue &v : sheet(name).value(QStringLiteral("merged")).toArray())
            out << v.toString();
        return out;
    }
    // 0 when the row keeps its default height.
    double height(int row, const QString &name = QString()) const
    {
        return sheet(name).value(QStringLiteral("heights")).toObject().value(QString::number(row)).toDouble();
    }
    // A width as the user sees it: the file stores it with 5 pixels of cell
    // padding over 7-pixel digits. 0 when the column keeps its default.
    double width(const QString &column, const QString &name = QString()) const
    {
        const QJsonValue w = sheet(name).value(QStringLiteral("widths")).toObject().value(column);
        return w.isUndefined() ? 0 : (qRound(w.toDouble() * 7) - 5) / 7.0;
    }
    // The texts of column A from row down to the first cell that is not a text.
    QStringList textsDown(int row, const QString &column = QStringLiteral("A"), const QString &name = QString()) const
    {
        QStringList out;
        for (int r = row; type(column + QString::number(r), name) == QLatin1String("s"); ++r)
            out << text(column + QString::number(r), name);
        return out;
    }

private:
    static inline const QString kReport = QStringLiteral("Отчет");
    QJsonObject json;
    QString loadError;
};
