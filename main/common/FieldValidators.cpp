#include "main/common/FieldValidators.h"
#include "platform/common/Validator.h"

#include <QStringList>

namespace {

QString line(int blanks, const QString &text, bool trailingBlank = false)
{
    return QString(blanks, QLatin1Char(' ')) + text + (trailingBlank ? QStringLiteral(" ") : QString());
}

const QString CrLf = QStringLiteral("\r\n");

} // namespace

namespace ModuloMain {

std::shared_ptr<Validator> fnCampoObbligatorio(const BoundControl &control, const QString &fieldName, QObject *form,
                                               const QString &script, int option, const QString &condition)
{
    auto validator = std::make_shared<Validator>();
    validator->setControl(control);
    validator->setImmediate(false);
    validator->setForm(form);
    validator->setActive(true);
    validator->setMessage(fieldName + QStringLiteral(" Non Inserito!"));
    validator->setName(fieldName);
    validator->setValidationType(Validator::Refusal);
    validator->setOption(option);
    validator->setCondition(condition);
    validator->setScript(script);
    return validator;
}

std::shared_ptr<Validator> fnPartitaIVAErrata(const BoundControl &control, QObject *form, int kind, const QString &name)
{
    auto validator = std::make_shared<Validator>();
    validator->setControl(control);
    validator->setImmediate(false);
    validator->setForm(form);
    validator->setActive(true);
    validator->setValidationType(kind);
    validator->setScript(fnScriptPartitaIVA(kind));
    validator->setName(name);
    validator->setOption(kind);
    return validator;
}

QString fnScriptCodiceFiscale()
{
    return QStringList{
        line(11, QStringLiteral("IF Not Validation.IsBlankField THEN"), true),
        line(9, QStringLiteral("Validation.ValidationMessage = \"Il valore del campo Codice Fiscale potrebbe essere errato!\"")),
        line(9, QStringLiteral("Validation.ValidationType = 2")),
        line(9, QStringLiteral("IF This.ControlloCodiceFiscale({QXCodiceFiscale.text}) <> 0 THEN"), true),
        line(12, QStringLiteral("Result = False"), true),
        line(9, QStringLiteral("ELSE"), true),
        line(12, QStringLiteral("Result = True"), true),
        line(9, QStringLiteral("END IF"), true),
        line(2, QStringLiteral("ELSE") + QString(10, QLatin1Char(' '))
                    + QStringLiteral("Validation.ValidationMessage = \"Il valore del campo Codice Fiscale è obbligatorio!\"")),
        line(9, QStringLiteral("Validation.ValidationType = 1")),
        line(9, QStringLiteral("result = false"), true),
        line(2, QStringLiteral("END IF")),
    }.join(CrLf);
}

QString fnScriptPartitaIVA(int kind)
{
    const QStringList lines{
        line(11, QStringLiteral("IF Not Validation.IsBlankField THEN"), true),
        line(9, QStringLiteral("IF IsNumeric({QXPartitaIVA.text}) THEN"), true),
        line(13, QStringLiteral("Validation.ValidationMessage = \"Il valore del campo Partita IVA potrebbe essere errato!\"")),
        line(13, QStringLiteral("Validation.ValidationType = 2")),
        line(13, QStringLiteral("IF This.ControlloPartitaIVA({QXPartitaIVA.text}) <> 0 THEN"), true),
        line(17, QStringLiteral("Result = false"), true),
        line(13, QStringLiteral("ELSE"), true),
        line(17, QStringLiteral("Result = true"), true),
        line(13, QStringLiteral("END IF"), true),
        line(9, QStringLiteral("ELSE"), true),
        line(13, QStringLiteral("Validation.ValidationType = 1")),
        line(13, QStringLiteral("Validation.ValidationMessage = \"Il valore del campo Partita IVA deve essere numerico!\"")),
        line(13, QStringLiteral("Result = false"), true),
        line(9, QStringLiteral("END IF")),
        line(2, QStringLiteral("ELSE"), true),
        line(7, QStringLiteral("Validation.ValidationMessage = \"Il valore del campo Partita IVA è obbligatorio!\"")),
        line(7, QStringLiteral("Validation.ValidationType = %1").arg(kind)),
        line(2, QStringLiteral("END IF")),
    };
    return lines.join(CrLf) + CrLf;
}

} // namespace ModuloMain
