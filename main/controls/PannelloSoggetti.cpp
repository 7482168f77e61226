#include "main/controls/PannelloSoggetti.h"
#include "main/common/Progressivi.h"
#include "main/controls/HTMLEditor.h"
#include "main/controls/PannelloPrestazione.h"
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

#include <QFileInfo>
#include <QWidget>

namespace {

// The line colour of an archive row's state.
QString colour(int state)
{
    switch (state) {
    case 4: return QStringLiteral("#FF0000");
    case 2: return QStringLiteral("#993333");
    case 3: return QStringLiteral("#C0C0C0");
    default: return QStringLiteral("#000000");
    }
}

} // namespace

PannelloSoggetti::PannelloSoggetti(QObject *parent) : QObject(parent)
{
}

PannelloSoggetti::~PannelloSoggetti() = default;

void PannelloSoggetti::report(const KvError &error, const QString &procedure, bool flag) const
{
    ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                     Utility::ProgramName() + QStringLiteral(".PannelloSoggetti.") + procedure,
                                     ErrorEntry::Failure, flag, 0);
}

void PannelloSoggetti::setContainer(QWidget *host)
{
    try {
        if (m_host.browser())
            disconnect(m_host.browser(), nullptr, this, nullptr);
        connect(m_host.bind(host), &WebBrowser::NavigateComplete2, this, &PannelloSoggetti::mWebBrowser_NavigateComplete2);
    } catch (const KvError &error) {
        report(error, QStringLiteral("Container"), true);
    }
}

bool PannelloSoggetti::RiempiPannello()
{
    try {
        if (idsoggetto == -1) {
            m_host.showBlank();
            return true;
        }
        m_host.require();
        m_host.page(QStringLiteral("PannelloSoggetti.htm"));
        DatabaseManager &manager = CommonApplication::instance().databaseManager();
        const QString code = manager.driver().sqlDialect().Quote(QString::number(idsoggetto));
        std::shared_ptr<Recordset> rows = manager.regarchConnection().OpenRecordset(
            QStringLiteral("SELECT idProgressivo, AnnoProgressivo, Data, Importo, idStato, Descrizione, idPrestazione FROM %1 "
                           "WHERE idSoggetto = %2 OR idCliente = %2 ORDER BY AnnoProgressivo, idProgressivo, idPrestazione")
                .arg(manager.TableName(QStringLiteral("regarchPrestazioni"), -1, 0), code),
            2, 0, 100, 0, 0, 0);
        if (!Renderizza(*rows)) {
            m_host.showBlank();
            rows->Close();
            return false;
        }
        rows->Close();
        m_host.showPage();
        return true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("RiempiPannello"), true);
        return false;
    }
}

bool PannelloSoggetti::Renderizza(Recordset &rows)
{
    try {
        HTMLEditor editor;
        if (!m_host.openTemplate(editor, QStringLiteral("_PannelloSoggetti.htm")))
            return false;
        const QString row = editor.RecuperaRepeater(QStringLiteral("riga"));
        const QString placeholder = editor.RecuperaRepeater(QStringLiteral("rigavuota"));
        const SqlDialect &dialect = CommonApplication::instance().databaseManager().driver().sqlDialect();
        const auto value = [&](const char *name) { return dialect.FieldValue(rows.field(QString::fromLatin1(name))); };
        // The lines link to this panel's own page.
        const QString target = QFileInfo(m_host.page()).fileName() + QStringLiteral("#Soggetto(");
        QString lines;
        if (rows.eof())
            lines = placeholder;
        for (; !rows.eof(); rows.MoveNext()) {
            QString line = row;
            line.replace(QStringLiteral("%idPrestazione%"), target + value("idPrestazione").toString() + QLatin1Char(')'))
                .replace(QStringLiteral("%Numero%"),
                         HTMLEditor::escaped(ModuloMain::fnNumeroAnno(value("idProgressivo").toString(),
                                                                          rows.field(QStringLiteral("AnnoProgressivo")).value().toString())))
                .replace(QStringLiteral("%Data%"),
                         HTMLEditor::escaped(CommonApplication::instance().utility().DateToDisplay(value("Data").toString())))
                .replace(QStringLiteral("%ColoreRiga%"), colour(value("idStato").toInt()))
                .replace(QStringLiteral("%Importo%"), PanelHostWindow::amountText(value("Importo")))
                .replace(QStringLiteral("%Descrizione%"), HTMLEditor::escaped(value("Descrizione").toString()));
            if (!lines.isEmpty())
                lines += QStringLiteral("\r\n");
            lines += line;
        }
        editor.SostituisciRepeater(QStringLiteral("riga"), lines);
        editor.SostituisciRepeater(QStringLiteral("rigavuota"), QString());
        return editor.CreaDefinitivo();
    } catch (const KvError &error) {
        report(error, QStringLiteral("Renderizza"), true);
        return false;
    }
}

void PannelloSoggetti::mWebBrowser_NavigateComplete2(const QString &url)
{
    try {
        const qsizetype at = url.indexOf(QStringLiteral("#Soggetto("));
        if (at < 0)
            return;
        QString id = url.mid(at + 10);
        id.chop(1);
        bool ok = false;
        const int idPrestazione = id.toInt(&ok);
        if (!ok || idPrestazione == 0)
            return;
        sbAperturaPannelloPrestazione(idPrestazione);
    } catch (const KvError &error) {
        report(error, QStringLiteral("mWebBrowser_NavigateComplete2"), false);
        ErrorReporter::instance().ShowErrors();
    }
}

void PannelloSoggetti::sbAperturaPannelloPrestazione(int idPrestazione)
{
    try {
        m_prestazione = std::make_unique<PannelloPrestazione>();
        m_prestazione->setContainer(m_host.window());
        m_prestazione->DaPannelloSoggetti = true;
        connect(m_prestazione.get(), &PannelloPrestazione::GoBack, this, &PannelloSoggetti::Prestazione_GoBack);
        // Nothing else shows what a link's fill collected.
        if (!m_prestazione->RiempiPannelloDaRegarch(idPrestazione))
            ErrorReporter::instance().ShowErrors();
    } catch (const KvError &error) {
        report(error, QStringLiteral("sbAperturaPannelloPrestazione"), false);
        ErrorReporter::instance().ShowErrors();
    }
}

void PannelloSoggetti::Prestazione_GoBack()
{
    if (!RiempiPannello())
        ErrorReporter::instance().ShowErrors();
}
