#include "main/common/LookUpBuilders.h"
#include "main/common/ModuleErrors.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/LookUp.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

#include <QWidget>

namespace {

const QString Module = QStringLiteral("ModuloMain");

using ModuloMain::sbAggiuntaColonnaLU;

// The steps every builder shares: box, label, shown column, table, name, first switch off;
// then the builder's own settings.
template<class Configure>
std::shared_ptr<LookUp> build(const QString &procedure, ITextBox *box, QWidget *label, const QString &table,
                              const QString &displayField, const QString &name, Configure configure)
{
    try {
        auto lookUp = std::make_shared<LookUp>();
        lookUp->setTextBox(box);
        lookUp->setLabel(label);
        lookUp->setDisplayField(displayField);
        lookUp->setTableName(table);
        lookUp->setName(name);
        lookUp->setOption1(false);
        configure(*lookUp);
        return lookUp;
    } catch (const KvError &error) {
        ModuleErrors::collect(error, Module, procedure);
        return nullptr;
    }
}

void require(LookUp &lookUp, const QString &message)
{
    lookUp.setFreeText(false);
    lookUp.setRequiredType(1);
    lookUp.setRequiredMessage(message);
}

// Archive rows new (0) or changed (1, 4): the subjects in force.
QString subjectsInForce()
{
    const SqlDialect &dialect = CommonApplication::instance().databaseManager().driver().sqlDialect();
    return QStringLiteral("idStato = ") + dialect.Quote(QStringLiteral("0")) + QStringLiteral(" or idStato = ")
           + dialect.Quote(QStringLiteral("1")) + QStringLiteral(" or idStato = ") + dialect.Quote(QStringLiteral("4"));
}

// The clients of one kind (1 natural, 2 legal person).
std::shared_ptr<LookUp> clients(const QString &procedure, ITextBox *box, QWidget *label, const QString &name, int kind)
{
    return build(procedure, box, label, QStringLiteral("Soggetto"), QStringLiteral("Denominazione"), name, [&](LookUp &l) {
        l.setOption2(true);
        sbAggiuntaColonnaLU(&l, QStringLiteral("idSoggetto"), 1250, 2, -1);
        sbAggiuntaColonnaLU(&l, QStringLiteral("Denominazione"), 4000, 1, 0);
        sbAggiuntaColonnaLU(&l, QStringLiteral("CodiceFiscale"), -1, 1, 0);
        l.setFilter(QStringLiteral("TipoSoggetto = %1").arg(kind));
    });
}

} // namespace

