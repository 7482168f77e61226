#pragma once

#include "platform/navigator/IFormClass.h"

#include <QObject>

// Opens the risk questionnaire of a client.
class ValutazioneRischio_C : public QObject, public IFormClass
{
    Q_OBJECT
public:
    using QObject::QObject;

    std::shared_ptr<ParameterCollection> parametersClass() override { return nullptr; }
    QString formName() const override { return QStringLiteral("Valutazione rischio"); }
    DataFields *fieldsClass() override { return nullptr; }
    QString formAction() const override { return QStringLiteral("valutazionerischio_f"); }
    void InitMember() override {}
};
