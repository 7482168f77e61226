#include "main/controls/PannelloPrestazione.h"
#include "main/controls/HTMLEditor.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/CommonUtility.h"
#include "platform/common/DatabaseManager.h"
#include "platform/common/SqlDialect.h"
#include "platform/controls/WebBrowser.h"
#include "platform/data/Recordset.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "shared/system/Utility.h"

#include <QWidget>

namespace {

const QString Blank = QStringLiteral("&nbsp;");

QString table(const QString &name)
{
    return CommonApplication::instance().databaseManager().TableName(name, -1, 0);
}

QString workingQuery(int id)
{
    return QStringLiteral("SELECT 0 AS statoSogg, Prestazioni.numeroregistrazione AS numero, "
                          "Prestazioni.DataRegistrazione AS Data, Prestazioni.Descrizione AS prestazione, "
                          "VALUTE.Sigla AS valuta, Prestazioni.ImportoEuro AS importo, "
                          "CLIENTI.Denominazione AS cliente, SOGGETTI.Denominazione AS soggetto "
                          "FROM (((%1 LEFT JOIN %2 ON Prestazioni.IDPrestazione = DettaglioPrestazioni.IDPrestazione) "
                          "LEFT JOIN %3 AS CLIENTI ON DettaglioPrestazioni.idCliente = CLIENTI.idSoggetto) "
                          "LEFT JOIN %3 AS SOGGETTI ON DettaglioPrestazioni.idSoggetto = SOGGETTI.idSoggetto) "
                          "LEFT JOIN %4 AS VALUTE ON Prestazioni.IDValute = VALUTE.IDValute "
                          "WHERE Prestazioni.idPrestazione = %5 ORDER BY IDDettaglioPrestazione")
        .arg(table(QStringLiteral("Prestazioni")), table(QStringLiteral("DettaglioPrestazioni")),
             table(QStringLiteral("Soggetto")), table(QStringLiteral("lckValute")))
        .arg(id);
}

// The client and subject lines of the row's registration in the row's own state,
// without superseded records of either.
QString archiveQuery(int id)
{
    const SqlDialect &dialect = CommonApplication::instance().databaseManager().driver().sqlDialect();
    QStringList states;
    for (const char *state : {"0", "1", "2", "4"})
        states << dialect.Quote(QString::fromLatin1(state));
    const QString inForce = states.join(QStringLiteral(", "));
    const QString prestazioni = table(QStringLiteral("regarchPrestazioni"));
    const auto sameAs = [&](const char *column) {
        return QStringLiteral("regarchPrestazioni.%1 = (SELECT %1 FROM %2 WHERE idPrestazione = %3)")
            .arg(QString::fromLatin1(column), prestazioni)
            .arg(id);
    };
    return QStringLiteral("SELECT DISTINCT SOGGETTI.IDSTATO AS statoSogg, regarchPrestazioni.idProgressivo AS numero, "
                          "regarchPrestazioni.Data AS Data, regarchPrestazioni.Descrizione AS prestazione, "
                          "regarchPrestazioni.Divisa AS valuta, regarchPrestazioni.Importo AS importo, "
                          "CLIENTI.Denominazione AS cliente, SOGGETTI.Denominazione AS soggetto "
                          "FROM (%1 INNER JOIN %2 AS CLIENTI ON regarchPrestazioni.idCliente = CLIENTI.idCodice) "
                          "LEFT JOIN %2 AS SOGGETTI ON regarchPrestazioni.idSoggetto = SOGGETTI.idCodice "
                          "WHERE %3 AND %4 AND %5 AND %6 AND CLIENTI.IDSTATO IN (%7) "
                          "AND (SOGGETTI.IDSTATO IN (%7) OR SOGGETTI.IDSTATO IS NULL)")
        .arg(prestazioni, table(QStringLiteral("regarchSoggetti")), sameAs("idProgressivo"), sameAs("idStato"),
             sameAs("multipla"), sameAs("idRettificato"), inForce);
}

QString nameOrBlank(const QString &name)
{
    return name.isEmpty() ? Blank : HTMLEditor::escaped(name);
}

} // namespace

PannelloPrestazione::PannelloPrestazione(QObject *parent) : QObject(parent)
{
}

PannelloPrestazione::~PannelloPrestazione() = default;

void PannelloPrestazione::report(const KvError &error, const QString &procedure, bool flag) const
{
    ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                     Utility::ProgramName() + QStringLiteral(".PannelloPrestazione.") + procedure,
                                     ErrorEntry::Failure, flag, 0);
}

