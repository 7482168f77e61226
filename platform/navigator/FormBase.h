#pragma once

#include "platform/common/DataFields.h"
#include "platform/navigator/ParameterCollection.h"

#include <QObject>
#include <QWidget>
#include <QString>
#include <memory>

// What the navigator hands a data-entry form: caption, mode, the key fields of the
// calling row and the parameters.
class FormBase : public QObject
{
    Q_OBJECT
public:
    enum Mode { New = 0, Existing = 1 };

    explicit FormBase(QObject *parent = nullptr) : QObject(parent) {}

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }
    int mode() const { return m_mode; }
    void setMode(int mode) { m_mode = mode; }
    // The key fields of the calling row; an empty list for a form opened by name. The
    // form keeps its own copy: the grid it came from may close while it stays open, and
    // may open other rows meanwhile.
    DataFields *fields() const { return &m_fields; }
    void setFields(const DataFields *fields)
    {
        if (fields)
            m_fields.Assign(*fields);
        else
            m_fields.Clear();
    }
    std::shared_ptr<ParameterCollection> parameters() const { return m_parameters; }
    void setParameters(std::shared_ptr<ParameterCollection> parameters) { m_parameters = std::move(parameters); }
    // The shown value of the saved record.
    QString description() const { return m_description; }
    void setDescription(const QString &description) { m_description = description; }
    // The key of the record the form saved last; Empty until then.
    KvValue recordKey() const { return m_recordKey; }
    void setRecordKey(const KvValue &key) { m_recordKey = key; }

signals:
    // F5 in a box of the form.
    void FastInsert(const QString &controlName);
    // F3 or F4 in a box of the form.
    void Zoom(const QString &controlName);
    // A form this form opened from a descriptor has saved a new record, whose shown value
    // has been written into control (the control focused when it was opened).
    void RecordCreated(QWidget *control, const KvValue &key, const QString &description);

private:
    friend class Navigator;
    QString m_caption;
    int m_mode = New;
    mutable DataFields m_fields;
    std::shared_ptr<ParameterCollection> m_parameters;
    QString m_description;
    KvValue m_recordKey;
};
