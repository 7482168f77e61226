#pragma once

#include "platform/common/DataFields.h"
#include "platform/navigator/IGridClass.h"

#include <QObject>
#include <memory>

class KvError;

// The F24 payment delegations of one month handed over by the integrated software that
// are worth registering: every one of 15000 or more and, per client, the smaller ones
// that together reach it or that the software changed or deleted. The statement selects
// the period year 0, month 0; the grid form puts the chosen month in its place.
class F24_C : public QObject, public IGridClass
{
    Q_OBJECT
public:
    static constexpr int Soglia = 15000;
    static constexpr int StatoEscluso = 0;

    explicit F24_C(QObject *parent = nullptr);

    void setCurrentNavigator(Navigator *) override {}
    std::shared_ptr<ParameterCollection> parametersClass() override { return m_parameters; }
    QString formName() const override { return QStringLiteral("Collegamento con F24 (Omnigest)"); }
    DataFields *fieldsClass() override { return &m_fields; }
    void setSqlCommand(const QString &) override {}
    QString sqlCommand() const override;
    QString formAction() const override { return m_formAction; }
    void setFormAction(const QString &formAction) override { m_formAction = formAction; }
    QString formFilter() const override { return QString(); }
    bool DeleteCommand() override { return false; }
    void InitMember() override;
    QString buttonsVisible() const override { return QStringLiteral("NNNNS"); }
    void PrinterCommand() override {}
    void setExtendedProperties(std::shared_ptr<ParameterCollection> properties) override { m_extended = std::move(properties); }
    std::shared_ptr<ParameterCollection> extendedProperties() override { return m_extended; }

private:
    static void report(const KvError &error, const QString &member);

    DataFields m_fields;
    std::shared_ptr<ParameterCollection> m_parameters;
    std::shared_ptr<ParameterCollection> m_extended;
    QString m_formAction;
};