void PannelloPrestazione::setContainer(QWidget *host)
{
    try {
        if (m_host.browser())
            disconnect(m_host.browser(), nullptr, this, nullptr);
        connect(m_host.bind(host), &WebBrowser::NavigateComplete2, this, &PannelloPrestazione::mWebBrowser_NavigateComplete2);
    } catch (const KvError &error) {
        report(error, QStringLiteral("Container"), true);
    }
}

bool PannelloPrestazione::RiempiPannelloDAKestrova(int IDPrestazione)
{
    return fill(IDPrestazione, false, QStringLiteral("RiempiPannelloDAKestrova"));
}

bool PannelloPrestazione::RiempiPannelloDaRegarch(int IDPrestazione)
{
    return fill(IDPrestazione, true, QStringLiteral("RiempiPannelloDaRegarch"));
}

bool PannelloPrestazione::fill(int id, bool archive, const QString &procedure)
{
    try {
        if (id == -1) {
            m_host.showBlank();
            return true;
        }
        m_host.require();
        m_host.page(QStringLiteral("PannelloPrestazioni.htm"));
        std::shared_ptr<Recordset> rows = CommonApplication::instance().databaseManager().mainConnection().OpenRecordset(
            archive ? archiveQuery(id) : workingQuery(id), 2, 0, 100, 0, 0, 0);
        if (!Renderizza(*rows)) {
            m_host.showBlank();
            rows->Close();
            return false;
        }
        rows->Close();
        m_host.showPage();
        return true;
    } catch (const KvError &error) {
        report(error, procedure, !archive);
        return false;
    }
}

bool PannelloPrestazione::Renderizza(Recordset &rows)
{
    try {
        HTMLEditor editor;
        if (!m_host.openTemplate(editor, QStringLiteral("_PannelloPrestazioni.htm")))
            return false;
        const QString row = editor.RecuperaRepeater(QStringLiteral("riga"));
        const QString separator = editor.RecuperaRepeater(QStringLiteral("rigavuota"));
        const SqlDialect &dialect = CommonApplication::instance().databaseManager().driver().sqlDialect();
        const auto text = [&](const char *name) { return dialect.FieldValue(rows.field(QString::fromLatin1(name))).toString(); };
        const auto line = [&row](const QString &client, const QString &subject) {
            return QString(row)
                .replace(QStringLiteral("%cliente%"), client, Qt::CaseInsensitive)
                .replace(QStringLiteral("%soggetto%"), subject, Qt::CaseInsensitive);
        };

        QString lines;
        if (rows.eof()) {
            for (const char *token : {"%data%", "%numero%", "%prestazione%", "%valuta%", "%importo%"})
                editor.SingoloReplace(QString::fromLatin1(token), Blank);
            lines = line(Blank, Blank);
        } else {
            editor.SingoloReplace(QStringLiteral("%data%"),
                                  HTMLEditor::escaped(CommonApplication::instance().utility().DateToDisplay(text("Data"))));
            editor.SingoloReplace(QStringLiteral("%numero%"), HTMLEditor::escaped(text("numero")));
            editor.SingoloReplace(QStringLiteral("%prestazione%"), HTMLEditor::escaped(text("prestazione")));
            editor.SingoloReplace(QStringLiteral("%valuta%"), HTMLEditor::escaped(text("valuta")));
            editor.SingoloReplace(QStringLiteral("%importo%"), PanelHostWindow::amountText(dialect.FieldValue(rows.field(QStringLiteral("importo")))));
            QString previousClient;
            for (; !rows.eof(); rows.MoveNext()) {
                const QString client = text("cliente");
                bool showClient = previousClient.isEmpty();
                if (!previousClient.isEmpty() && client != previousClient) {
                    lines += QStringLiteral("\r\n") + separator;
                    showClient = true;
                }
                lines += QStringLiteral("\r\n") + line(showClient ? nameOrBlank(client) : Blank, nameOrBlank(text("soggetto")));
                previousClient = client;
            }
        }
        editor.SostituisciRepeater(QStringLiteral("riga"), lines);
        editor.SostituisciRepeater(QStringLiteral("rigavuota"), QString());
        editor.SingoloReplace(QStringLiteral("<!-- Return -->"),
                              DaPannelloSoggetti ? QStringLiteral("<a href=\"#return\" class=\"link\">(Elenco Prestazioni)</a><br><br>")
                                                 : Blank);
        return editor.CreaDefinitivo();
    } catch (const KvError &error) {
        report(error, QStringLiteral("Renderizza"), false);
        return false;
    }
}

void PannelloPrestazione::mWebBrowser_NavigateComplete2(const QString &url)
{
    if (url.contains(QStringLiteral("#return")))
        emit GoBack();
}
