#pragma once

#include "platform/common/DataFields.h"
#include "platform/navigator/IGridClass.h"

#include <QObject>
#include <QStringList>
#include <memory>

class KvError;

// "Collegamento Software Omnigest": the clients imported from the integrated management
// software, both kinds in one list with their state and procedure, and their move to the
// recycle bin.
class Omnigest_C : public QObject, public IGridClass
{
    Q_OBJECT
public:
    explicit Omnigest_C(QObject *parent = nullptr);
    ~Omnigest_C() override;

    void setCurrentNavigator(Navigator *) override {}
    std::shared_ptr<ParameterCollection> parametersClass() override { return m_parameters; }
    QString formName() const override { return QStringLiteral("Collegamento Software Omnigest"); }
    DataFields *fieldsClass() override { return &m_fields; }
    // The list is always the imported clients.
    void setSqlCommand(const QString &) override {}
    QString sqlCommand() const override;
    QString formAction() const override { return m_formAction; }
    void setFormAction(const QString &formAction) override { m_formAction = formAction; }
    QString formFilter() const override { return QString(); }
    bool DeleteCommand() override;
    void InitMember() override;
    QString buttonsVisible() const override { return QStringLiteral("NSSNS"); }
    void PrinterCommand() override {}
    void setExtendedProperties(std::shared_ptr<ParameterCollection> properties) override { m_extended = std::move(properties); }
    std::shared_ptr<ParameterCollection> extendedProperties() override { return m_extended; }

    // The software's codes of its procedures 1 to 8, from the deployment's file (the eighth
    // is the fourth's); a missing code is a message naming the file.
    static QStringList CodiciProcedura();

private:
    QString utilizzata(qint32 idSoggetto);
    static void report(const KvError &error, const QString &member);

    DataFields m_fields;
    std::shared_ptr<ParameterCollection> m_parameters;
    std::shared_ptr<ParameterCollection> m_extended;
    QString m_formAction;
};
