#pragma once

#include "platform/common/DataFields.h"
#include "platform/navigator/IGridClass.h"

#include <QObject>
#include <memory>

class KvError;

// "Modifica/Annulla registrazione": the archive registrations still in force, one row
// per number, service and state. The class changes nothing itself: its grid form has the
// engine copy a registration for the service form or cancel it.
class ModificaEliminaRegarch_C : public QObject, public IGridClass
{
    Q_OBJECT
public:
    explicit ModificaEliminaRegarch_C(QObject *parent = nullptr);

    void setCurrentNavigator(Navigator *) override {}
    // "ModificaEliminaRegarch" (always True) and "IDPrestazioneRegarch" (the archive row).
    std::shared_ptr<ParameterCollection> parametersClass() override { return m_parameters; }
    QString formName() const override { return QStringLiteral("Modifica/Annulla registrazione"); }
    DataFields *fieldsClass() override { return &m_fields; }
    // The statement cannot be replaced.
    void setSqlCommand(const QString &) override {}
    QString sqlCommand() const override;
    QString formAction() const override { return QStringLiteral("Prestazione_F"); }
    void setFormAction(const QString &) override {}
    QString formFilter() const override { return QString(); }
    // Registrations are cancelled only by the grid form's "Annulla".
    bool DeleteCommand() override { return true; }
    void InitMember() override;
    QString buttonsVisible() const override { return QStringLiteral("NSSNS"); }
    void PrinterCommand() override {}
    void setExtendedProperties(std::shared_ptr<ParameterCollection> properties) override { m_extended = std::move(properties); }
    std::shared_ptr<ParameterCollection> extendedProperties() override { return m_extended; }

private:
    DataFields m_fields;
    std::shared_ptr<ParameterCollection> m_parameters;
    std::shared_ptr<ParameterCollection> m_extended;
};
