#include "main/search/SchedaPersona.h"
#include "main/common/FormHelpers.h"
#include "main/common/LookUpBuilders.h"
#include "main/controls/FormTitle.h"
#include "main/controls/QXTextBox.h"
#include "main/search/Caselle.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/common/FormControlsManager.h"
#include "platform/common/SqlDialect.h"
#include "platform/common/LookUp.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/Twips.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/FilterBase.h"
#include "platform/navigator/ParameterCollection.h"

#include <QFrame>
#include <QLabel>

using Caselle::casella;
using Caselle::etichetta;

namespace {

// Names of the controls of one person tab.
struct NomiPersona
{
    const char *codice, *lblCodice, *denominazione, *lblDenominazione, *attivita, *lblAttivita, *chk, *chkCaption, *fra,
        *daData, *lblDaData, *aData, *lblAData, *paese, *lblPaese, *comune, *lblComune, *provincia, *lblProvincia,
        *indirizzo, *lblIndirizzo, *cap, *lblCap, *cf, *lblCf, *dataId, *lblDataId, *comuneNascita, *lblComuneNascita,
        *dataNascita, *lblDataNascita, *tutti, *uomini, *donne, *giuridiche, *diretta, *indiretta, *rilasciato,
        *lblRilasciato, *dataRilascio, *lblDataRilascio, *numero, *lblNumero, *tipo, *lblTipo, *fraSesso,
        *fraIdentificazione, *caption1, *caption2, *caption3;
    int sezione;   // the index of its first separator
};

const NomiPersona kNomiClienti = {
    "QXCodice", "lblCodiceSoggetto", "QXDenominazione", "lblDenominazione", "QXAttivitàSvolta", "lblAttivitàSvolta",
    "chkSoloClientiModAnn", "Solo clienti in cui sono stati modificati/annulati i dati anagrafici", "fraSoggettoData",
    "QXDaDataSoggetto", "lblDaDataSoggetto", "QXADataSoggetto", "lblADataSoggetto", "QXPaeseEsteroResidenza",
    "lblPaeseEsteroResidenza", "QXComuneResidenza", "lblComuneResidenza", "QXProvinciaResidenza", "lblProvincia",
    "QXIndirizzoResidenza", "lblIndirizzoResidenza", "QXCAPResidenza", "lblCAPResidenza", "QXCodiceFiscale",
    "lblCodiceFiscale", "QXDataIdentificazione", "lblDataIdentificazione", "QXComuneNascita", "lblComuneNascita",
    "QXDataNascita", "lblDataNascita", "optNOSesso", "optSessoMaschile", "optSessoFemminile",
    "optPersoneGiuridicheClienti", "optIdentificazioneDiretta", "optIdentificazioneIndiretta", "QXRilasciatoDa",
    "lblRilasciatoDa", "QXDataRilascioDocumento", "lblDataRilascio", "QXNumeroDocumento", "lblNumeroDocumento",
    "QXTipoDocumento", "lblTipoDocumento", "fraSessoClienti", "fraIdentificazioneClienti", " Cliente ", " Residenza ",
    " Identificazione ", 6};

const NomiPersona kNomiSoggetti = {
    "QXCodiceSoggetto2", "lblCodiceSoggetto2", "QXDenominazione2", "lblDenominazione2", "QXAttivitàLavorativa2",
    "lblAttivitàLavorativa2", "chkSoloClientiModAnn2",
    "Solo soggetti in cui sono stati modificati/annulati i dati anagrafici", "fraSoloSoggettiModAnn",
    "QXDaDataSoggetti2", "lblDaDataSoggetti2", "QXADataSoggetti2", "lblADataSoggetti2", "QXPaeseEsteroSoggetto",
    "lblPaeseEsteroSoggetto", "QXComuneResidenzaSoggetto", "lblComuneResidenzaSoggetto", "QXProvinciaSoggettoResidenza",
    "lblProvinciaSoggettoResidenza", "QXIndirizzoSoggetto2", "lblIndirizzoResidenzaSoggetto2", "QXCapSoggettoResidenza",
    "lblCAPResidenzaSoggetto", "QXCodiceFiscaleSoggetto", "lblCodiceFiscaleSoggetto", "QXDataIdentificazioneSoggetto",
    "lblDataIdentificazioneSoggetto", "QXComuneNascitaSoggetto", "lblComuneNascitaSoggetto", "QXDataNascitaSoggetto",
    "lblDataNascitaSoggetto", "optSessoNascitaSoggettoTutti", "optSessoMaschileSoggetto", "optSessoSoggettoFemminile",
    "optPersoneGiuridicheSoggetto", "optIdentificazioneDirettaSoggetto", "optIdentificazioneIndirettaSoggetto",
    "QXRilasciatoDaSogetto", "lblRilasciatoSoggetto", "QXDataRilascio", "lblDataRilascioSoggetto",
    "QXNumeroDocumentoSoggetto", "lblNumeroDocumentoSoggetto", "QXTipoDocumentoSoggetto", "lblTipoDocumentoSoggetto",
    "fraSessoSoggetti", "fraIdentificazioneSoggetti", " Soggetto ", " Residenza ", " Identificazione ", 1};

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

// A caption over its box.
QXTextBox *campo(QWidget *parent, const QString &labelName, const QString &caption, const QString &name, int format,
                 int maxLength, double x, double y, double width)
{
    etichetta(parent, labelName, caption, x, y, width);
    QXTextBox *box = casella(parent, name, format, maxLength, x, y + 240, width);
    box->setAccessibleName(caption);
    return box;
}

OptionButton *opzione(QWidget *parent, const QString &name, const QString &caption, double x, double y, double width)
{
    auto *option = new OptionButton(caption, parent);
    option->setObjectName(name);
    Twips::setGeometry(option, QRectF(x, y, width, 255));
    return option;
}

CheckBox *spunta(QWidget *parent, const QString &name, const QString &caption, double x, double y, double width)
{
    auto *box = new CheckBox(caption, parent);
    box->setObjectName(name);
    Twips::setGeometry(box, QRectF(x, y, width, 255));
    return box;
}

QFrame *riquadro(QWidget *parent, const QString &name, const QRectF &place)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::NoFrame);
    Twips::setGeometry(frame, place);
    return frame;
}

