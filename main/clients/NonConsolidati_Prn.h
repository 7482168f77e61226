#pragma once

#include "platform/navigator/IFormPrintable.h"
#include "platform/navigator/ParameterCollection.h"

#include <QWidget>
#include <memory>

class ReportControl;

// The lists of "NonConsolidati.xml", chosen by the parameter "Tipo": "Soggetti" (the
// clients not yet in the archive), "SoggettiFiltrati" (the clients of "Filtro", a
// comma-separated list of ids, with "TestoFiltro" as the grid's filter description) and
// "Prestazioni" (the working services).
class NonConsolidati_Prn : public QWidget, public IFormPrintable
{
    Q_OBJECT
public:
    explicit NonConsolidati_Prn(QWidget *parent = nullptr);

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
