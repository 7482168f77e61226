#pragma once

#include "platform/navigator/IFormPrintable.h"
#include "platform/navigator/ParameterCollection.h"

#include <QWidget>
#include <memory>

class ReportControl;

// The printout of one ministry communication, on the layout of the law in force at its
// date. Parameters "IDComunicazione" and "DataSegnalazione" (yyyymmdd). The texts of the
// services, the violation and the attachments take the room they need: the blocks after
// them move down and the frame around them grows.
class ComunicazioniMef_Prn : public QWidget, public IFormPrintable
{
    Q_OBJECT
public:
    explicit ComunicazioniMef_Prn(QWidget *parent = nullptr);

    std::shared_ptr<ParameterCollection> parameters() override { return m_parameters; }
    void Init() override;
    bool OpenReport() override;
    QObject *reportObject() override;
    bool supportFormFilter() const override { return false; }
    PrintBase *basePrint() override { return nullptr; }
    void setBasePrint(PrintBase *) override {}
    QWidget *form() override { return this; }

    ReportControl *VSR;

private:
    void VSR_OnFormat(int section);

    std::shared_ptr<ParameterCollection> m_parameters = std::make_shared<ParameterCollection>();
};
