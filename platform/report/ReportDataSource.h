#pragma once

#include <QString>

// Where a report's records come from: a connection text, the SELECT and a condition
// on its columns ("SELECT * FROM (record source) WHERE filter").
class ReportDataSource
{
public:
    const QString &connectionString() const { return m_connectionString; }
    void setConnectionString(const QString &text);
    const QString &recordSource() const { return m_recordSource; }
    void setRecordSource(const QString &sql);
    const QString &filter() const { return m_filter; }
    void setFilter(const QString &condition);

    // Changes with every setting, so that the report knows its pages are out of date.
    quint64 revision() const { return m_revision; }

private:
    QString m_connectionString;
    QString m_recordSource;
    QString m_filter;
    quint64 m_revision = 0;
};
