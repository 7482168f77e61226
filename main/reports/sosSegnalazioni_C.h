#pragma once

#include "platform/common/DataFields.h"
#include "platform/navigator/IGridClass.h"

#include <QObject>
#include <memory>

class KvError;

// The register of the suspicious-transaction reports: each report with its primary subject,
// changed in the wizard, deleted with all its parts.
class sosSegnalazioni_C : public QObject, public IGridClass
{
    Q_OBJECT
public:
    explicit sosSegnalazioni_C(QObject *parent = nullptr);

    void setCurrentNavigator(Navigator *) override {}
    std::shared_ptr<ParameterCollection> parametersClass() override { return m_parameters; }
    QString formName() const override { return QStringLiteral("Modifica segnalazioni sospette"); }
    DataFields *fieldsClass() override { return &m_fields; }
    void setSqlCommand(const QString &) override {}
    QString sqlCommand() const override;
    QString formAction() const override { return QStringLiteral("WizSegnalazioneUIF_f"); }
    void setFormAction(const QString &) override {}
    QString formFilter() const override { return QString(); }
    // The report of "id_sos" with every row that names it; all or nothing.
    bool DeleteCommand() override;
    void InitMember() override;
    QString buttonsVisible() const override { return QStringLiteral("SSSSS"); }
    void PrinterCommand() override {}
    void setExtendedProperties(std::shared_ptr<ParameterCollection> properties) override { m_extended = std::move(properties); }
    std::shared_ptr<ParameterCollection> extendedProperties() override { return m_extended; }

    // The reports with their primary subject, by year and progressive.
    static QString Query();
    // The field of the report's kind shown as "Originaria" or "Sostitutiva".
    static void MostraTipo(DataField &field);
    // The tables of a report's parts, each carrying the report's ID in id_sosSegnalazione.
    static const QStringList &TabelleFiglie();

private:
    DataFields m_fields;
    std::shared_ptr<ParameterCollection> m_parameters;
    std::shared_ptr<ParameterCollection> m_extended;
};
