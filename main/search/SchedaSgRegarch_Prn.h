#pragma once

#include "platform/navigator/IFormPrintable.h"
#include "platform/navigator/ParameterCollection.h"

#include <QWidget>
#include <memory>

class ReportControl;

// The card of one archive subject, or of several one after another: the parameter
// "IDSoggetto" holds their archive ids, separated by commas.
class SchedaSgRegarch_Prn : public QWidget, public IFormPrintable
{
    Q_OBJECT
public:
    explicit SchedaSgRegarch_Prn(QWidget *parent = nullptr);

    std::shared_ptr<ParameterCollection> parameters() override { return m_parameters; }
    void Init() override;
    // False, with the reason collected, when the ids are missing or are not whole numbers.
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

// The section formatting that the subject list and the card share: the blank sex and the
// text of the subject's state in the detail, the card's title in the header.
namespace SoggettiRegarch {
// scheda: the card, whose header takes its title.
void formatta(ReportControl &report, int section, bool scheda);
}