namespace ModuloMain {

std::shared_ptr<LookUp> fnCreateLookUpSettoreDiInteresse(ITextBox *box, QWidget *label, const QString &name, bool optional)
{
    return build(QStringLiteral("fnCreateLookUpSettoreDiInteresse"), box, label, QStringLiteral("lckAttivita"),
                 QStringLiteral("Descrizione"), name, [&](LookUp &l) {
                     l.setOption2(false);
                     if (!optional)
                         require(l, QStringLiteral("L'attività lavorativa / Settore di Interesse non è stata inserito."));
                     sbAggiuntaColonnaLU(&l, QStringLiteral("IDAttivita"), -1, 2, -1);
                     sbAggiuntaColonnaLU(&l, QStringLiteral("Codice"), 1000, 1, 0);
                     sbAggiuntaColonnaLU(&l, QStringLiteral("Descrizione"), 5000, 1, 0);
                 });
}

std::shared_ptr<LookUp> fnCreateLookUpTipoDocumento(ITextBox *box, QWidget *label, const QString &name)
{
    return build(QStringLiteral("fnCreateLookUpTipoDocumento"), box, label, QStringLiteral("regarchlckDocumento"),
                 QStringLiteral("Codice"), name, [&](LookUp &l) {
                     l.setOption2(true);
                     sbAggiuntaColonnaLU(&l, QStringLiteral("IDDocumento"), -1, 2, -1);
                     sbAggiuntaColonnaLU(&l, QStringLiteral("Codice"), 1000, 1, 0);
                     sbAggiuntaColonnaLU(&l, QStringLiteral("Descrizione"), 5000, 1, 0);
                 });
}

std::shared_ptr<LookUp> fnCreateLookUpPaeseEstero(ITextBox *box, QWidget *label, const QString &name)
{
    return build(QStringLiteral("fnCreateLookUpPaeseEstero"), box, label, QStringLiteral("lckPaesiEsteri"),
                 QStringLiteral("Descrizione"), name, [&](LookUp &l) {
                     sbAggiuntaColonnaLU(&l, QStringLiteral("IDPaeseEstero"), -1, 2, -1);
                     sbAggiuntaColonnaLU(&l, QStringLiteral("Descrizione"), 5000, 1, 0);
                 });
}

std::shared_ptr<LookUp> fnCreateLookUpComune(QWidget *label, ITextBox *box, const QString &name, bool freeText)
{
    return build(QStringLiteral("fnCreateLookUpComune"), box, label, QStringLiteral("lckComuni"),
                 QStringLiteral("Descrizione"), name, [&](LookUp &l) {
                     l.setOption2(false);
                     l.setFreeText(freeText);
                     sbAggiuntaColonnaLU(&l, QStringLiteral("IDComune"), -1, 2, -1);
                     sbAggiuntaColonnaLU(&l, QStringLiteral("Descrizione"), 4000, 1, 0);
                     sbAggiuntaColonnaLU(&l, QStringLiteral("CAP"), 1500, 1, 0);
                     sbAggiuntaColonnaLU(&l, QStringLiteral("SiglaProvincia"), 1500, 1, 0);
                 });
}

std::shared_ptr<LookUp> fnCreateLookUpSiglaProvincia(QWidget *label, ITextBox *box, const QString &name)
{
    return build(QStringLiteral("fnCreateLookUpSiglaProvincia"), box, label, QStringLiteral("lckProvince"),
                 QStringLiteral("SiglaProvincia"), name, [&](LookUp &l) {
                     l.setOption2(false);
                     l.setFreeText(false);
                     sbAggiuntaColonnaLU(&l, QStringLiteral("NomeProvincia"), 3000, 1, 0);
                     sbAggiuntaColonnaLU(&l, QStringLiteral("SiglaProvincia"), 1000, 1, -1);
                 });
}

std::shared_ptr<LookUp> fnCreateLookUpCAP(ITextBox *box, QWidget *label, const QString &name, bool freeText, bool required)
{
    return build(QStringLiteral("fnCreateLookUpCAP"), box, label, QStringLiteral("lckComuni"), QStringLiteral("CAP"), name,
                 [&](LookUp &l) {
                     l.setOption2(false);
                     l.setOption3(false);
                     if (required)
                         require(l, QStringLiteral("Il CAP non è stato inserito."));
                     else
                         l.setFreeText(freeText);
                     sbAggiuntaColonnaLU(&l, QStringLiteral("idComune"), -1, 2, -1);
                     sbAggiuntaColonnaLU(&l, QStringLiteral("CAP"), 2000, 1, 0);
                     sbAggiuntaColonnaLU(&l, QStringLiteral("Descrizione"), 4500, 1, 0);
                     sbAggiuntaColonnaLU(&l, QStringLiteral("SiglaProvincia"), 1500, 1, 0);
                 });
}

std::shared_ptr<LookUp> fnCreateLookUpProvinciaResidenza(ITextBox *box, QWidget *label, const QString &name, bool freeText,
                                                         bool required)
{
    return build(QStringLiteral("fnCreateLookUpProvinciaResidenza"), box, label, QStringLiteral("lckProvince"),
                 QStringLiteral("NomeProvincia"), name, [&](LookUp &l) {
                     l.setOption2(false);
                     if (required)
                         require(l, QStringLiteral("La Provincia non è stata inserita."));
                     else
                         l.setFreeText(freeText);
                     sbAggiuntaColonnaLU(&l, QStringLiteral("SiglaProvincia"), 1500, 1, -1);
                     sbAggiuntaColonnaLU(&l, QStringLiteral("NomeProvincia"), 5000, 1, 0);
                 });
}

std::shared_ptr<LookUp> fnCreateLookUpCodiceSoggetto(ITextBox *box, QWidget *label, const QString &name, bool byCode)
{
    return build(QStringLiteral("fnCreateLookUpCodiceSoggetto"), box, label, QStringLiteral("regarchSoggetti"),
                 byCode ? QStringLiteral("idCodice") : QStringLiteral("Denominazione"), name, [&](LookUp &l) {
                     l.setOption2(byCode);
                     l.setOption3(false);
                     sbAggiuntaColonnaLU(&l, QStringLiteral("idCodice"), -1, 1, -1);
                     sbAggiuntaColonnaLU(&l, QStringLiteral("Denominazione"), 4000, 1, 0);
                     sbAggiuntaColonnaLU(&l, QStringLiteral("idStato"), -1, 1, 0);
                     l.setFilter(subjectsInForce());
                 });
}

std::shared_ptr<LookUp> fnCreateLookUpIncaricati(ITextBox *box, QWidget *label, const QString &name, bool byId)
{
    return build(QStringLiteral("fnCreateLookUpIncaricati"), box, label, QStringLiteral("incaricato"),
                 byId ? QStringLiteral("IDIncaricato") : QStringLiteral("cognome"), name, [&](LookUp &l) {
                     // The id is listed and is the key, so that a pick identifies the person.
                     l.setSqlText(QStringLiteral("SELECT IDIncaricato, cognome, nome FRom ")
                                  + CommonApplication::instance().databaseManager().TableName(QStringLiteral("incaricato"), -1, 0));
                     l.setOption2(byId);
                     l.setOption3(false);
                     sbAggiuntaColonnaLU(&l, QStringLiteral("idincaricato"), -1, 2, -1);
                     sbAggiuntaColonnaLU(&l, QStringLiteral("cognome"), 5000, 1, 0);
                     sbAggiuntaColonnaLU(&l, QStringLiteral("nome"), 4000, 1, 0);
                 });
}

std::shared_ptr<LookUp> fnCreateLookUpCodiceSoggettoAO(ITextBox *box, QWidget *label, const QString &name, bool byId,
                                                       bool bySurname)
{
    const QString shown = bySurname ? QStringLiteral("Cognome") : byId ? QStringLiteral("idSoggetto") : QStringLiteral("Denominazione");
    return build(QStringLiteral("fnCreateLookUpCodiceSoggettoAO"), box, label, QStringLiteral("Soggetto"), shown, name,
                 [&](LookUp &l) {
                     l.setOption2(true);
                     sbAggiuntaColonnaLU(&l, QStringLiteral("idSoggetto"), 1250, 2, -1);
                     sbAggiuntaColonnaLU(&l, QStringLiteral("Cognome"), -1, 1, 0);
                     sbAggiuntaColonnaLU(&l, QStringLiteral("Denominazione"), 4000, 1, 0);
                     sbAggiuntaColonnaLU(&l, QStringLiteral("CodiceFiscale"), -1, 1, 0);
                 });
}

std::shared_ptr<LookUp> fnCreateLookUpPersonaGiuridica(ITextBox *box, QWidget *label, const QString &name, bool, bool)
{
    return clients(QStringLiteral("fnCreateLookUpPersonaGiuridica"), box, label, name, 2);
}

std::shared_ptr<LookUp> fnCreateLookUpPersonaFisica(ITextBox *box, QWidget *label, const QString &name, bool, bool)
{
    return clients(QStringLiteral("fnCreateLookUpPersonaFisica"), box, label, name, 1);
}

std::shared_ptr<LookUp> fnCreateLookUpCodiceFiscale(ITextBox *box, QWidget *label, const QString &name)
{
    return build(QStringLiteral("fnCreateLookUpCodiceFiscale"), box, label, QStringLiteral("regarchSoggetti"),
                 QStringLiteral("CodiceFiscale"), name, [&](LookUp &l) {
                     l.setOption2(false);
                     sbAggiuntaColonnaLU(&l, QStringLiteral("IDSoggetto"), -1, 2, -1);
                     sbAggiuntaColonnaLU(&l, QStringLiteral("CodiceFiscale"), 2500, 1, 0);
                     sbAggiuntaColonnaLU(&l, QStringLiteral("Denominazione"), 4000, 1, 0);
                     sbAggiuntaColonnaLU(&l, QStringLiteral("idStato"), -1, 1, 0);
                     l.setFilter(subjectsInForce());
                 });
}

std::shared_ptr<LookUp> fnCreateLookUpAcquisizioneSvoltaDa(ITextBox *box, QWidget *label, const QString &filter)
{
    return build(QStringLiteral("fnCreateLookUpAcquisizioneSvoltaDa"), box, label, QStringLiteral("regarchlckIdentificazione"),
                 QStringLiteral("Descrizione"), QStringLiteral("TipoIdentificazione"), [&](LookUp &l) {
                     l.setFilter(filter);
                     l.setOption2(true);
                     sbAggiuntaColonnaLU(&l, QStringLiteral("IDIdentificazione"), -1, 2, -1);
                     sbAggiuntaColonnaLU(&l, QStringLiteral("Codice"), 500, 1, 0);
                     sbAggiuntaColonnaLU(&l, QStringLiteral("Descrizione"), 7500, 1, -1);
                 });
}

void sbAggiuntaColonnaLU(LookUp *lookUp, const QString &field, int width, int type, int key)
{
    try {
        if (!lookUp)
            throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Look-up mancante per la colonna %1.").arg(field));
        DataField &column = lookUp->columns().Add(field);
        column.setCaption(field);
        column.setWidth(width);
        column.setType(type);
        column.setKey(key != 0);
    } catch (const KvError &error) {
        ModuleErrors::collect(error, Module, QStringLiteral("sbAggiuntaColonnaLU"));
    }
}

QString fnRecuperaCodiceComune(const QString &town, const QString &provinceCode)
{
    try {
        DatabaseManager &manager = CommonApplication::instance().databaseManager();
        std::shared_ptr<Recordset> rows = BoundStatement::open(
            manager.regarchConnection(),
            QStringLiteral("SELECT CodErariale FROM %1 WHERE Comune = ? AND SiglaProv = ? ORDER BY rowid").arg(manager.TableName(QStringLiteral("Comuni"), -1, 0)),
            {KvValue(town), KvValue(provinceCode)});
        QString code;
        if (!rows->eof())
            code = manager.driver().sqlDialect().FieldValue(rows->field(QStringLiteral("CodErariale"))).toString();
        rows->Close();
        return code;
    } catch (const KvError &error) {
        ModuleErrors::collect(error, Module, QStringLiteral("fnRecuperaCodiceComune"));
        return QString();
    }
}

} // namespace ModuloMain
