#include "platform/common/DataField.h"
#include "platform/common/ITextBox.h"
#include "platform/data/Field.h"

int DataField::type() const
{
    if (m_type)
        return *m_type;
    switch (m_columnType) {
    case 0:
        return 0;
    case Field::SmallInt: case Field::Integer: case Field::Boolean: case Field::TinyInt:
        return WholeNumber;
    case Field::Double:
        return Amount;
    case Field::Date:
        return Date;
    default:
        return Text;
    }
}

int DataField::alignment() const
{
    if (m_alignment)
        return *m_alignment;
    switch (type()) {
    case WholeNumber: case Amount:
        return Right;
    case Date:
        return Centre;
    default:
        return Left;
    }
}

QString DataField::DisplayText(const KvValue &value) const
{
    if (m_valueList.count() == 0)
        return value.toString();
    const ValueListItem *entry = m_valueList.find(value);
    if (!entry)
        return m_showUnlisted ? value.toString() : QString();
    if (m_translateValues)
        return entry->text();
    return entry->picture().isEmpty() ? value.toString() : QString();
}

QString DataField::DisplayPicture(const KvValue &value) const
{
    if (m_translateValues || m_valueList.count() == 0)
        return QString();
    const ValueListItem *entry = m_valueList.find(value);
    return entry ? entry->picture() : QString();
}

void DataField::setControl(const BoundControl &control)
{
    m_control = control;
    // A date box shows more than its column keeps (dd/mm/yyyy for yyyymmdd): its room is
    // its own.
    ITextBox *box = control.textBox();
    if (!box || m_columnSize <= 0 || box->format() == ITextBox::Date || box->format() == ITextBox::Number)
        return;
    if (box->maxLength() <= 0 || box->maxLength() > m_columnSize)
        box->setMaxLength(m_columnSize);
}
