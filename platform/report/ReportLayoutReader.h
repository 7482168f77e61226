#pragma once

#include "platform/report/ReportDesign.h"

#include <QString>

class QXmlStreamReader;
struct ReportScope;

// Reads one report of a layout file (resources/layouts/README.md describes the format).
class ReportLayoutReader
{
public:
    // The report is found by name without regard to case, the file by its exact name
    // first, then without regard to case. A missing file is error 53; a missing report
    // or a layout that does not read is error 5, with the line at fault.
    static ReportDesign read(const QString &file, const QString &reportName, const ReportScope *scope);

private:
    ReportLayoutReader(QXmlStreamReader &xml, const QString &file, const ReportScope *scope);

    void readReport(ReportDesign &design);
    void readPage(ReportDesign &design);
    void readSection(ReportDesign &design);
    void readField(ReportSection &section);
    void checkAttributes(const QStringList &known);
    QString attribute(const char *name, const QString &fallback = QString()) const;
    int twips(const char *name, int fallback) const;
    double number(const char *name, double fallback) const;
    bool flag(const char *name, bool fallback) const;
    [[noreturn]] void fail(const QString &reason) const;

    QXmlStreamReader &m_xml;
    QString m_file;
    const ReportScope *m_scope;
    QString m_reportName;
    QString m_fontFamily;
    double m_fontSize = 9;
};
