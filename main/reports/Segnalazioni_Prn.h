#pragma once

#include "platform/navigator/IFormPrintable.h"
#include "platform/navigator/ParameterCollection.h"

#include <QWidget>
#include <memory>

class ReportControl;

// The printout of one older suspicious-transaction report as its paper form, with its
// persons in sections D, E and F. Parameters "IDsegnalazioni" and "DataSegnalazione"
// (yyyymmdd): reports dated before 30 April 2008 print on the earlier form.
class Segnalazioni_Prn : public QWidget, public IFormPrintable
{
    Q_OBJECT
public:
    explicit Segnalazioni_Prn(QWidget *parent = nullptr);

    std::shared_ptr<ParameterCollection> parameters() override { return m_parameters; }
    void Init() override;
    bool OpenReport() override;
    QObject *reportObject() override;
    bool supportFormFilter() const override { return false; }
    PrintBase *basePrint() override { return nullptr; }
    void setBasePrint(PrintBase *) override {}
    QWidget *form() override { return this; }

    // The layout file of a report of that date (yyyymmdd).
    static QString fileLayout(const QString &dataSegnalazione);

    ReportControl *vsr1;
    ReportControl *VSR2;
    ReportControl *VSR3;
    ReportControl *vsr4;

private:
    void vsr1_OnFormat(int section);
    void VSR3_OnFormat(int section);

    std::shared_ptr<ParameterCollection> m_parameters = std::make_shared<ParameterCollection>();
};
