#pragma once

#include "platform/navigator/IFormPrintable.h"

#include <QHash>
#include <QWidget>
#include <memory>

class ReportControl;

// The privacy notice of one client ("IDsoggetto"): the text of informativa.ini beside the
// program, closed by the firm's town and the date the operator confirms.
class Informativa_prn : public QWidget, public IFormPrintable
{
    Q_OBJECT
public:
    static const QString TestoPredefinito;

    explicit Informativa_prn(QWidget *parent = nullptr);

    std::shared_ptr<ParameterCollection> parameters() override { return m_parameters; }
    void Init() override;
    bool OpenReport() override;
    QObject *reportObject() override;
    bool supportFormFilter() const override { return false; }
    PrintBase *basePrint() override { return nullptr; }
    void setBasePrint(PrintBase *) override {}
    QWidget *form() override { return this; }

    bool richiediData();
    // The notice's text; the default when the file cannot be read, written for next time.
    static QString TestoInformativa();

    ReportControl *VSR;
    QString dataStampa;

private:
    void VSR_OnFormat(int section);
    void VSR_OnPrint(int section);

    std::shared_ptr<ParameterCollection> m_parameters;
    QHash<QString, int> m_designTops;
};
