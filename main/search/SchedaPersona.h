#pragma once

#include "platform/data/KvValue.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>

class CheckBox;
class FilterBase;
class FormControlsManager;
class OptionButton;
class ParameterCollection;
class QFrame;
class QRectF;
class QLabel;
class QWidget;
class QXTextBox;

// One of the twin tabs of the persons: the client's and the subject's.
struct Persona
{
    QXTextBox *codice, *denominazione, *attivita, *daData, *aData, *paese, *comune, *provincia, *indirizzo, *cap,
        *codiceFiscale, *dataIdentificazione, *comuneNascita, *dataNascita, *rilasciatoDa, *dataRilascio,
        *numeroDocumento, *tipoDocumento;
    CheckBox *soloModAnn;
    OptionButton *tutti, *uomini, *donne, *giuridiche, *diretta, *indiretta;
    QFrame *fraDate;
    QLabel *lblDaData, *lblAData;
    // The nine pairs a code locks, and the four document pairs.
    QList<QPair<QLabel *, QXTextBox *>> personali, documento;
};

// Builds the controls of a person tab in its frame, by the names of the clients' tab or of
// the subjects' tab, in their start state.
void costruisciPersona(Persona &p, QFrame *tab, bool cliente);
// The ten look-ups of a person tab, added to the form's manager in their order.
void aggiungiLookUpPersona(FormControlsManager &manager, const Persona &p, QWidget *form, bool cliente);
// The modification dates enabled while their box is ticked; unticked, also emptied.
void attivaDate(Persona &p);
// The document pairs enabled exactly while the direct identification is chosen.
void attivaIdentificazione(Persona &p);

// A remembered value of a filter: its key, how the control gives it and takes it back.
// A value in the state Nothing is not written: the key keeps what it held.
struct ChiaveFiltro
{
    QString key;
    std::function<KvValue()> save;
    std::function<void(const KvValue &)> restore;
};
ChiaveFiltro chiaveTesto(const QString &key, QXTextBox *box);
ChiaveFiltro chiaveLookUp(const QString &key, FormControlsManager &manager, const QString &name);
// A tick as a 16-bit integer; restoring it runs the box's click.
ChiaveFiltro chiaveSpunta(const QString &key, CheckBox *box);
// The 21 keys of a person tab ("Cliente." or "Soggetto."), in the order they are restored.
QList<ChiaveFiltro> chiaviPersona(FormControlsManager &manager, const Persona &p, bool cliente);
// Declaring, saving and restoring the keys; the first failure stops with its error.
void dichiara(const QList<ChiaveFiltro> &keys, ParameterCollection &cache);
void salva(const QList<ChiaveFiltro> &keys, ParameterCollection &cache);
void ripristina(const QList<ChiaveFiltro> &keys, ParameterCollection &cache);
// A caption over its box, an option, a check box, a plain frame, and a label found by name.
QXTextBox *campo(QWidget *parent, const QString &labelName, const QString &caption, const QString &name, int format,
                 int maxLength, double x, double y, double width);
OptionButton *opzione(QWidget *parent, const QString &name, const QString &caption, double x, double y, double width);
CheckBox *spunta(QWidget *parent, const QString &name, const QString &caption, double x, double y, double width);
QFrame *riquadro(QWidget *parent, const QString &name, const QRectF &place);
QLabel *labelOf(QWidget *form, const QString &name);
// "column like '%value%'" with "%", "_" and "\\" typed taken literally.
QString condizioneContiene(const QString &column, const QString &value);
// Hands the filter's command to the grid: applied, or cancelled when composing it failed.
void consegnaFiltro(FilterBase *base, const QString &command);
