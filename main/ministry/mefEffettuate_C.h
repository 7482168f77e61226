#pragma once

#include "platform/common/DataFields.h"
#include "platform/navigator/IGridClass.h"

#include <QObject>
#include <memory>

class KvError;

// The ministry communications already made: reopened to record their sending, deleted
// with their rows, printed again.
class mefEffettuate_C : public QObject, public IGridClass
{
    Q_OBJECT
public:
    explicit mefEffettuate_C(QObject *parent = nullptr);

    void setCurrentNavigator(Navigator *) override {}
    std::shared_ptr<ParameterCollection> parametersClass() override { return m_parameters; }
    QString formName() const override { return QStringLiteral("Comunicazioni effettuate "); }
    DataFields *fieldsClass() override { return &m_fields; }
    void setSqlCommand(const QString &) override {}
    QString sqlCommand() const override;
    QString formAction() const override { return QStringLiteral("ComunicazioniMef_f"); }
    void setFormAction(const QString &) override {}
    QString formFilter() const override { return QString(); }
    bool DeleteCommand() override;
    void InitMember() override;
    QString buttonsVisible() const override { return QStringLiteral("NSSSS"); }
    void PrinterCommand() override;
    void setExtendedProperties(std::shared_ptr<ParameterCollection> properties) override { m_extended = std::move(properties); }
    std::shared_ptr<ParameterCollection> extendedProperties() override { return m_extended; }

private:
    static void report(const KvError &error, const QString &member);

    DataFields m_fields;
    std::shared_ptr<ParameterCollection> m_parameters;
    std::shared_ptr<ParameterCollection> m_extended;
};
