#pragma once

#include "platform/common/DataFields.h"
#include "platform/navigator/IGridClass.h"

#include <QObject>
#include <memory>

class KvError;

// The list "Gestione Operatori" of the firm's users. Only the principal may add, change
// or delete users, and the principal itself is never deleted.
class Operatori_C : public QObject, public IGridClass
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The principal user: "Professionista", trimmed, without regard to case.
    static const QString Principale;
    static bool principale(const QString &descrizione);
    // The user logged in (setting "Operatore") is the principal.
    static bool operatoreAttualePrincipale();

    void setCurrentNavigator(Navigator *) override {}
    std::shared_ptr<ParameterCollection> parametersClass() override { return nullptr; }
    QString formName() const override { return QStringLiteral("Gestione Operatori"); }
    DataFields *fieldsClass() override { return m_fields.get(); }
    void setSqlCommand(const QString &) override {}
    QString sqlCommand() const override;
    QString formAction() const override { return QStringLiteral("Operatori_F"); }
    void setFormAction(const QString &) override {}
    QString formFilter() const override { return QString(); }
    bool DeleteCommand() override;
    void InitMember() override;
    QString buttonsVisible() const override;
    void PrinterCommand() override {}
    void setExtendedProperties(std::shared_ptr<ParameterCollection> properties) override { m_extended = std::move(properties); }
    std::shared_ptr<ParameterCollection> extendedProperties() override { return m_extended; }

private:
    static void report(const KvError &error, const QString &member);

    std::unique_ptr<DataFields> m_fields;
    std::shared_ptr<ParameterCollection> m_extended;
};
