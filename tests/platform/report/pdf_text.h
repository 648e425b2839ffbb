#pragma once

#include "platform/report/report.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kardo::test {

// The pages of a PDF as pdftotext -layout reads them.
inline QStringList pdfPages(const QString& path, const QStringList& extra = {})
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), QStringList{QStringLiteral("-layout")} + extra + QStringList{path, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

// Page size in points, from pdfinfo.
inline QSizeF pdfPageSize(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(30000);
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Page size:"))) {
            const QStringList w = line.simplified().split(QLatin1Char(' '));
            return QSizeF(w.value(2).toDouble(), w.value(4).toDouble());
        }
    return {};
}

// Lines with the page's text, blank ones dropped, runs of blanks made one.
inline QStringList textLines(const QString& page)
{
    QStringList out;
    for (const QString& l : page.split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty()) out << l.simplified();
    return out;
}

}  // namespace kardo::test
