#pragma once

#include "platform/common/DataFields.h"
#include "platform/navigator/IGridClass.h"

#include <QObject>
#include <memory>

class KvError;

// The working services due for the archive: 15,000 euro or more, members of a split
// group, or of an amount that cannot be determined.
class Consolida_c : public QObject, public IGridClass
{
    Q_OBJECT
public:
    explicit Consolida_c(QObject *parent = nullptr);

    void setCurrentNavigator(Navigator *) override {}
    std::shared_ptr<ParameterCollection> parametersClass() override { return m_parameters; }
    QString formName() const override { return QStringLiteral("Consolida archivio unico"); }
    DataFields *fieldsClass() override { return &m_fields; }
    void setSqlCommand(const QString &) override {}
    QString sqlCommand() const override;
    QString formAction() const override { return QStringLiteral("Prestazione_F"); }
    void setFormAction(const QString &) override {}
    QString formFilter() const override { return QString(); }
    bool DeleteCommand() override;
    void InitMember() override;
    QString buttonsVisible() const override { return QStringLiteral("NNNNS"); }
    void PrinterCommand() override;
    void setExtendedProperties(std::shared_ptr<ParameterCollection> properties) override { m_extended = std::move(properties); }
    std::shared_ptr<ParameterCollection> extendedProperties() override { return m_extended; }

    QString ClassSource;

private:
    static void report(const KvError &error, const QString &member);

    DataFields m_fields;
    std::shared_ptr<ParameterCollection> m_parameters;
    std::shared_ptr<ParameterCollection> m_extended;
};
