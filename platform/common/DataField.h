#pragma once

#include "platform/common/BoundControl.h"
#include "platform/common/ValueList.h"
#include "platform/data/KvValue.h"

#include <QString>
#include <optional>

// One named value: a column of a record, a column of a look-up's list or of a grid,
// or a key field of a form.
class DataField
{
public:
    // Display types.
    enum Type { Text = 1, WholeNumber = 2, Amount = 3, Date = 4 };
    enum Alignment { Left = 0, Centre = 1, Right = 2 };

    explicit DataField(const QString &name) : m_name(name) {}

    const QString &name() const { return m_name; }
    const KvValue &value() const { return m_value; }
    void setValue(const KvValue &value) { m_value = value; }

    // Not set: the name.
    QString caption() const { return m_caption.value_or(m_name); }
    void setCaption(const QString &caption) { m_caption = caption; }
    // Twips; 0 or less hides the column, which still counts in positions.
    int width() const { return m_width; }
    void setWidth(int width) { m_width = width; }
    // Not set: from the column type of the data, 0 when that is unknown too.
    int type() const;
    void setType(int type) { m_type = type; }
    // Not set: by type (right for numbers and amounts, centre for dates, else left).
    int alignment() const;
    void setAlignment(int alignment) { m_alignment = alignment; }
    bool key() const { return m_key; }
    void setKey(bool key) { m_key = key; }
    const QString &table() const { return m_table; }
    void setTable(const QString &table) { m_table = table; }
    // The query column shown; not set: the name; "": an unbound column.
    QString sourceField() const { return m_sourceField.value_or(m_name); }
    void setSourceField(const QString &field) { m_sourceField = field; }

    const BoundControl &control() const { return m_control; }
    // A text box bound to a sized text column takes the column's size as the most it
    // lets the operator type, unless the form already gave it less.
    void setControl(const BoundControl &control);

    ValueList &valueList() { return m_valueList; }
    const ValueList &valueList() const { return m_valueList; }
    void setValueList(const ValueList &list) { m_valueList = list; }
    // With a value list: a cell shows the item's text for the stored value.
    bool translateValues() const { return m_translateValues; }
    void setTranslateValues(bool translate) { m_translateValues = translate; }
    // With a value list: a value the list lacks is shown unchanged (True) or empty.
    bool showUnlisted() const { return m_showUnlisted; }
    void setShowUnlisted(bool show) { m_showUnlisted = show; }

    // What a cell of this column shows for a stored value: its text, and the picture
    // that takes the text's place ("" when none).
    QString DisplayText(const KvValue &value) const;
    QString DisplayPicture(const KvValue &value) const;

    // The data layer's type code of the column the field reads (Field::Type), 0 when none.
    int columnType() const { return m_columnType; }
    void setColumnType(int code) { m_columnType = code; }
    // The characters the text column is declared to hold, 0 when it declares none.
    int columnSize() const { return m_columnSize; }
    void setColumnSize(int size) { m_columnSize = size; }

private:
    QString m_name;
    KvValue m_value;
    std::optional<QString> m_caption;
    int m_width = 1500;
    std::optional<int> m_type;
    std::optional<int> m_alignment;
    bool m_key = false;
    QString m_table;
    std::optional<QString> m_sourceField;
    BoundControl m_control;
    ValueList m_valueList;
    bool m_translateValues = false;
    bool m_showUnlisted = true;
    int m_columnType = 0;
    int m_columnSize = 0;
};
