#include "main/staff/FiltroIncaricati_F.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/controls/Interaction.h"
#include "platform/controls/ListView.h"
#include "platform/controls/Twips.h"
#include "platform/data/Recordset.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "shared/system/Utility.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>

namespace {

void segnala(const KvError &error, const QString &evento)
{
    ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                     Utility::ProgramName() + QStringLiteral(".FiltroIncaricati_F.") + evento, ErrorEntry::Failure,
                                     false, 0);
    ErrorReporter::instance().ShowErrors();
}

} // namespace

FiltroIncaricati_F::FiltroIncaricati_F(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FiltroIncaricati_F"));
    setWindowTitle(QStringLiteral("Selezione incaricati"));
    setModal(true);
    setFont(QFont(QStringLiteral("Verdana"), 9));
    Twips::setGeometry(this, QRectF(0, 0, 5505, 3000));
    setFixedSize(size());
    lblIncaricatiCheHannoPartecipatoAllaFormazione = new QLabel(
        QStringLiteral("Selezionare gli incaricati di cui si vuole stampare la dichiarazione di avvenuta formazione:"), this);
    lblIncaricatiCheHannoPartecipatoAllaFormazione->setObjectName(QStringLiteral("lblIncaricatiCheHannoPartecipatoAllaFormazione"));
    lblIncaricatiCheHannoPartecipatoAllaFormazione->setWordWrap(true);
    Twips::setGeometry(lblIncaricatiCheHannoPartecipatoAllaFormazione, QRectF(165, 105, 5355, 450));
    lstIncaricati = new ListView(this);
    lstIncaricati->setObjectName(QStringLiteral("lstIncaricati"));
    lstIncaricati->setCheckBoxes(true);
    lstIncaricati->setHeaderHidden(true);
    Twips::setGeometry(lstIncaricati, QRectF(120, 600, 5250, 1800));
    cmdContinua = new QPushButton(QStringLiteral("&Continua"), this);
    cmdContinua->setObjectName(QStringLiteral("cmdContinua"));
    cmdContinua->setDefault(true);
    Twips::setGeometry(cmdContinua, QRectF(1560, 2505, 1185, 360));
    cmdAnnulla = new QPushButton(QStringLiteral("&Annulla"), this);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    Twips::setGeometry(cmdAnnulla, QRectF(2820, 2505, 1185, 360));
    connect(cmdContinua, &QPushButton::clicked, this, &FiltroIncaricati_F::cmdContinua_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &FiltroIncaricati_F::cmdAnnulla_Click);
}

void FiltroIncaricati_F::Form_Load()
{
    try {
        ErrorReporter::instance().Clear();
        Cancel = true;
        lstIncaricati->Clear();
        DatabaseManager &manager = CommonApplication::instance().databaseManager();
        auto rows = BoundStatement::open(
            manager.regarchConnection(),
            QStringLiteral("SELECT incaricato.idincaricato, incaricato.cognome, incaricato.nome FROM %1 incaricato inner join %2 "
                           "formazioneincaricati on formazioneincaricati.idincaricato = incaricato.idincaricato "
                           " where formazioneincaricati.idformazione = ?")
                .arg(manager.TableName(QStringLiteral("incaricato"), -1, 0), manager.TableName(QStringLiteral("formazioneincaricati"), -1, 0)),
            {KvValue(idFormazione)});
        for (; !rows->eof(); rows->MoveNext()) {
            lstIncaricati->Add(QStringLiteral("K") + rows->value(QStringLiteral("idincaricato")).toString(),
                               rows->value(QStringLiteral("cognome")).toString() + QLatin1Char(' ')
                                   + rows->value(QStringLiteral("nome")).toString());
            lstIncaricati->setChecked(lstIncaricati->count() - 1, true);
        }
        rows->Close();
    } catch (const KvError &error) {
        segnala(error, QStringLiteral("Form_Load"));
    }
}

void FiltroIncaricati_F::cmdContinua_Click()
{
    try {
        ErrorReporter::instance().Clear();
        IncaricatiSelezionati.clear();
        for (int row = 0; row < lstIncaricati->count(); ++row) {
            if (!lstIncaricati->checked(row))
                continue;
            if (!IncaricatiSelezionati.isEmpty())
                IncaricatiSelezionati += QLatin1Char(',');
            IncaricatiSelezionati += lstIncaricati->key(row).mid(1);
        }
        if (IncaricatiSelezionati.isEmpty()) {
            Interaction::instance().msgBox(QStringLiteral("Nessun elemento selezionato!"),
                                           static_cast<int>(Interaction::OkOnly) | Interaction::Exclamation,
                                           QStringLiteral("Attenzione!!"));
            return;
        }
        Cancel = false;
        accept();
    } catch (const KvError &error) {
        segnala(error, QStringLiteral("cmdContinua_Click"));
    }
}

void FiltroIncaricati_F::cmdAnnulla_Click()
{
    reject();
}
