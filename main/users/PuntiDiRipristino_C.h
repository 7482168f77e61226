#pragma once

#include "platform/common/DataFields.h"
#include "platform/navigator/IGridClass.h"

#include <QObject>
#include <memory>

class KvError;
class RestorePointManager;

// The list "Punti di ripristino" of the firm logged in, read from the restore-point
// component into the scratch table "pdr".
class PuntiDiRipristino_C : public QObject, public IGridClass
{
    Q_OBJECT
public:
    explicit PuntiDiRipristino_C(QObject *parent = nullptr);
    ~PuntiDiRipristino_C() override;

    // Re-creates "pdr" with the firm's points, oldest first; on a failure the table's
    // transaction is rolled back and the error thrown.
    static void riempiLista(RestorePointManager &manager, const QString &firmCode);

    void setCurrentNavigator(Navigator *) override {}
    std::shared_ptr<ParameterCollection> parametersClass() override { return nullptr; }
    QString formName() const override { return QString(); }
    DataFields *fieldsClass() override { return m_fields.get(); }
    void setSqlCommand(const QString &) override {}
    QString sqlCommand() const override;
    QString formAction() const override { return QString(); }
    void setFormAction(const QString &) override {}
    QString formFilter() const override { return QString(); }
    bool DeleteCommand() override { return false; }
    void InitMember() override;
    QString buttonsVisible() const override { return QStringLiteral("SSSSN"); }
    void PrinterCommand() override {}
    void setExtendedProperties(std::shared_ptr<ParameterCollection> properties) override { m_extended = std::move(properties); }
    std::shared_ptr<ParameterCollection> extendedProperties() override { return m_extended; }

private:
    std::unique_ptr<RestorePointManager> m_manager;
    std::unique_ptr<DataFields> m_fields;
    std::shared_ptr<ParameterCollection> m_extended;
};
