#pragma once

#include "platform/common/DataFields.h"
#include "platform/navigator/IGridClass.h"

#include <QObject>
#include <memory>

// The archive subjects: every stored version of every subject, filtered by the archive
// subject filter; nothing is created, changed or deleted from here.
class RegarchSoggetti_C : public QObject, public IGridClass
{
    Q_OBJECT
public:
    void setCurrentNavigator(Navigator *) override {}
    std::shared_ptr<ParameterCollection> parametersClass() override { return nullptr; }
    QString formName() const override { return QStringLiteral("Archivio Unico Informatico - Soggetti"); }
    DataFields *fieldsClass() override { return &m_fields; }
    void setSqlCommand(const QString &) override {}
    QString sqlCommand() const override;
    QString formAction() const override { return QString(); }
    void setFormAction(const QString &) override {}
    QString formFilter() const override { return QStringLiteral("FiltroRicercaSogg_F"); }
    bool DeleteCommand() override { return true; }
    void InitMember() override;
    QString buttonsVisible() const override { return QStringLiteral("NNNSS"); }
    void PrinterCommand() override {}
    void setExtendedProperties(std::shared_ptr<ParameterCollection> properties) override { m_extended = std::move(properties); }
    std::shared_ptr<ParameterCollection> extendedProperties() override { return m_extended; }

private:
    DataFields m_fields;
    std::shared_ptr<ParameterCollection> m_extended;
};
