#pragma once

#include "platform/navigator/IFormPrintable.h"
#include "platform/navigator/ParameterCollection.h"

#include <QWidget>
#include <memory>

class ReportControl;

// The list of the firm's appointed staff under the firm's heading.
class Incaricato_Prn : public QWidget, public IFormPrintable
{
    Q_OBJECT
public:
    explicit Incaricato_Prn(QWidget *parent = nullptr);

    std::shared_ptr<ParameterCollection> parameters() override { return m_parameters; }
    void Init() override { m_parameters = std::make_shared<ParameterCollection>(); }
    bool OpenReport() override;
    QObject *reportObject() override;
    bool supportFormFilter() const override { return false; }
    PrintBase *basePrint() override { return m_basePrint; }
    void setBasePrint(PrintBase *basePrint) override { m_basePrint = basePrint; }
    QWidget *form() override { return this; }

    ReportControl *VSR;

private:
    std::shared_ptr<ParameterCollection> m_parameters = std::make_shared<ParameterCollection>();
    PrintBase *m_basePrint = nullptr;
};
