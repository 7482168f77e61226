#include "platform/report/ReportDataSource.h"

void ReportDataSource::setConnectionString(const QString &text)
{
    m_connectionString = text;
    ++m_revision;
}

void ReportDataSource::setRecordSource(const QString &sql)
{
    m_recordSource = sql;
    ++m_revision;
}

void ReportDataSource::setFilter(const QString &condition)
{
    m_filter = condition;
    ++m_revision;
}