QLabel *labelOf(QWidget *form, const QString &name)
{
    auto *label = form->findChild<QLabel *>(name);
    if (!label)
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Manca il controllo: %1.").arg(name));
    return label;
}

void costruisciPersona(Persona &p, QFrame *tab, bool cliente)
{
    const NomiPersona &n = cliente ? kNomiClienti : kNomiSoggetti;
    QFrame *s1 = makeFormSection(tab, u(n.codice) + QStringLiteral("_Sezione"), n.sezione, u(n.caption1), QRectF(0, 0, 10875, 1500));
    p.codice = campo(s1, u(n.lblCodice), QStringLiteral("Codice"), u(n.codice), ITextBox::Text, 6, 150, 330, 1000);
    p.denominazione = campo(s1, u(n.lblDenominazione), QStringLiteral("Denominazione"), u(n.denominazione), ITextBox::Text, 70,
                            1300, 330, 5000);
    p.attivita = campo(s1, u(n.lblAttivita), QStringLiteral("Attivita'  lavorativa svolta"), u(n.attivita), ITextBox::Text, 50,
                       6450, 330, 4300);
    p.soloModAnn = spunta(s1, u(n.chk), u(n.chkCaption), 150, 960, 5900);
    p.fraDate = riquadro(s1, u(n.fra), QRectF(6150, 900, 4700, 600));
    p.daData = campo(p.fraDate, u(n.lblDaData), QStringLiteral("Da data"), u(n.daData), ITextBox::Date, 0, 0, 0, 2200);
    p.aData = campo(p.fraDate, u(n.lblAData), QStringLiteral("A data"), u(n.aData), ITextBox::Date, 0, 2400, 0, 2200);
    p.lblDaData = labelOf(tab, u(n.lblDaData));
    p.lblAData = labelOf(tab, u(n.lblAData));
    for (QWidget *off : std::initializer_list<QWidget *>{p.fraDate, labelOf(tab, u(n.lblDaData)), labelOf(tab, u(n.lblAData)),
                                                          p.daData, p.aData})
        off->setEnabled(false);

    QFrame *s2 = makeFormSection(tab, u(n.paese) + QStringLiteral("_Sezione"), n.sezione + 1, u(n.caption2),
                                 QRectF(0, 1560, 10875, 1450));
    p.paese = campo(s2, u(n.lblPaese), QStringLiteral("Paese Estero"), u(n.paese), ITextBox::Text, 255, 150, 330, 3400);
    p.comune = campo(s2, u(n.lblComune), QStringLiteral("Comune"), u(n.comune), ITextBox::Text, 50, 3700, 330, 3400);
    p.provincia = campo(s2, u(n.lblProvincia), QStringLiteral("Provincia"), u(n.provincia), ITextBox::Text, 50, 7250, 330, 3500);
    p.indirizzo = campo(s2, u(n.lblIndirizzo), QStringLiteral("Indirizzo (Residenza)"), u(n.indirizzo), ITextBox::Text, 35, 150,
                        870, 6950);
    p.cap = campo(s2, u(n.lblCap), QStringLiteral("CAP"), u(n.cap), ITextBox::Text, 6, 7250, 870, 1200);

    QFrame *s3 = makeFormSection(tab, u(n.cf) + QStringLiteral("_Sezione"), n.sezione + 2, u(n.caption3),
                                 QRectF(0, 3060, 10875, 2750));
    p.codiceFiscale = campo(s3, u(n.lblCf), QStringLiteral("Codice Fiscale"), u(n.cf), ITextBox::Text, 17, 150, 330, 2500);
    p.dataIdentificazione = campo(s3, u(n.lblDataId), QStringLiteral("Data Identificazione"), u(n.dataId), ITextBox::Date, 0,
                                  2800, 330, 2200);
    p.comuneNascita = campo(s3, u(n.lblComuneNascita), QStringLiteral("Luogo Nascita (Comune)"), u(n.comuneNascita),
                            ITextBox::Text, 50, 5150, 330, 3400);
    p.dataNascita = campo(s3, u(n.lblDataNascita), QStringLiteral("Data di nascita"), u(n.dataNascita), ITextBox::Date, 0, 8700,
                          330, 2050);
    QFrame *sesso = riquadro(s3, u(n.fraSesso), QRectF(150, 930, 10600, 300));
    etichetta(sesso, u(n.fraSesso) + QStringLiteral("_L"), QStringLiteral("Sesso:"), 0, 15, 800);
    p.tutti = opzione(sesso, u(n.tutti), QStringLiteral("Tutti"), 900, 0, 1200);
    p.uomini = opzione(sesso, u(n.uomini), QStringLiteral("Uomini"), 2200, 0, 1300);
    p.donne = opzione(sesso, u(n.donne), QStringLiteral("Donne"), 3600, 0, 1300);
    p.giuridiche = opzione(sesso, u(n.giuridiche), QStringLiteral("Persone Giuridiche"), 5000, 0, 2600);
    p.tutti->setValue(true);
    QFrame *identificazione = riquadro(s3, u(n.fraIdentificazione), QRectF(150, 1260, 10600, 300));
    etichetta(identificazione, u(n.fraIdentificazione) + QStringLiteral("_L"), QStringLiteral("Identificazione"), 0, 15, 1600);
    p.diretta = opzione(identificazione, u(n.diretta), QStringLiteral("Identificazione diretta"), 1700, 0, 3200);
    p.indiretta = opzione(identificazione, u(n.indiretta), QStringLiteral("Identificazione indiretta"), 5000, 0, 3400);
    p.rilasciatoDa = campo(s3, u(n.lblRilasciato), QStringLiteral("Rilasciato da (Autorità e Località)"), u(n.rilasciato),
                           ITextBox::Text, 30, 150, 1620, 4200);
    p.dataRilascio = campo(s3, u(n.lblDataRilascio), QStringLiteral("Data di rilascio"), u(n.dataRilascio), ITextBox::Date, 0,
                           4500, 1620, 2000);
    p.numeroDocumento = campo(s3, u(n.lblNumero), QStringLiteral("Numero documento"), u(n.numero), ITextBox::Text, 15, 6650,
                              1620, 2200);
    p.tipoDocumento = campo(s3, u(n.lblTipo), QStringLiteral("Tipo documento"), u(n.tipo), ITextBox::Text, 150, 150, 2160,
                            8700);

    const auto coppia = [tab](const char *label, QXTextBox *box) { return qMakePair(labelOf(tab, u(label)), box); };
    p.personali = {coppia(n.lblPaese, p.paese),
                   coppia(n.lblComune, p.comune),
                   coppia(n.lblProvincia, p.provincia),
                   coppia(n.lblIndirizzo, p.indirizzo),
                   coppia(n.lblCap, p.cap),
                   coppia(n.lblCf, p.codiceFiscale),
                   coppia(n.lblDataId, p.dataIdentificazione),
                   coppia(n.lblComuneNascita, p.comuneNascita),
                   coppia(n.lblDataNascita, p.dataNascita)};
    p.documento = {coppia(n.lblRilasciato, p.rilasciatoDa), coppia(n.lblDataRilascio, p.dataRilascio),
                   coppia(n.lblNumero, p.numeroDocumento), coppia(n.lblTipo, p.tipoDocumento)};
    for (const auto &[label, box] : p.documento) {
        label->setEnabled(false);
        box->setEnabled(false);
    }
    // The two tabs have boxes of the same captions: a refusal names the tab too.
    for (QXTextBox *date : {p.daData, p.aData, p.dataIdentificazione, p.dataNascita, p.dataRilascio})
        date->setAccessibleName(date->accessibleName() + QStringLiteral(" (") + u(n.caption1).trimmed() + QLatin1Char(')'));

}

