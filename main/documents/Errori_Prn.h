#pragma once

#include "platform/navigator/IFormPrintable.h"
#include "platform/navigator/ParameterCollection.h"

#include <QWidget>
#include <memory>

class ReportControl;

// The findings of the client check before consolidation ("errori.xml"): one line per
// row of Errori with the name of the person it concerns, empty when the person is gone.
class Errori_Prn : public QWidget, public IFormPrintable
{
    Q_OBJECT
public:
    explicit Errori_Prn(QWidget *parent = nullptr);

    // No parameters: an empty collection.
    std::shared_ptr<ParameterCollection> parameters() override { return m_parameters; }
    void Init() override {}
    bool OpenReport() override;
    QObject *reportObject() override;
    bool supportFormFilter() const override { return false; }
    PrintBase *basePrint() override { return nullptr; }
    void setBasePrint(PrintBase *) override {}
    QWidget *form() override { return this; }

    ReportControl *VSR;

private:
    std::shared_ptr<ParameterCollection> m_parameters = std::make_shared<ParameterCollection>();
};
