#include "platform/data/Field.h"
#include "platform/data/Recordset.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

QString Field::name() const
{
    return m_recordset->m_columns.at(m_index).name;
}

KvValue Field::value() const
{
    return m_recordset->currentValue(m_index);
}

void Field::setValue(const KvValue &value)
{
    m_recordset->setCurrentValue(m_index, value);
}

int Field::type() const
{
    return m_recordset->m_columns.at(m_index).type;
}

int Field::definedSize() const
{
    return m_recordset->m_columns.at(m_index).definedSize;
}

bool Field::isDeclared() const
{
    return m_recordset->m_columns.at(m_index).declared;
}

int Field::actualSize() const
{
    const KvValue current = value();
    if (!current.hasValue())
        return 0;
    if (current.isText())
        return 2 * static_cast<int>(current.variant().toString().size());
    if (current.variant().typeId() == QMetaType::Double)
        return 8;
    return 4;
}

KvValue Field::GetChunk(int characters)
{
    const KvValue current = value();
    if (!current.hasValue())
        return KvValue::null();
    int &offset = m_recordset->m_edit.chunkOffsets[m_index];
    const QString text = current.toString();
    if (offset >= text.size())
        return KvValue::null();
    const QString piece = text.mid(offset, characters);
    offset += piece.size();
    return KvValue(piece);
}

void Field::AppendChunk(const QString &text)
{
    bool &chunked = m_recordset->m_edit.chunked[m_index];
    if (!chunked) {
        chunked = true;
        setValue(KvValue(text));
    } else {
        setValue(KvValue(value().toString() + text));
    }
}

int Fields::count() const
{
    return static_cast<int>(m_fields.size());
}

bool Fields::contains(const QString &name) const
{
    return m_recordset->findColumn(name) >= 0;
}

Field &Fields::item(const QString &name)
{
    const int index = m_recordset->findColumn(name);
    if (index < 0)
        throw KvError(ErrorNumbers::InvalidCall,
                      QStringLiteral("Elemento non trovato nell'insieme corrispondente al nome richiesto: ") + name,
                      QStringLiteral("Fields.Item"));
    return m_fields[index];
}

Field &Fields::item(int index)
{
    if (index < 0 || index >= count())
        throw KvError(ErrorNumbers::OutOfRange, QStringLiteral("Indice non compreso nell'intervallo."),
                      QStringLiteral("Fields.Item"));
    return m_fields[index];
}
