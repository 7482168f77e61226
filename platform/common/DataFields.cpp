#include "platform/common/DataFields.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

DataField &DataFields::Add(const QString &name)
{
    if (find(name))
        throw KvError(ErrorNumbers::KeyAlreadyPresent, QStringLiteral("Il campo %1 è già presente.").arg(name),
                      QStringLiteral("DataFields.Add"));
    m_fields.push_back(std::make_unique<DataField>(name));
    return *m_fields.back();
}

DataField *DataFields::find(const QString &name) const
{
    for (const auto &field : m_fields)
        if (field->name().compare(name, Qt::CaseInsensitive) == 0)
            return field.get();
    return nullptr;
}

DataField &DataFields::item(const QString &name) const
{
    if (DataField *field = find(name))
        return *field;
    throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Campo sconosciuto: %1").arg(name),
                  QStringLiteral("DataFields.Item"));
}

DataField &DataFields::item(int position) const
{
    if (position < 1 || position > count())
        throw KvError(ErrorNumbers::OutOfRange, QStringLiteral("Indice non compreso nell'intervallo."),
                      QStringLiteral("DataFields.Item"));
    return *m_fields[position - 1];
}

void DataFields::Assign(const DataFields &source)
{
    if (&source == this)
        return;
    m_fields.clear();
    for (const DataField &field : source) {
        m_fields.push_back(std::make_unique<DataField>(field));
        m_fields.back()->setControl(BoundControl());
    }
}
