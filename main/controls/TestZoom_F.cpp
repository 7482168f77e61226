#include "main/controls/TestZoom_F.h"
#include "main/common/FormHelpers.h"
#include "main/controls/QXTextBox.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/common/LookUp.h"
#include "platform/controls/OleColor.h"
#include "platform/controls/ResizeControl.h"
#include "platform/controls/Twips.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/Navigator.h"
#include "shared/system/Utility.h"

#include <QLabel>

namespace {

// All services: the working ones with at least one client line, and the archive's.
QString servicesQuery()
{
    DatabaseManager &manager = CommonApplication::instance().databaseManager();
    const QString valute = manager.TableName(QStringLiteral("lckvalute"), -1, 0);
    const QString dettaglio = manager.TableName(QStringLiteral("DettaglioPrestazioni"), -1, 0);
    const QString regarch = manager.TableName(QStringLiteral("regarchPrestazioni"), -1, 0);
    const QString archiveValute = manager.TableName(QStringLiteral("lckValute"), -1, 0);
    return QStringLiteral("select * from (SELECT PRESTAZIONI.IDPrestazione, IIf(lckvalute.codice Is Null, ' ', lckvalute.codice) AS codicevaluta, "
                          "PRESTAZIONI.DataRegistrazione, PRESTAZIONI.Descrizione, PRESTAZIONI.ImportoEuro, PRESTAZIONI.Frazione, "
                          "Prestazioni.tipo "
                          "FROM (PRESTAZIONI LEFT JOIN %1 ON PRESTAZIONI.IDVALUTE = lckvalute.IDVALUTE) "
                          "INNER JOIN %2 ON PRESTAZIONI.IDPrestazione = DettaglioPrestazioni.IDPrestazione "
                          "Union "
                          "SELECT regarchPrestazioni.idPrestazione, IIf(lckValute.Codice Is Null, ' ', lckValute.Codice), "
                          "regarchPrestazioni.Data, regarchPrestazioni.Descrizione, regarchPrestazioni.Importo, "
                          "regarchPrestazioni.idFrazione, regarchPrestazioni.TipoRegistrazione "
                          "FROM %3 LEFT JOIN %4 ON regarchPrestazioni.Divisa = lckValute.Sigla)")
        .arg(valute, dettaglio, regarch, archiveValute);
}

} // namespace

TestZoom_F::TestZoom_F(QWidget *parent) : QWidget(parent)
{
    ErrorReporter::instance().Clear();
    setObjectName(QStringLiteral("TestZoom_F"));
    Twips::setGeometry(this, QRectF(0, 0, 11205, 7395));

    lblQuestoForm = new QLabel(QStringLiteral("questo form è stato creato per fare delle prove con gli zoom. è possibile in "
                                              "qualsiasi momento eliminarlo."),
                               this);
    lblQuestoForm->setObjectName(QStringLiteral("lblQuestoForm"));
    lblQuestoForm->setWordWrap(true);
    Twips::setGeometry(lblQuestoForm, QRectF(2490, 1710, 4725, 390));

    lblNaturaGiuridicaPF = new QLabel(QStringLiteral("Titolo"), this);
    lblNaturaGiuridicaPF->setObjectName(QStringLiteral("lblNaturaGiuridicaPF"));
    QPalette palette = lblNaturaGiuridicaPF->palette();
    palette.setColor(QPalette::WindowText, OleColor::toColor(0xFF8080u));
    lblNaturaGiuridicaPF->setPalette(palette);
    Twips::setGeometry(lblNaturaGiuridicaPF, QRectF(4560, 2430, 465, 195));

    QXNaturaGiuridicaPF = new QXTextBox(this);
    QXNaturaGiuridicaPF->setObjectName(QStringLiteral("QXNaturaGiuridicaPF"));
    Twips::setGeometry(QXNaturaGiuridicaPF, QRectF(4590, 2730, 810, 285));

    ActiveResize1 = new ResizeControl(this);
    ActiveResize1->setObjectName(QStringLiteral("ActiveResize1"));
}

void TestZoom_F::report(const KvError &error, const QString &procedure) const
{
    ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                     Utility::ProgramName() + QStringLiteral(".TestZoom_F.") + procedure,
                                     ErrorEntry::Failure, true, 0);
}

void TestZoom_F::Init()
{
    try {
        ErrorReporter::instance().Clear();
        ModuloMain::sDelimitatoreTesto =
            CommonApplication::instance().databaseManager().driver().sqlDialect().textDelimiter();
        m_lookUp = fnCreateLookUpTest();
    } catch (const KvError &error) {
        report(error, QStringLiteral("IFormDataEntry_Init"));
    }
}

LookUp *TestZoom_F::fnCreateLookUpTest()
{
    auto *lookUp = new LookUp(this);
    try {
        lookUp->setSqlText(servicesQuery());
        lookUp->setTextBox(QXNaturaGiuridicaPF);
        lookUp->setLabel(lblNaturaGiuridicaPF);
        lookUp->setDisplayField(QStringLiteral("IDPrestazione"));
        lookUp->setTableName(QStringLiteral("PRESTAZIONI"));
        lookUp->setName(QStringLiteral("TipoSoggetto"));
        lookUp->setOption1(false);
        lookUp->setOption2(true);
        lookUp->setFreeText(false);
        DataField &column = lookUp->columns().Add(QStringLiteral("IDPrestazione"));
        column.setCaption(QStringLiteral("IDPrestazione"));
        column.setWidth(1000);
        column.setType(2);
        column.setKey(false);
        return lookUp;
    } catch (const KvError &error) {
        report(error, QStringLiteral("fnCreateLookUpTest"));
        delete lookUp;
        return nullptr;
    }
}

bool TestZoom_F::Read()
{
    m_modifiche.bDatiModificati = false;
    return true;
}

bool TestZoom_F::Delete()
{
    try {
        ErrorReporter::instance().Clear();
        throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Funzionalità Delete non implementata"));
    } catch (const KvError &error) {
        report(error, QStringLiteral("IFormDataEntry_Delete"));
        return false;
    }
}

bool TestZoom_F::authorizeAbandon()
{
    try {
        return m_modifiche.fnAutorizzaAbbandono();
    } catch (const KvError &error) {
        report(error, QStringLiteral("IRequestAbandon_AuthorizeAbandon"));
        return false;
    }
}

void TestZoom_F::LoadToolbar()
{
    Navigator::current()->ShowToolbar(Navigator::DataEntryToolbar, false);
}

QObject *TestZoom_F::resizer()
{
    return ActiveResize1;
}
