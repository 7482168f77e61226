#pragma once

#include "platform/common/DataFields.h"
#include "platform/navigator/IGridClass.h"

#include <QObject>
#include <memory>

class KvError;

// The services list: the working services not yet in the archive beside the archive
// registrations in force, each marked by Consolidato (0 working, 1 archived). A working
// service is deleted; an archived one is cancelled with the PIN and a rectification date.
class Prestazione_C : public QObject, public IGridClass
{
    Q_OBJECT
public:
    explicit Prestazione_C(QObject *parent = nullptr);

    void setCurrentNavigator(Navigator *) override {}
    std::shared_ptr<ParameterCollection> parametersClass() override { return m_parameters; }
    QString formName() const override { return QStringLiteral("Registrazione prestazione"); }
    DataFields *fieldsClass() override { return &m_fields; }
    void setSqlCommand(const QString &) override {}
    QString sqlCommand() const override;
    QString formAction() const override { return QStringLiteral("Prestazione_F"); }
    void setFormAction(const QString &) override {}
    QString formFilter() const override { return QString(); }
    bool DeleteCommand() override;
    void InitMember() override;
    QString buttonsVisible() const override { return QStringLiteral("SSSSS"); }
    void PrinterCommand() override {}
    void setExtendedProperties(std::shared_ptr<ParameterCollection> properties) override { m_extended = std::move(properties); }
    std::shared_ptr<ParameterCollection> extendedProperties() override { return m_extended; }

    QString ClassSource;

private:
    // Cancels the registration of an archive row; False when the archive refused it.
    bool annullaRegistrazione(qint32 idPrestazioneRegarch);
    static void report(const KvError &error, const QString &member);

    DataFields m_fields;
    std::shared_ptr<ParameterCollection> m_parameters;
    std::shared_ptr<ParameterCollection> m_extended;
};
