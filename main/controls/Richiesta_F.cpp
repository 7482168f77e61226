#include "main/controls/Richiesta_F.h"
#include "main/common/FieldValidators.h"
#include "main/controls/QXTextBox.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/controls/Interaction.h"
#include "platform/controls/Twips.h"
#include "platform/data/Recordset.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "shared/system/Utility.h"

#include <QDate>
#include <QLabel>
#include <QPushButton>

namespace {

CommonUtility &utility()
{
    return CommonApplication::instance().utility();
}

} // namespace

Richiesta_F::Richiesta_F(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Richiesta_F"));
    setWindowTitle(QStringLiteral("Richiesta..."));
    setModal(true);
    // Wide enough for a sentence on what the date is for, on two lines.
    Twips::setGeometry(this, QRectF(0, 0, 4500, 2100));
    setFixedSize(size());

    etichetta = new QLabel(this);
    etichetta->setObjectName(QStringLiteral("etichetta"));
    etichetta->setAlignment(Qt::AlignCenter);
    etichetta->setWordWrap(true);
    Twips::setGeometry(etichetta, QRectF(255, 150, 3990, 450));
    Data_T = new QXTextBox(this);
    Data_T->setObjectName(QStringLiteral("Data_T"));
    Data_T->setFormat(2);
    Twips::setGeometry(Data_T, QRectF(1643, 810, 1215, 285));
    OK_B = new QPushButton(QStringLiteral("OK"), this);
    OK_B->setObjectName(QStringLiteral("OK_B"));
    OK_B->setDefault(true);
    Twips::setGeometry(OK_B, QRectF(855, 1440, 1290, 420));
    Annulla_B = new QPushButton(QStringLiteral("Annulla"), this);
    Annulla_B->setObjectName(QStringLiteral("Annulla_B"));
    Twips::setGeometry(Annulla_B, QRectF(2355, 1440, 1290, 420));
    connect(OK_B, &QPushButton::clicked, this, &Richiesta_F::OK_B_Click);
    connect(Annulla_B, &QPushButton::clicked, this, &Richiesta_F::Annulla_B_Click);

    Form_Load();
}

void Richiesta_F::setScopo(Scopo scopo)
{
    switch (scopo) {
    case Scopo::Variazione:
        setWindowTitle(QStringLiteral("Data variazione"));
        setDataRegistro(windowTitle());
        etichetta->setText(QStringLiteral("Data da cui decorre la variazione nell'Archivio Unico:"));
        break;
    case Scopo::Eliminazione:
        setWindowTitle(QStringLiteral("Data elimina"));
        setDataRegistro(windowTitle());
        etichetta->setText(QStringLiteral("Data da cui decorre l'eliminazione dall'Archivio Unico:"));
        break;
    case Scopo::ConsolidamentoF24:
        setWindowTitle(QStringLiteral("Data consolidamento"));
        setDataRegistro(windowTitle());
        etichetta->setText(QStringLiteral("Data di registrazione della delega F24 nell'Archivio Unico:"));
        break;
    }
}

void Richiesta_F::report(const KvError &error, const QString &procedure) const
{
    ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                     Utility::ProgramName() + QStringLiteral(".Richiesta_F.") + procedure,
                                     ErrorEntry::Failure, false, 0);
}

void Richiesta_F::Form_Load()
{
    try {
        DatabaseManager &manager = CommonApplication::instance().databaseManager();
        const QString soggetti = manager.TableName(QStringLiteral("regarchSoggetti"));
        const QString prestazioni = manager.TableName(QStringLiteral("regarchPrestazioni"));
        auto rows = manager.regarchConnection().OpenRecordset(
            QStringLiteral(" SELECT  DataRettifica AS Data FROM %1 UNION SELECT DataRettifica AS Data FROM %2 UNION SELECT Data FROM "
                           "%2 ORDER BY Data DESC")
                .arg(soggetti, prestazioni));
        // Blank dates sort last, so the first row is the latest date of the archive. One
        // after today cannot be true (an older version stored such dates): proposed or
        // compared, it would refuse every real date.
        const QString oggi = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        for (; !rows->eof(); rows->MoveNext()) {
            const QString data = rows->fields().item(0).value().toString();
            if (data <= oggi) {
                m_ultimaDataRettifica = data;
                break;
            }
        }
        rows->Close();
        Data_T->setText(utility().DateToDisplay(m_ultimaDataRettifica));
    } catch (const KvError &error) {
        report(error, QStringLiteral("Form_Load"));
        throw;
    }
}

void Richiesta_F::PerfezionaSuggerimento()
{
    if (AttivaControlliData && DataMinima > m_ultimaDataRettifica)
        Data_T->setText(utility().DateToDisplay(DataMinima));
}

void Richiesta_F::OK_B_Click()
{
    try {
        const QString stored = utility().DateToStorage(Data_T->text());
        if (stored.isEmpty() || !QDate::fromString(stored, QStringLiteral("yyyyMMdd")).isValid()) {
            Interaction::instance().msgBox(QStringLiteral("La data è vuota o non è una data valida!"), Interaction::Critical);
            return;
        }
        if (!m_campoRegistro.isEmpty()) {
            const QString rifiuto = ModuloMain::fnErroreData(Data_T->text(), m_campoRegistro, true);
            if (!rifiuto.isEmpty()) {
                Interaction::instance().msgBox(rifiuto, Interaction::Critical);
                return;
            }
        }
        if (AttivaControlliData) {
            const QString last = m_ultimaDataRettifica.trimmed();
            if (!last.isEmpty() && last > stored) {
                Interaction::instance().msgBox(
                    QStringLiteral("La data di rettifica specificata è inferiore alla data di ultima rettifica effettuata"),
                    Interaction::Critical);
                return;
            }
            const QString minimum = DataMinima.trimmed();
            if (!minimum.isEmpty() && minimum > stored) {
                Interaction::instance().msgBox(QStringLiteral("La data di rettifica specificata è inferiore alla ") + DescrizioneData,
                                               Interaction::Critical);
                return;
            }
        }
        hide();
    } catch (const KvError &error) {
        report(error, QStringLiteral("OK_B_Click"));
        ErrorReporter::instance().ShowErrors();
    }
}

void Richiesta_F::Annulla_B_Click()
{
    try {
        Data_T->setText(QString());
        hide();
    } catch (const KvError &error) {
        report(error, QStringLiteral("Annulla_B_Click"));
        ErrorReporter::instance().ShowErrors();
    }
}

void Richiesta_F::reject()
{
    Annulla_B_Click();
}
