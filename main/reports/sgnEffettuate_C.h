#pragma once

#include "platform/common/DataFields.h"
#include "platform/navigator/IGridClass.h"

#include <QObject>
#include <memory>

class KvError;

// The register of the older suspicious-transaction reports made: every report, opened for
// modification (StatoForm 3) or deleted (StatoForm 2) through "cltID", which holds the
// report's id.
class sgnEffettuate_C : public QObject, public IGridClass
{
    Q_OBJECT
public:
    explicit sgnEffettuate_C(QObject *parent = nullptr);

    void setCurrentNavigator(Navigator *) override {}
    std::shared_ptr<ParameterCollection> parametersClass() override { return m_parameters; }
    QString formName() const override;
    DataFields *fieldsClass() override { return &m_fields; }
    void setSqlCommand(const QString &) override {}
    QString sqlCommand() const override;
    QString formAction() const override { return QStringLiteral("Segnalazioni_f"); }
    void setFormAction(const QString &) override {}
    QString formFilter() const override { return QString(); }
    bool DeleteCommand() override;
    void InitMember() override;
    QString buttonsVisible() const override { return QStringLiteral("SSSSS"); }
    void PrinterCommand() override {}
    void setExtendedProperties(std::shared_ptr<ParameterCollection> properties) override { m_extended = std::move(properties); }
    std::shared_ptr<ParameterCollection> extendedProperties() override { return m_extended; }

private:
    bool fnVerificaIntegritaReferenziale(int &anno);
    bool fnVerificaSegnalazioneSostitutive(int numero, int anno, int idStudio);
    bool fnEliminazioneDati(int anno);
    static void report(const KvError &error, const QString &procedure, bool flag);

    DataFields m_fields;
    std::shared_ptr<ParameterCollection> m_parameters;
    std::shared_ptr<ParameterCollection> m_extended;
    qint32 m_idSegnalazione = 0;
};
