#pragma once

#include "platform/common/DataFields.h"
#include "platform/navigator/IGridClass.h"

#include <QObject>
#include <memory>

// "Modifica modelli di base": the files of the template folder, read into the scratch
// table "Modelli" each time the list opens.
class ModificaModelli_C : public QObject, public IGridClass
{
    Q_OBJECT
public:
    explicit ModificaModelli_C(QObject *parent = nullptr);

    void setCurrentNavigator(Navigator *) override {}
    std::shared_ptr<ParameterCollection> parametersClass() override { return nullptr; }
    QString formName() const override { return QStringLiteral("Modifica modelli di base"); }
    DataFields *fieldsClass() override { return m_fields.get(); }
    void setSqlCommand(const QString &) override {}
    QString sqlCommand() const override;
    QString formAction() const override { return QString(); }
    void setFormAction(const QString &) override {}
    QString formFilter() const override { return QString(); }
    bool DeleteCommand() override { return false; }
    void InitMember() override;
    QString buttonsVisible() const override { return QStringLiteral("NSSNN"); }
    // Opens the template of the field "filemodello" with the program the desktop associates.
    void PrinterCommand() override;
    void setExtendedProperties(std::shared_ptr<ParameterCollection> properties) override { m_extended = std::move(properties); }
    std::shared_ptr<ParameterCollection> extendedProperties() override { return m_extended; }

    // The folder of the setting PathModelli.
    static QString cartellaModelli();

private:
    std::unique_ptr<DataFields> m_fields = std::make_unique<DataFields>();
    std::shared_ptr<ParameterCollection> m_extended;
};