void aggiungiLookUpPersona(FormControlsManager &manager, const Persona &p, QWidget *form, bool cliente)
{
    using namespace ModuloMain;
    const NomiPersona &n = cliente ? kNomiClienti : kNomiSoggetti;
    const auto aggiungi = [&manager](std::shared_ptr<LookUp> lookUp) {
        if (lookUp)
            manager.AddLookUp(std::move(lookUp));
    };
    const QString suffix = cliente ? QStringLiteral("Cliente") : QStringLiteral("Soggetto");
    aggiungi(fnCreateLookUpCodiceSoggetto(p.codice, labelOf(form, u(n.lblCodice)), QStringLiteral("Codice") + suffix, true));
    aggiungi(fnCreateLookUpCodiceSoggetto(p.denominazione, labelOf(form, u(n.lblDenominazione)), QStringLiteral("Denominazione") + suffix,
                                          false));
    aggiungi(fnCreateLookUpSettoreDiInteresse(p.attivita, labelOf(form, u(n.lblAttivita)),
                                              cliente ? u("AttivitàLavorativaCliente") : u("AttivitàLavorativaSogetto"), true));
    aggiungi(fnCreateLookUpPaeseEstero(p.paese, labelOf(form, u(n.lblPaese)),
                                       cliente ? u("PaeseEsteroResistenza") : u("PaeseEsteroResistenzaSoggetto")));
    const auto td = fnCreateLookUpTipoDocumento(p.tipoDocumento, labelOf(form, u(n.lblTipo)),
                                                cliente ? u("TipoDocumento") : u("TipoDocumentoSoggetto"));
    const auto cf = fnCreateLookUpCodiceFiscale(p.codiceFiscale, labelOf(form, u(n.lblCf)),
                                                cliente ? u("CodiceFiscale") : u("CodiceFiscaleSoggetto"));
    // The clients' tab adds its document type before its tax code, the subjects' after.
    aggiungi(cliente ? td : cf);
    aggiungi(cliente ? cf : td);
    aggiungi(fnCreateLookUpProvinciaResidenza(p.provincia, labelOf(form, u(n.lblProvincia)),
                                              cliente ? u("ProvinciaResidenzaCliente") : u("ProvinciaResidenzaSoggetto"), true, false));
    aggiungi(fnCreateLookUpComune(labelOf(form, u(n.lblComune)), p.comune,
                                  cliente ? u("ComuneResidenzaCliente") : u("ComuneResidenzaSoggetto"), true));
    aggiungi(fnCreateLookUpComune(labelOf(form, u(n.lblComuneNascita)), p.comuneNascita,
                                  cliente ? u("ComuneNascitaCliente") : u("ComuneNascitaSoggetto"), true));
    aggiungi(fnCreateLookUpCAP(p.cap, labelOf(form, u(n.lblCap)), cliente ? u("CAPResidenzaCliente") : u("CAPResidenzaSoggetto"),
                               true, false));
}

