#pragma once

#include "platform/common/DataFields.h"
#include "platform/navigator/IGridClass.h"

#include <QObject>
#include <memory>

class KvError;

// The archive registrations in force, one row per group of archive rows, from which a new
// older report is started: "cltID" gets the chosen services, "StatoForm" 0.
class InserimentoSgn_C : public QObject, public IGridClass
{
    Q_OBJECT
public:
    explicit InserimentoSgn_C(QObject *parent = nullptr);

    void setCurrentNavigator(Navigator *) override {}
    std::shared_ptr<ParameterCollection> parametersClass() override;
    QString formName() const override;
    DataFields *fieldsClass() override;
    void setSqlCommand(const QString &) override {}
    QString sqlCommand() const override;
    QString formAction() const override;
    void setFormAction(const QString &) override {}
    QString formFilter() const override;
    bool DeleteCommand() override;
    void InitMember() override;
    QString buttonsVisible() const override;
    void PrinterCommand() override {}
    void setExtendedProperties(std::shared_ptr<ParameterCollection> properties) override { m_extended = std::move(properties); }
    std::shared_ptr<ParameterCollection> extendedProperties() override { return m_extended; }

private:
    static void clear();
    static void report(const KvError &error, const QString &procedure);

    DataFields m_fields;
    std::shared_ptr<ParameterCollection> m_parameters;
    std::shared_ptr<ParameterCollection> m_extended;
};
