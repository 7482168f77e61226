#pragma once

#include "platform/navigator/IFormPrintable.h"
#include "platform/navigator/ParameterCollection.h"

#include <QList>
#include <QWidget>
#include <memory>

class ReportControl;

// The card of archive registrations. "IDProgressivo" holds one archive row id or several
// separated by commas; each brings every row of its registration that shares its
// Multipla: all the persons of the service and all its versions.
class SchedaPrestazione_prn : public QWidget, public IFormPrintable
{
    Q_OBJECT
public:
    explicit SchedaPrestazione_prn(QWidget *parent = nullptr);

    std::shared_ptr<ParameterCollection> parameters() override { return m_parameters; }
    void Init() override;
    bool OpenReport() override;
    QObject *reportObject() override;
    bool supportFormFilter() const override { return false; }
    PrintBase *basePrint() override { return nullptr; }
    void setBasePrint(PrintBase *) override {}
    QWidget *form() override { return this; }

    // The ids of the text, whole numbers only; a blank text gives none, anything else
    // that is not a whole number is error 13.
    static QList<qint64> LeggiId(const QString &testo);

    ReportControl *vsr;

private:
    void vsr_OnFormat(int section);
    void vsr_OnPrint(int section);

    std::shared_ptr<ParameterCollection> m_parameters = std::make_shared<ParameterCollection>();
};
