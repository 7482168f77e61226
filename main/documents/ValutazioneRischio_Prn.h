#pragma once

#include "main/controls/FormTitle.h"
#include "platform/navigator/IFormPrintable.h"
#include "platform/navigator/IRequestAbandon.h"
#include "platform/navigator/IRequestToolbar.h"
#include "platform/navigator/IResizable.h"
#include "platform/navigator/ResizeHelper.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class HoverControl;
class LookUp;
class QFrame;
class QLabel;
class QXTextBox;
class ReportControl;
class ResizeControl;

// The risk questionnaire printed for the clients of a name range, three pages each.
class ValutazioneRischio_Prn : public QWidget, public IFormPrintable, public IRequestAbandon, public IRequestToolbar, public IResizable
{
    Q_OBJECT
public:
    explicit ValutazioneRischio_Prn(QWidget *parent = nullptr);

    std::shared_ptr<ParameterCollection> parameters() override { return nullptr; }
    void Init() override {}
    bool OpenReport() override;
    QObject *reportObject() override;
    bool supportFormFilter() const override { return true; }
    PrintBase *basePrint() override { return m_basePrint; }
    void setBasePrint(PrintBase *basePrint) override { m_basePrint = basePrint; }
    QWidget *form() override { return this; }
    bool authorizeAbandon() override { return true; }
    void LoadToolbar() override;
    void setResize(ResizeHelper *resize) override { m_resize = resize; }
    ResizeHelper *resizeHelper() override { return m_resize; }
    QObject *resizer() override;

    // The record source for the bounds; the bounds go in as quoted texts.
    static QString recordSource(const QString &from, const QString &to);
    void HoverControl1_Click();

    FormTitle title;
    QFrame *Cliente_F;
    QLabel *lbldadenominazione, *lbladenominazione, *Label2;
    QXTextBox *sddadenominazione, *sdadenominazione;
    HoverControl *HoverControl1;
    ReportControl *vsr;
    std::shared_ptr<LookUp> m_LookUpDa, m_LookUpA;

private:
    void vsr_OnPrint(int section);

    PrintBase *m_basePrint = nullptr;
    QPointer<ResizeHelper> m_resize;
    ResizeControl *ActiveResize;
    int m_pagina = 0;
};
