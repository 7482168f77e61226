#include "main/common/FieldValidators.h"
#include "platform/common/CommonUtility.h"
#include "platform/common/LocaleNumber.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace {

QString line(int blanks, const QString &text, bool trailingBlank = false)
{
    return QString(blanks, QLatin1Char(' ')) + text + (trailingBlank ? QStringLiteral(" ") : QString());
}

const QString CrLf = QStringLiteral("\r\n");

QString nonValorizzato(const QString &campo)
{
    return QStringLiteral("Il campo [%1] deve essere valorizzato!").arg(campo);
}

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

QString fnErroreNumero(const QString &text, const QString &campo, qint64 massimo)
{
    const QString numero = text.trimmed();
    if (numero.isEmpty())
        return nonValorizzato(campo);
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    bool ok = false;
    const qint64 valore = digits.match(numero).hasMatch() ? numero.toLongLong(&ok) : 0;
    if (!ok || valore < 1 || valore > massimo)
        return QStringLiteral("Il campo [%1] deve essere un numero intero da 1 a %2: «%3» non lo è.").arg(campo).arg(massimo).arg(numero);
    return QString();
}

qint64 fnProssimoNumero(qint64 massimo)
{
    return std::clamp<qint64>(massimo, 0, NumeroRegistroMassimo) + 1;
}

QString fnErroreAnno(const QString &text, const QString &campo)
{
    const QString anno = text.trimmed();
    if (anno.isEmpty())
        return nonValorizzato(campo);
    static const QRegularExpression fourDigits(QStringLiteral("^\\d{4}$"));
    const int valore = fourDigits.match(anno).hasMatch() ? anno.toInt() : 0;
    const int corrente = QDate::currentDate().year();
    if (valore < AnnoMinimo || valore > corrente)
        return QStringLiteral("Il campo [%1] deve essere un anno di quattro cifre dal %2 al %3: «%4» non lo è.")
            .arg(campo).arg(AnnoMinimo).arg(corrente).arg(anno);
    return QString();
}

QString fnTestoAnno(int anno)
{
    return QStringLiteral("%1").arg(anno, 4, 10, QLatin1Char('0'));
}

QString fnErroreData(const QString &shown, const QString &campo, bool registro)
{
    const QString testo = shown.trimmed();
    if (testo.isEmpty())
        return QString();
    const QDate data = QDate::fromString(CommonUtility().DateToStorage(testo), QStringLiteral("yyyyMMdd"));
    // One that does not exist is refused by the date check of every box.
    if (!data.isValid())
        return QString();
    const QString mostrata = data.toString(QStringLiteral("dd/MM/yyyy"));
    if (data > QDate::currentDate())
        return QStringLiteral("La data [%1] «%2» non può essere successiva a oggi.").arg(campo, mostrata);
    if (registro && data.year() < AnnoMinimo)
        return QStringLiteral("La data [%1] «%2» deve essere dal %3 a oggi.").arg(campo, mostrata).arg(AnnoMinimo);
    return QString();
}

QString fnErroreDurata(const QString &text, const QString &campo, double massimo)
{
    if (text.trimmed().isEmpty())
        return QString();
    double valore = 0;
    if (!LocaleNumber::read(text, &valore) || !(valore > 0) || valore > massimo)
        return QStringLiteral("Il campo [%1] deve essere maggiore di 0 e non oltre %2: «%3» non lo è.")
            .arg(campo, QLocale().toString(massimo, 'f', 1), text.trimmed());
    return QString();
}

QString fnErroreLunghezza(const QString &text, const QString &campo, int lunghezza)
{
    if (text.size() <= lunghezza)
        return QString();
    return QStringLiteral("Il campo [%1] è lungo %2 caratteri: ne può contenere al massimo %3.").arg(campo).arg(text.size()).arg(lunghezza);
}

std::shared_ptr<Validator> fnValidatoreRegola(const BoundControl &control, const QString &campo, QObject *form,
                                              Validator::Rule rule)
{
    auto validator = std::make_shared<Validator>();
    validator->setControl(control);
    validator->setImmediate(false);
    validator->setForm(form);
    validator->setActive(true);
    validator->setName(campo);
    validator->setValidationType(Validator::Refusal);
    validator->setRule(std::move(rule));
    return validator;
}

std::shared_ptr<Validator> fnValidatoreData(const BoundControl &control, const QString &campo, QObject *form, bool registro)
{
    return fnValidatoreRegola(control, campo, form,
                              [campo, registro](const QString &text) { return fnErroreData(text, campo, registro); });
}

} // namespace ModuloMain
