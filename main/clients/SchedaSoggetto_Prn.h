#pragma once

#include "platform/navigator/IFormPrintable.h"
#include "platform/navigator/ParameterCollection.h"

#include <QWidget>
#include <memory>

class ReportControl;

// The card of one client from the register: the personal data of a natural person, or
// the company data of a legal person with its representative and, in a sub-report,
// its beneficial owners. Parameters "IDSoggetto" and "TipoSoggetto" (1 natural person).
class SchedaSoggetto_Prn : public QWidget, public IFormPrintable
{
    Q_OBJECT
public:
    explicit SchedaSoggetto_Prn(QWidget *parent = nullptr);

    std::shared_ptr<ParameterCollection> parameters() override { return m_parameters; }
    void Init() override;
    bool OpenReport() override;
    QObject *reportObject() override;
    bool supportFormFilter() const override { return false; }
    PrintBase *basePrint() override { return m_basePrint; }
    void setBasePrint(PrintBase *basePrint) override { m_basePrint = basePrint; }
    QWidget *form() override { return this; }

    ReportControl *VSR;
    ReportControl *VSTitolari;

private:
    std::shared_ptr<ParameterCollection> m_parameters = std::make_shared<ParameterCollection>();
    PrintBase *m_basePrint = nullptr;
};
