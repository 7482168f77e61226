#include "platform/report/ReportSection.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

ReportSection::ReportSection(const QString &name, Kind kind, int group, const QString &reportName)
    : m_name(name), m_kind(kind), m_group(group), m_reportName(reportName)
{
}

void ReportSection::setNewPage(bool before, bool after)
{
    m_newPageBefore = before;
    m_newPageAfter = after;
}

ReportField &ReportSection::field(int index)
{
    if (index < 0 || index >= fieldCount())
        throw KvError(ErrorNumbers::OutOfRange,
                      QStringLiteral("La sezione «%1» del report «%2» non ha un campo in posizione %3.")
                          .arg(m_name, m_reportName)
                          .arg(index),
                      QStringLiteral("Kestrova.ReportSection"));
    return *m_fields[index];
}

ReportField &ReportSection::field(const QString &name)
{
    if (ReportField *found = findField(name))
        return *found;
    throw KvError(ErrorNumbers::InvalidCall,
                  QStringLiteral("La sezione «%1» del report «%2» non ha il campo «%3».").arg(m_name, m_reportName, name),
                  QStringLiteral("Kestrova.ReportSection"));
}

ReportField *ReportSection::findField(const QString &name)
{
    for (const auto &field : m_fields)
        if (field->name().compare(name, Qt::CaseInsensitive) == 0)
            return field.get();
    return nullptr;
}

ReportField &ReportSection::addField(std::unique_ptr<ReportField> field)
{
    m_fields.push_back(std::move(field));
    return *m_fields.back();
}
