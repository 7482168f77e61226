#pragma once

#include <QString>
#include <memory>

class ITextBox;
class LookUp;
class QWidget;

// Look-ups on the tables that many forms share. Each builder answers a new look-up, or
// none after collecting the failure; the caller adds it to its controls manager or keeps it.
namespace ModuloMain {

// optional False makes the look-up required (data-entry forms).
std::shared_ptr<LookUp> fnCreateLookUpSettoreDiInteresse(ITextBox *box, QWidget *label, const QString &name,
                                                         bool optional = false);
std::shared_ptr<LookUp> fnCreateLookUpTipoDocumento(ITextBox *box, QWidget *label, const QString &name);
std::shared_ptr<LookUp> fnCreateLookUpPaeseEstero(ITextBox *box, QWidget *label, const QString &name);
// The label comes first for the town and the province code.
std::shared_ptr<LookUp> fnCreateLookUpComune(QWidget *label, ITextBox *box, const QString &name, bool freeText);
std::shared_ptr<LookUp> fnCreateLookUpSiglaProvincia(QWidget *label, ITextBox *box, const QString &name);
std::shared_ptr<LookUp> fnCreateLookUpCAP(ITextBox *box, QWidget *label, const QString &name, bool freeText,
                                          bool required);
std::shared_ptr<LookUp> fnCreateLookUpProvinciaResidenza(ITextBox *box, QWidget *label, const QString &name,
                                                         bool freeText, bool required);
// The archive subjects in force, showing their code or their name.
std::shared_ptr<LookUp> fnCreateLookUpCodiceSoggetto(ITextBox *box, QWidget *label, const QString &name, bool byCode);
// The appointed staff, showing their id or their surname.
std::shared_ptr<LookUp> fnCreateLookUpIncaricati(ITextBox *box, QWidget *label, const QString &name, bool byId);
std::shared_ptr<LookUp> fnCreateLookUpCodiceSoggettoAO(ITextBox *box, QWidget *label, const QString &name, bool byId,
                                                       bool bySurname);
// The two flags are accepted and not used.
std::shared_ptr<LookUp> fnCreateLookUpPersonaGiuridica(ITextBox *box, QWidget *label, const QString &name, bool = false,
                                                       bool = false);
std::shared_ptr<LookUp> fnCreateLookUpPersonaFisica(ITextBox *box, QWidget *label, const QString &name, bool = false,
                                                    bool = false);
std::shared_ptr<LookUp> fnCreateLookUpCodiceFiscale(ITextBox *box, QWidget *label, const QString &name);
// "TipoIdentificazione": the identification kinds of the archive, showing their description,
// with the rows the filter keeps (an SQL condition, or "" for all).
std::shared_ptr<LookUp> fnCreateLookUpAcquisizioneSvoltaDa(ITextBox *box, QWidget *label, const QString &filter);

// Adds a list column (width in twips, -1 hidden; type 1 text, 2 number; key -1 for True).
void sbAggiuntaColonnaLU(LookUp *lookUp, const QString &field, int width, int type, int key);
// The cadastral code of a town of a province; "" when there is none.
QString fnRecuperaCodiceComune(const QString &town, const QString &provinceCode);

} // namespace ModuloMain
