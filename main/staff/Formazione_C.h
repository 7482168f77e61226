#pragma once

#include "platform/common/DataFields.h"
#include "platform/navigator/IGridClass.h"

#include <QObject>
#include <memory>

class KvError;

// The training plans: listed, opened in their form, deleted with their attendance,
// printed from the grid's current row on.
class Formazione_C : public QObject, public IGridClass
{
    Q_OBJECT
public:
    explicit Formazione_C(QObject *parent = nullptr) : QObject(parent) {}

    void setCurrentNavigator(Navigator *) override {}
    std::shared_ptr<ParameterCollection> parametersClass() override { return nullptr; }
    QString formName() const override { return QStringLiteral("Piani di formazione"); }
    DataFields *fieldsClass() override { return &m_fields; }
    void setSqlCommand(const QString &) override {}
    QString sqlCommand() const override;
    QString formAction() const override { return QStringLiteral("Formazione_F"); }
    void setFormAction(const QString &) override {}
    QString formFilter() const override { return QString(); }
    bool DeleteCommand() override;
    void InitMember() override;
    QString buttonsVisible() const override { return QStringLiteral("SSSSS"); }
    void PrinterCommand() override;
    void setExtendedProperties(std::shared_ptr<ParameterCollection> properties) override { m_extended = std::move(properties); }
    std::shared_ptr<ParameterCollection> extendedProperties() override { return m_extended; }

    // The columns of the plans' grids; the hours under the heading given.
    static void colonnePiani(DataFields &fields, const char *durata);

private:
    static void report(const KvError &error, const QString &member, bool flag);

    DataFields m_fields;
    std::shared_ptr<ParameterCollection> m_extended;
};