void attivaDate(Persona &p)
{
    ModuloMain::sbAttivaDate(p.soloModAnn->checkState() == Qt::Checked, p.lblDaData, p.lblAData, p.daData, p.aData, p.fraDate);
}

void attivaIdentificazione(Persona &p)
{
    const bool diretta = p.diretta->value();
    for (const auto &[label, box] : p.documento) {
        label->setEnabled(diretta);
        box->setEnabled(diretta);
    }
}

ChiaveFiltro chiaveTesto(const QString &key, QXTextBox *box)
{
    return {key, [box] { return KvValue(box->text()); }, [box](const KvValue &v) { box->setText(v.toString()); }};
}

ChiaveFiltro chiaveLookUp(const QString &key, FormControlsManager &manager, const QString &name)
{
    return {key, [&manager, name] { return manager.lookUp(name).value(); },
            [&manager, name](const KvValue &v) { manager.lookUp(name).setValue(v); }};
}

ChiaveFiltro chiaveSpunta(const QString &key, CheckBox *box)
{
    return {key, [box] { return KvValue(box->checkState() == Qt::Checked ? 1 : box->checkState() == Qt::PartiallyChecked ? 2 : 0); },
            [box](const KvValue &v) {
                const qint16 tick = static_cast<qint16>(v.toInt());
                box->setCheckState(tick == 1 ? Qt::Checked : tick == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
            }};
}

QList<ChiaveFiltro> chiaviPersona(FormControlsManager &m, const Persona &p, bool cliente)
{
    const QString G = cliente ? QStringLiteral("Cliente.") : QStringLiteral("Soggetto.");
    const QString s = cliente ? QStringLiteral("Cliente") : QStringLiteral("Soggetto");
    const auto nome = [cliente](const char *perCliente, const char *perSoggetto) { return u(cliente ? perCliente : perSoggetto); };
    const ChiaveFiltro sesso{G + QStringLiteral("Sesso"), [&p] { return KvValue(p.uomini->value() ? "M" : p.donne->value() ? "F" : "T"); },
                             [&p](const KvValue &v) {
                                 const QString choice = v.toString();
                                 if (choice == QLatin1String("M"))
                                     p.uomini->setValue(true);
                                 else if (choice == QLatin1String("F"))
                                     p.donne->setValue(true);
                                 else if (choice == QLatin1String("T"))
                                     p.tutti->setValue(true);
                             }};
    // With neither option chosen nothing is written: the key keeps its value.
    const ChiaveFiltro identificazione{G + QStringLiteral("TipoIdentificazione"),
                                       [&p] {
                                           return p.diretta->value()     ? KvValue("Diretta")
                                                  : p.indiretta->value() ? KvValue("Indiretta")
                                                                         : KvValue::nothing();
                                       },
                                       [&p](const KvValue &v) {
                                           if (v.toString() == QLatin1String("Diretta"))
                                               p.diretta->setValue(true);
                                           else if (v.toString() == QLatin1String("Indiretta"))
                                               p.indiretta->setValue(true);
                                       }};
    return {chiaveLookUp(G + QStringLiteral("Codice"), m, QStringLiteral("Codice") + s),
            chiaveTesto(G + QStringLiteral("Denominazione"), p.denominazione),
            chiaveLookUp(G + QStringLiteral("AttivitàLavorativaSvolta"), m, nome("AttivitàLavorativaCliente", "AttivitàLavorativaSogetto")),
            chiaveSpunta(G + QStringLiteral("Solo") + s + QStringLiteral("ModAnn"), p.soloModAnn),
            chiaveTesto(G + QStringLiteral("DaData") + s + QStringLiteral("ModAnn"), p.daData),
            chiaveTesto(G + QStringLiteral("AData") + s + QStringLiteral("ModAnn"), p.aData),
            chiaveLookUp(G + QStringLiteral("PaeseEstero"), m, nome("PaeseEsteroResistenza", "PaeseEsteroResistenzaSoggetto")),
            chiaveLookUp(G + QStringLiteral("Comune"), m, nome("ComuneResidenzaCliente", "ComuneResidenzaSoggetto")),
            chiaveLookUp(G + QStringLiteral("Provincia"), m, nome("ProvinciaResidenzaCliente", "ProvinciaResidenzaSoggetto")),
            chiaveTesto(G + QStringLiteral("Indirizzo"), p.indirizzo),
            chiaveLookUp(G + QStringLiteral("CAP"), m, nome("CAPResidenzaCliente", "CAPResidenzaSoggetto")),
            chiaveTesto(G + QStringLiteral("CodiceFiscale"), p.codiceFiscale),
            chiaveTesto(G + QStringLiteral("DataIdentificazione"), p.dataIdentificazione),
            chiaveLookUp(G + QStringLiteral("LuogoNascita"), m, nome("ComuneNascitaCliente", "ComuneNascitaSoggetto")),
            chiaveTesto(G + QStringLiteral("DataNascita"), p.dataNascita),
            sesso,
            identificazione,
            chiaveTesto(G + QStringLiteral("RilasciatoDa"), p.rilasciatoDa),
            chiaveTesto(G + QStringLiteral("DataRilascio"), p.dataRilascio),
            chiaveTesto(G + QStringLiteral("NumeroDocumento"), p.numeroDocumento),
            chiaveLookUp(G + QStringLiteral("TipoDocumento"), m, nome("TipoDocumento", "TipoDocumentoSoggetto"))};
}

void dichiara(const QList<ChiaveFiltro> &keys, ParameterCollection &cache)
{
    for (const ChiaveFiltro &chiave : keys)
        cache.Add(chiave.key);
}

void salva(const QList<ChiaveFiltro> &keys, ParameterCollection &cache)
{
    for (const ChiaveFiltro &chiave : keys) {
        Parameter &parameter = cache.item(chiave.key);
        const KvValue value = chiave.save();
        if (!value.isNothing())
            parameter.setValue(value);
    }
}

void ripristina(const QList<ChiaveFiltro> &keys, ParameterCollection &cache)
{
    for (const ChiaveFiltro &chiave : keys)
        chiave.restore(cache.item(chiave.key).value());
}

QString condizioneContiene(const QString &column, const QString &value)
{
    QString escaped = value;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    const SqlDialect &dialect = CommonApplication::instance().databaseManager().driver().sqlDialect();
    return column + QStringLiteral(" like ") + dialect.Quote(QLatin1Char('%') + escaped + QLatin1Char('%'))
           + QStringLiteral(" ESCAPE '\\'");
}

void consegnaFiltro(FilterBase *base, const QString &command)
{
    if (!base)
        return;
    base->setFilterText(command);
    if (!base->filterText().isEmpty())
        base->Apply();
    else
        base->Cancel();
}
