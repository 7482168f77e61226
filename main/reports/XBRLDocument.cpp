#include "main/reports/XBRLDocument.h"
#include "main/reports/CampiSegnalazione.h"

#include "main/common/ModuleErrors.h"
#include "main/reports/XBRLDefinitions.h"
#include "main/reports/sosUtility.h"
#include "main/reports/sosVerifica_C.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/common/SettingsCollection.h"
#include "platform/common/SettingsEnvironment.h"
#include "platform/components/XmlDocument.h"
#include "platform/controls/Interaction.h"
#include "platform/data/Field.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/os/FileSystemObject.h"
#include "platform/os/ProcessFiles.h"
#include "platform/os/SavedFile.h"
#include "platform/os/Windows1252.h"
#include "shared/system/FileManager.h"
#include "shared/system/INIWrapper.h"
#include "shared/system/Utility.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const int kErrore = static_cast<int>(0x8003FFFE);
const QString kModule = QStringLiteral("XBRLDocument");
const QString kCartella = QStringLiteral("TASSONOMIA_SOS_20110316");
const QString kIstanza = QStringLiteral("ISTANZAXBRL.xbrl");
const QString kFoglio = QStringLiteral("fincatura.xsl");
// What the printed form takes for each block of the report (a subject, an operation, a link,
// a note), with a margin over what it takes here: 3.3 ms.
constexpr int kMsPerBlock = 5;
bool g_generating = false;

void collect(const KvError &error, const QString &procedure, const QString &module = kModule)
{
    ModuleErrors::collect(error, module, procedure);
}

DatabaseManager &databases()
{
    return CommonApplication::instance().databaseManager();
}

SettingsEnvironment &environment()
{
    return CommonApplication::instance().environment();
}

QString setting(const char *name)
{
    SettingsCollection *settings = environment().settings();
    const QString key = QString::fromLatin1(name);
    return settings && settings->contains(key) ? settings->item(key).value().toString() : QString();
}

// The identifier scheme of the entity, an [Options] setting of the workstation.
QString scheme()
{
    const QString fallback = QStringLiteral("www.kestrova.example");
    const QString file = setting("INIConfigFile");
    if (file.isEmpty())
        return fallback;
    INIWrapper ini;
    ini.setFilename(file);
    const QString value = ini.ReadValue(QStringLiteral("Options"), QStringLiteral("XBRLScheme")).trimmed();
    return value.isEmpty() ? fallback : value;
}

// A value placed into XML text that is parsed afterwards.
QString xmlEscaped(const QString &value)
{
    QString text = value.toHtmlEscaped();
    return text.replace(QLatin1Char('\''), QStringLiteral("&apos;"));
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The files a generation leaves in a destination sub-folder: only these are replaced.
QStringList outputNames(const QString &base)
{
    return {base + QStringLiteral(".pdf"), kIstanza, kFoglio, base + QStringLiteral(".htm"), QStringLiteral("Errori.xml")};
}

// The picked folder may lie on another file system than the work folder: a file arrives
// whole under its name or not at all, and an earlier one stays until then.
void moveInto(const QString &file, const QString &folder)
{
    if (!QFileInfo(file).isFile())
        throw KvError(53, QStringLiteral("Impossibile trovare il file: ") + file);
    const QString target = FileSystemObject::BuildPath(folder, QFileInfo(file).fileName());
    QString reason;
    if (!SavedFile::copy(file, target, &reason))
        throw KvError(75, QStringLiteral("Impossibile scrivere il file %1: %2").arg(target, reason));
    QFile::remove(file);
}

class Pointer
{
public:
    Pointer() { Interaction::instance().setMousePointer(Interaction::Hourglass); }
    ~Pointer() { Interaction::instance().setMousePointer(Interaction::DefaultPointer); }
};

} // namespace

const QString XBRLDocument::CartellaDiLavoro = QStringLiteral("xbrl");

XBRLDocument::XBRLDocument()
{
    m_segnalazione.setEntityType(XBRLDefinitions::Segnalazione);
    m_segnalazione.setId(XBRLDefinitions::GetBaseContextID(XBRLDefinitions::Segnalazione));
    m_periodo.setEntityType(XBRLDefinitions::Periodo);
    m_periodo.setId(XBRLDefinitions::GetBaseContextID(XBRLDefinitions::Periodo));
}

XBRLDocument::~XBRLDocument() = default;

bool XBRLDocument::Generating()
{
    return g_generating;
}

XBRLEntityStream &XBRLDocument::stream(int type)
{
    auto &slot = m_streams.at(size_t(type));
    if (!slot)
        slot = std::make_unique<XBRLEntityStream>(type);
    return *slot;
}

QList<XBRLEntityStream *> XBRLDocument::streamsInWritingOrder()
{
    return {&Fenomeni(), &Legami_Oper_Rapp(), &Legami_Oper_Sogg(), &Legami_Rapp_Sogg(), &Legami_Sogg_Sogg(), &Note(),
            &Operazioni(), &Provvedimenti(), &Rapporti(), &DatiStorici(), &SegnalazioniCollegate(), &Soggetti()};
}

// ---- loading ----

bool XBRLDocument::LoadFromDB(qint64 idSegnalazione)
{
    m_declined = false;
    m_colonne.clear();
    try {
        if (!sosUtility().RiscostruisciProgressivi(idSegnalazione))
            throw KvError(kErrore, QStringLiteral("Impossibile rinumerare la segnalazione!"));
        sosVerifica_C verifica;
        if (!verifica.VerificaSegnalazione(idSegnalazione))
            throw KvError(kErrore, QStringLiteral("Errore durante la verifica della segnalazione!"));
        Interaction::instance().doEvents();
        if (verifica.EsisteAnomalie()) {
            ErrorReporter &reporter = ErrorReporter::instance();
            reporter.Clear();
            reporter.Ask(static_cast<int>(0x80033CAE),
                         QStringLiteral("<font size=\"2\" face=\"Arial, Helvetica, sans-serif\">Sono state riscontrate le seguenti anomalie:")
                             + verifica.AnomalieHtml() + QStringLiteral("Si desidera continuare?"),
                         QString(), 0, QString());
            if (reporter.Answer() == 2) {
                m_declined = true;
                return false;
            }
        }
        Interaction::instance().doEvents();
        const QString elementi = FileSystemObject::BuildPath(TemplatesPath, QStringLiteral("template_xbrl_elementi.xml"));
        if (!FileSystemObject::FileExists(elementi))
            throw KvError(53, QStringLiteral("Impossibile trovare il file: ") + elementi);
        QFile file(elementi);
        if (!file.open(QIODevice::ReadOnly))
            throw KvError(53, QStringLiteral("Impossibile aprire il file: ") + elementi);
        const QString templateText = QString::fromUtf8(file.readAll());
        m_chiaviModello.clear();

        const QList<QPair<const char *, XBRLEntityStream *>> tables = {
            {"sosfenomeno", &Fenomeni()}, {"sosOPERAZIONE_RAPPORTO", &Legami_Oper_Rapp()},
            {"sosOPERAZIONE_SOGGETTO", &Legami_Oper_Sogg()}, {"sosRAPPORTO_SOGGETTO", &Legami_Rapp_Sogg()},
            {"sosSOGGETTI_SOGGETTI", &Legami_Sogg_Sogg()}, {"sosNOTA", &Note()}, {"sosoperazione", &Operazioni()},
            {"sosPROVVEDIMENTO", &Provvedimenti()}, {"sosRapporto", &Rapporti()},
            {"sosDATI_STORICI_RAPPORTO", &DatiStorici()}, {"sosSEGNALAZIONE_COLLEGATA", &SegnalazioniCollegate()},
            {"sosSoggetto", &Soggetti()}};
        for (const auto &[table, target] : tables) {
            const QString suffix = XBRLDefinitions::GetBaseContextID(target->EntityType()).mid(5);
            auto rs = databases().regarchConnection().OpenRecordset(
                QStringLiteral("select * from %1 where id_sosSegnalazione = %2")
                    .arg(databases().TableName(QString::fromLatin1(table), -1, 0)).arg(idSegnalazione),
                2, 0, 100, 0, 0, 0);
            while (!rs->eof()) {
                if (XBRLEntityToken *token = target->Add())
                    CaricaElementiTabella(*rs, QString::fromLatin1(table), suffix, templateText, *token);
                rs->MoveNext();
            }
            rs->Close();
        }
        auto rs = databases().regarchConnection().OpenRecordset(
            QStringLiteral("select * from %1 where ID = %2").arg(databases().TableName(QStringLiteral("sosSegnalazione"), -1, 0)).arg(idSegnalazione),
            2, 0, 100, 0, 0, 0);
        const bool found = !rs->eof();
        if (found)
            CaricaElementiTabella(*rs, QStringLiteral("sosSEGNALAZIONE"), QStringLiteral("_SOS_SEGNALAZIONE"), templateText, m_segnalazione);
        rs->Close();
        if (!found)
            throw KvError(kErrore, QStringLiteral("La segnalazione non esiste!"));
        return true;
    } catch (const KvError &error) {
        collect(error, QStringLiteral("LoadFromDB"));
        return false;
    }
}

void XBRLDocument::CaricaElementiTabella(Recordset &rs, const QString &table, const QString &suffix, const QString &templateText,
                                         XBRLEntityToken &token)
{
    try {
        const SqlDialect &dialect = databases().driver().sqlDialect();
        Fields &fields = rs.fields();
        for (int i = 0; i < fields.count(); ++i) {
            Field &field = fields.item(i);
            const QString shortName = field.name();
            // Every row of a table has the same columns: the template is searched once for each.
            const QString known = shortName + QLatin1Char('\n') + suffix;
            auto found = m_chiaviModello.constFind(known);
            if (found == m_chiaviModello.cend()) {
                const QString longName = shortName + suffix;
                QString key;
                if (templateText.contains(QLatin1Char(':') + longName + QLatin1Char(' ')))
                    key = longName;
                else if (templateText.contains(QLatin1Char(':') + shortName + QLatin1Char('"')))
                    key = shortName;
                found = m_chiaviModello.insert(known, key);
            }
            const QString &key = found.value();
            if (key.isEmpty())
                continue;
            QString value = dialect.FieldValue(field).toString();
            if (field.type() == Field::Double)
                value.replace(QLatin1Char(','), QLatin1Char('.'));
            token.setRawProperties(key, value);
            m_colonne.insert({token.EntityType(), key}, {table, shortName});
        }
    } catch (const KvError &error) {
        collect(error, QStringLiteral("CaricaElementiTabella"), QStringLiteral("XBRLSegnalazione"));
    }
}

// ---- the instance ----

void XBRLDocument::SaveXBRLToFile(const QString &path)
{
    try {
        const QDateTime now = QDateTime::currentDateTime();
        m_data = now.toString(QStringLiteral("yyyy-MM-dd"));
        m_ora = now.toString(QStringLiteral("HH:mm:ss"));
        m_timestamp = m_data + QLatin1Char('T') + m_ora;
        m_campoNonAmmesso.clear();

        XmlDocument output;
        if (!output.load(FileSystemObject::BuildPath(TemplatesPath, QStringLiteral("template_xbrl_intestazioni.xml"))))
            return;
        output.setProperty(QStringLiteral("SelectionNamespaces"), XBRLDefinitions::SelectionNamespacesIstanza());
        if (!output.save(path))
            throw KvError(75, QStringLiteral("Impossibile scrivere il file: ") + path);
        XmlDocument elementi;
        elementi.setProperty(QStringLiteral("SelectionNamespaces"), XBRLDefinitions::SelectionNamespacesIstanza());
        if (!elementi.load(FileSystemObject::BuildPath(TemplatesPath, QStringLiteral("template_xbrl_elementi.xml"))))
            return;
        XmlNode root = output.childNodes(2);
        if (root.isNull())
            throw KvError(91, QStringLiteral("Variabile oggetto non impostata"));

        const QList<XBRLEntityStream *> streams = streamsInWritingOrder();
        for (XBRLEntityStream *stream : streams)
            for (const auto &token : *stream)
                if (!CreaNodoContext(*token, elementi, root))
                    throw KvError(91, QStringLiteral("Contesto non creato: ") + token->id());
        if (!CreaNodoContext(m_segnalazione, elementi, root) || !CreaNodoContext(m_periodo, elementi, root))
            throw KvError(91, QStringLiteral("Contesto non creato: ") + m_segnalazione.id());
        CreaNodiEUR_PURE(elementi, root);
        CreaTimeProd(m_timestamp, elementi, root);
        for (XBRLEntityStream *stream : streams)
            for (const auto &token : *stream)
                AppendAttributi(*token, elementi, root);
        AppendAttributi(m_segnalazione, elementi, root);
        if (!output.save(path))
            throw KvError(75, QStringLiteral("Impossibile scrivere il file: ") + path);
        // The instance is read back before any later step: one that is not well-formed stops
        // the generation here, naming the field at fault, not at the converter.
        // The writer leaves out what XML cannot hold; a report missing a character is
        // refused all the same.
        XmlDocument verifica;
        if (!m_campoNonAmmesso.isEmpty() || !verifica.load(path)) {
            QFile::remove(path);
            throw KvError(kErrore, m_campoNonAmmesso.isEmpty()
                                       ? QStringLiteral("L'istanza XBRL generata non è un documento XML valido: ") + verifica.parseError()
                                       : m_campoNonAmmesso + QStringLiteral(" Correggerlo e generare di nuovo la segnalazione."));
        }
    } catch (const KvError &error) {
        collect(error, QStringLiteral("SaveXBRLToFile"));
    }
}

bool XBRLDocument::CreaNodoContext(XBRLEntityToken &token, XmlDocument &elementi, XmlNode &root)
{
    try {
        const QString base = XBRLDefinitions::GetBaseContextID(token.EntityType());
        const XmlNode model = elementi.selectSingleNode(QStringLiteral("//xbrli:context[@id='%1']").arg(base));
        if (model.isNull())
            throw KvError(91, QStringLiteral("Modello di contesto mancante: ") + base);
        QString text = model.xml();
        for (const QString &key : token.keys())
            text.replace(QLatin1Char('%') + key + QLatin1Char('%'), xmlEscaped(token.RawProperties(key)));
        text.replace(QStringLiteral("%period%"), m_data);
        text.replace(QStringLiteral("%scheme%"), xmlEscaped(scheme()));
        text.replace(QStringLiteral("%schemeID%"), QStringLiteral("123456"));
        XmlDocument scratch;
        scratch.setProperty(QStringLiteral("SelectionNamespaces"), XBRLDefinitions::SelectionNamespacesIstanza());
        if (!scratch.loadXML(QStringLiteral("<xml>") + text + QStringLiteral("</xml>")))
            throw KvError(kErrore, scratch.parseError());
        XmlNode context = scratch.firstChild().firstChild();
        context.setAttribute(QStringLiteral("id"), token.id());
        if (root.appendChild(context).isNull())
            throw KvError(91, QStringLiteral("Contesto non aggiunto: ") + token.id());
        return true;
    } catch (const KvError &error) {
        collect(error, QStringLiteral("CreaNodoContext"));
        return false;
    }
}

void XBRLDocument::AppendAttributi(XBRLEntityToken &token, XmlDocument &elementi, XmlNode &root)
{
    try {
        const QString base = XBRLDefinitions::GetBaseContextID(token.EntityType());
        for (XmlNode fact : elementi.selectNodes(QStringLiteral("//*[@contextRef='%1']").arg(base))) {
            QString name = fact.nodeName();
            if (name.contains(QLatin1Char(':')))
                name = name.section(QLatin1Char(':'), 1);
            const QString value = token.RawProperties(name);
            if (m_campoNonAmmesso.isEmpty()) {
                const QPair<QString, QString> origine = m_colonne.value({token.EntityType(), name}, {QString(), name});
                m_campoNonAmmesso = CampiSegnalazione::carattereNonAmmesso(origine.first, origine.second, value);
            }
            fact.setText(value);
            XmlNode copy = fact.cloneNode(true);
            copy.setAttribute(QStringLiteral("contextRef"), token.id());
            root.appendChild(copy);
        }
    } catch (const KvError &error) {
        collect(error, QStringLiteral("AppendAttributi"));
    }
}

void XBRLDocument::CreaNodiEUR_PURE(XmlDocument &elementi, XmlNode &root)
{
    for (const char *unit : {"EUR", "PURE"}) {
        const XmlNode model = elementi.selectSingleNode(QStringLiteral("//xbrli:unit[@id='%1']").arg(QString::fromLatin1(unit)));
        if (!model.isNull())
            root.appendChild(model.cloneNode(true));
    }
}

void XBRLDocument::CreaTimeProd(const QString &timestamp, XmlDocument &elementi, XmlNode &root)
{
    XmlNode model = elementi.selectSingleNode(QStringLiteral("//p-common:TIMEPROD"));
    if (model.isNull())
        return;
    model.setText(timestamp);
    root.appendChild(model.cloneNode(true));
}

// ---- the stylesheet ----

void XBRLDocument::GeneraXSL(const QString &path)
{
    try {
        const QString source = FileSystemObject::BuildPath(TemplatesPath, QStringLiteral("template_xsl.xslt"));
        QFile::remove(path);
        if (!QFile::copy(source, path))
            throw KvError(53, QStringLiteral("Impossibile trovare il file: ") + source);
        XmlDocument output;
        if (!output.load(path))
            throw KvError(kErrore, QStringLiteral("Impossibile aprire il file di destinazione: ") + path);
        output.setProperty(QStringLiteral("SelectionNamespaces"), XBRLDefinitions::SelectionNamespacesFoglio());
        const QList<XmlNode> texts = output.selectSingleNode(QStringLiteral("//table")).selectNodes(QStringLiteral(".//xsl:text"));
        if (texts.size() > 1) {
            XmlNode heading = texts.at(1);
            QString text = heading.text();
            text.replace(QStringLiteral("%IDSEGNALAZIONE%"), m_segnalazione.RawProperties(QStringLiteral("IDSOS_PROG")));
            text.replace(QStringLiteral("%ANNOSEGNALAZIONE%"), m_segnalazione.RawProperties(QStringLiteral("IDSOS_ANNO")));
            heading.setText(text);
        }
        XmlDocument modello;
        if (!modello.load(source))
            throw KvError(kErrore, QStringLiteral("Impossibile aprire il file di origine: ") + source);
        modello.setProperty(QStringLiteral("SelectionNamespaces"), XBRLDefinitions::SelectionNamespacesFoglio());

        const QList<XBRLEntityStream *> sections = {&Soggetti(), &Legami_Sogg_Sogg(), &Operazioni(), &Legami_Oper_Sogg(),
                                                     &Rapporti(), &Legami_Rapp_Sogg(), &Note()};
        for (XBRLEntityStream *section : sections) {
            const QString base = XBRLDefinitions::GetBaseContextID(section->EntityType());
            XmlNode anchor = output.selectSingleNode(QStringLiteral("//a/xsl:attribute/xsl:value-of[@select=\"'%1'\"]").arg(base))
                                 .parentNode().parentNode();
            if (anchor.isNull() || anchor.childNodes(1).isNull())
                throw KvError(91, QStringLiteral("Sezione mancante nel modello: ") + base);
            anchor.removeChild(anchor.childNodes(1));
            for (const auto &token : *section)
                SistemaXMLToken(*token, modello, anchor);
        }
        for (const char *name : {"IDSOS_ANNO", "IDSOS_PROG", "IDSOS_MOD_INOLTRO"}) {
            const QString key = QString::fromLatin1(name);
            XmlNode text = output.selectSingleNode(QStringLiteral("//xsl:text[.='%%1%']").arg(key));
            if (!text.isNull())
                text.setText(m_segnalazione.RawProperties(key));
        }
        if (!output.save(path))
            throw KvError(75, QStringLiteral("Impossibile scrivere il file: ") + path);
    } catch (const KvError &error) {
        collect(error, QStringLiteral("GeneraXSL"));
    }
}

void XBRLDocument::SistemaXMLToken(XBRLEntityToken &token, XmlDocument &modello, XmlNode &anchor)
{
    try {
        const QString base = XBRLDefinitions::GetBaseContextID(token.EntityType());
        const XmlNode model = modello.selectSingleNode(QStringLiteral("//a/xsl:attribute/xsl:value-of[@select=\"'%1'\"]").arg(base))
                                  .parentNode().parentNode();
        if (model.isNull())
            throw KvError(91, QStringLiteral("Sezione mancante nel modello: ") + base);
        QString text = model.xml();
        text.replace(base, token.id());
        static const char *const placeholders[] = {"PROG_SOGGETTO", "PROG_OPERAZIONE", "PROG_FENOMENO", "PROG_RAPPORTO", "PROG_NOTA",
                                                   "NOTA", "PROG_PROVVEDIMENTO", "PROG_SOGG_PRIM", "PROG_SOGG_SEC",
                                                   "TIPO_LEGAME_OPER_SOGG", "TIPO_LEGAME_SOGG_SOGG"};
        for (const char *name : placeholders) {
            const QString key = QString::fromLatin1(name);
            const QString placeholder = QLatin1Char('%') + key + QLatin1Char('%');
            if (!text.contains(placeholder))
                continue;
            if (key == QLatin1String("NOTA")) {
                const QString prog = token.RawProperties(QStringLiteral("PROG_NOTA"));
                if (prog == QLatin1String("1"))
                    text.replace(placeholder, xmlEscaped(QStringLiteral("01 - MOTIVI DEL SOSPETTO")));
                else if (prog == QLatin1String("2"))
                    text.replace(placeholder, xmlEscaped(QStringLiteral("02 - DESCRIZIONE DELL'OPERATIVITA' SOSPETTA")));
            } else {
                text.replace(placeholder, xmlEscaped(token.RawProperties(key)));
            }
        }
        XmlDocument scratch;
        scratch.setProperty(QStringLiteral("SelectionNamespaces"), XBRLDefinitions::SelectionNamespacesFoglio());
        if (!scratch.loadXML(text))
            throw KvError(kErrore, scratch.parseError());
        const XmlNode block = scratch.firstChild().childNodes(1);
        if (block.isNull())
            throw KvError(91, QStringLiteral("Blocco mancante nel modello: ") + base);
        anchor.appendChild(block);
    } catch (const KvError &error) {
        collect(error, QStringLiteral("SistemaXMLToken"));
    }
}

// ---- the output files ----

void XBRLDocument::GeneraHTML(const QString &path)
{
    try {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw KvError(75, QStringLiteral("Impossibile scrivere il file: ") + path);
        file.write(Windows1252::encode(QStringLiteral("<HTML><META HTTP-EQUIV=\"REFRESH\" CONTENT=\"0; URL=ISTANZAXBRL.xbrl\"></HTML>")));
    } catch (const KvError &error) {
        collect(error, QStringLiteral("GeneraHTML"));
    }
}

void XBRLDocument::Genera(int flags)
{
    if (g_generating)
        return;
    g_generating = true;
    struct Release { ~Release() { g_generating = false; } } release;
    Interaction &ui = Interaction::instance();
    try {
        // The printed form is made by a helper program that the workstation's wait limit ends:
        // a report that may take longer is told before anything starts.
        int blocks = 0;
        for (int type : {5, 6, 7, 9, 10, 11, 13})
            blocks += stream(type).Count();
        const qint64 expected = qint64(blocks) * kMsPerBlock;
        const int limit = Utility::LimiteAttesaProgrammi();
        if (expected > qint64(limit) * 1000
            && ui.msgBox(QStringLiteral("La segnalazione contiene %1 operazioni: la stampa in PDF può richiedere %2, più "
                                        "del tempo di attesa che questa postazione concede ai programmi (%3 secondi), allo scadere "
                                        "del quale la stampa viene interrotta senza PDF. Il tempo si imposta con l'opzione "
                                        "LimiteAttesaProgrammi della sezione [Options] del file di impostazioni della postazione."
                                        "\r\n\r\nSi desidera procedere comunque?")
                             .arg(Operazioni().Count())
                             .arg((expected + 59999) / 60000 == 1 ? QStringLiteral("circa un minuto")
                                                                  : QStringLiteral("circa %1 minuti").arg((expected + 59999) / 60000))
                             .arg(limit),
                         int(Interaction::YesNo) | Interaction::Exclamation | Interaction::DefaultButton2)
                   != Interaction::Yes)
            return;
        const QString prog = m_segnalazione.RawProperties(QStringLiteral("IDSOS_PROG"));
        // The number names folders that are emptied: digits only.
        if (!QRegularExpression(QStringLiteral("^[0-9]+$")).match(prog).hasMatch())
            throw KvError(kErrore, QStringLiteral("Numero di segnalazione non valido: \"") + prog + QLatin1Char('"'));
        const QString base = QStringLiteral("Kestrova_") + setting("CodiceStudio") + QStringLiteral("_Segn_") + prog;
        const QString temp = environment().tempFolder();
        // Named after this run, so that the next start removes it should the run be killed.
        m_tempFolder = FileSystemObject::BuildPath(temp, ProcessFiles::prefix(CartellaDiLavoro) + base);
        if (FileSystemObject::FolderExists(m_tempFolder)) {
            try {
                FileSystemObject::DeleteFolder(m_tempFolder, temp);
            } catch (const KvError &) {
            }
        }
        QDir().mkpath(m_tempFolder);
        if (!FileSystemObject::FolderExists(m_tempFolder))
            throw KvError(kErrore, QStringLiteral("Impossibile creare la cartella ") + m_tempFolder);

        QString destination = m_tempFolder;
        if (!(flags & NellaCartellaDiLavoro)) {
            const QString chosen = FileManager::SfogliaCartella(nullptr, QStringLiteral("Selezionare la cartella"), true, false, QString());
            if (chosen.isEmpty())
                throw KvError(-1, QStringLiteral("Non è stata selezionata alcuna cartella!"));
            destination = FileSystemObject::BuildPath(chosen, base);
        }
        const bool kept = QDir(destination).absolutePath() == QDir(m_tempFolder).absolutePath();
        Pointer pointer;

        const QString istanza = FileSystemObject::BuildPath(m_tempFolder, kIstanza);
        const QString foglio = FileSystemObject::BuildPath(m_tempFolder, kFoglio);
        const QString pagina = FileSystemObject::BuildPath(m_tempFolder, base + QStringLiteral(".htm"));
        const QString pdf = FileSystemObject::BuildPath(m_tempFolder, base + QStringLiteral(".pdf"));
        const int before = ErrorReporter::instance().errorCount();
        if (flags & Istanza)
            SaveXBRLToFile(istanza);
        if (flags & Foglio)
            GeneraXSL(foglio);
        if (flags & Pagina)
            GeneraHTML(pagina);
        // A failed writing step stops here: its reasons are shown, nothing is moved or opened.
        if (ErrorReporter::instance().errorCount() > before)
            throw KvError(kErrore, QStringLiteral("Impossibile generare i file della segnalazione."));

        const QString program = FileSystemObject::BuildPath(setting("PathOrvaldaCommon"), QStringLiteral("qxprintertopdf.exe"));
        Utility::EseguiProcesso(quoted(native(program)) + QStringLiteral(" /type:web /list: /file:")
                                    + quoted((flags & Istanza) ? native(istanza) : QString()) + QStringLiteral(" /output:")
                                    + quoted(native(pdf)) + QStringLiteral(" /directory:")
                                    + quoted(native(SettingsEnvironment::withSeparator(m_tempFolder)))
                                    + QStringLiteral(" /parameter:6291603 /printer: /options:0"),
                                1);

        QString messaggio;
        bool valida = false;
        if (flags & Valida) {
            valida = Validate(istanza, messaggio);
            if (valida)
                ui.msgBox(QStringLiteral("VALIDAZIONE XBRL AVVENUTA CON SUCCESSO.\r\n\r\nLa validazione del file XBRL relativo al corrente bilancio ha avuto esito positivo"),
                          Interaction::Information);
            else if (messaggio.isEmpty())
                ui.msgBox(QStringLiteral("LA VALIDAZIONE XBRL HA AVUTO ESITO NEGATIVO.\r\n\r\nFai click su OK e controlla il file Errori."),
                          Interaction::Critical);
            else
                ui.msgBox(messaggio, Interaction::Critical);
        }
        QStringList written;
        if (!kept) {
            // Only a previous generation's files are replaced in the picked folder.
            if (!FileSystemObject::FolderExists(destination))
                QDir().mkpath(destination);
            if (!FileSystemObject::FolderExists(destination))
                throw KvError(kErrore, QStringLiteral("Impossibile creare la cartella ") + destination);
            const auto place = [&](const QString &file) {
                moveInto(file, destination);
                written << QFileInfo(file).fileName();
            };
            if ((flags & Valida) && !valida && messaggio.isEmpty())
                place(FileSystemObject::BuildPath(m_tempFolder, QStringLiteral("Errori.xml")));
            place(pdf);
            if (flags & Istanza)
                place(istanza);
            if (flags & Foglio)
                place(foglio);
            if (flags & Pagina)
                place(pagina);
            // What a previous generation left and this one did not write goes.
            for (const QString &name : outputNames(base))
                if (!written.contains(name, Qt::CaseInsensitive))
                    QFile::remove(FileSystemObject::BuildPath(destination, name));
            if (flags & Pagina)
                runAnteprima(destination, 1);
        } else if (!FileSystemObject::FileExists(pdf)) {
            throw KvError(53, QStringLiteral("Impossibile trovare il file: ") + pdf);
        } else {
            for (const QString &name : outputNames(base))
                if (FileSystemObject::FileExists(FileSystemObject::BuildPath(destination, name)))
                    written << name;
        }
        if ((flags & NellaCartellaDiLavoro) || kept) {
            if (flags & NellaCartellaDiLavoro)
                runAnteprima(pdf, 1);
            else
                runAnteprima(destination, 1);
        }
        // An export tells where its files went, whether or not the desktop could show the folder.
        if (!(flags & NellaCartellaDiLavoro))
            Utility::MostraFileScritti(destination, written);
        if (!((flags & NellaCartellaDiLavoro) || kept)) {
            try {
                FileSystemObject::DeleteFolder(m_tempFolder, temp);
            } catch (const KvError &) {
            }
        }
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error, ModuleErrors::source(kModule, QStringLiteral("Genera")), ErrorEntry::Failure, false);
        ui.setMousePointer(Interaction::DefaultPointer);
        ErrorReporter::instance().ShowErrors();
    }
}

bool XBRLDocument::runAnteprima(const QString &path, int windowMode)
{
    try {
        const QString extension = QFileInfo(path).suffix().toLower();
        const QString editor = FileSystemObject::BuildPath(setting("PathOrvaldaCommon"), QStringLiteral("QXWordProc.Exe"));
        if ((extension == QLatin1String("htm") || extension == QLatin1String("txt") || extension == QLatin1String("rtf"))
            && FileSystemObject::FileExists(editor)) {
            Utility::EseguiProcesso(quoted(native(editor)) + QLatin1Char(' ') + quoted(native(path)), 3, Utility::Attesa::DellOperatore);
            return true;
        }
        QString reason;
        if (!Utility::MyShellExecute(nullptr, QStringLiteral("OPEN"), path, QString(), QString(), windowMode, reason)) {
            Interaction &ui = Interaction::instance();
            if (reason == Utility::ShellErrorText(2) || reason == Utility::ShellErrorText(3))
                ui.msgBox(QStringLiteral("Impossibile raggiungere il file: ") + QDir::toNativeSeparators(path), Interaction::Critical);
            else if (reason == Utility::ShellErrorText(31)) {
                // A folder the desktop cannot show needs no word: the export names it and its files.
                if (!QFileInfo(path).isDir())
                    ui.msgBox(QStringLiteral("Il file non è associato a nessuna applicazione: ") + QDir::toNativeSeparators(path),
                              Interaction::Exclamation);
            } else if (!reason.isEmpty())
                ui.msgBox(reason, Interaction::Critical);
        }
        return false;
    } catch (const KvError &error) {
        collect(error, QStringLiteral("runAnteprima"));
        return false;
    }
}

// ---- validation ----

bool XBRLDocument::Validate(const QString &instancePath, QString &message)
{
    message.clear();
    try {
        if (!FileSystemObject::FileExists(instancePath))
            throw KvError(kErrore, QStringLiteral("Impossibile trovare il file: ") + instancePath);
        if (UBMatrixBatchPath.trimmed().isEmpty())
            throw KvError(kErrore, QStringLiteral("Non è stato settato l'attributo UBMatrixBatchPath"));
        if (!FileSystemObject::FileExists(UBMatrixBatchPath))
            throw KvError(kErrore, QStringLiteral("Impossibile trovare il file: ") + UBMatrixBatchPath);
        if (UBMatrixFolder.trimmed().isEmpty())
            throw KvError(kErrore, QStringLiteral("Non è stato settato l'attributo UBMatrixFolder"));
        if (!FileSystemObject::FolderExists(UBMatrixFolder))
            throw KvError(kErrore, QStringLiteral("Impossibile trovare la cartella: ") + UBMatrixFolder);
        if (m_tempFolder.trimmed().isEmpty())
            throw KvError(kErrore, QStringLiteral("Non è stato settato l'attributo TempFolder"));
        if (!FileSystemObject::FolderExists(m_tempFolder))
            throw KvError(kErrore, QStringLiteral("Impossibile trovare la cartella: ") + m_tempFolder);
        QString testo;
        if (!CanValidate(testo, instancePath)) {
            message = testo;
            return false;
        }
        const QDir taxonomy(FileSystemObject::BuildPath(environment().layoutFolder(), kCartella));
        for (const QString &name : taxonomy.entryList(QDir::Files)) {
            const QString target = FileSystemObject::BuildPath(m_tempFolder, name);
            QFile::remove(target);
            QFile::copy(taxonomy.filePath(name), target);
        }
        Utility::EseguiProcesso(quoted(native(UBMatrixBatchPath)) + QLatin1Char(' ') + quoted(native(UBMatrixFolder)) + QLatin1Char(' ')
                                    + quoted(native(instancePath)) + QLatin1Char(' ')
                                    + quoted(native(FileSystemObject::BuildPath(m_tempFolder, QStringLiteral("Errori.xml")))),
                                1);
        return ErroriValidazione().isEmpty();
    } catch (const KvError &error) {
        collect(error, QStringLiteral("Validate"));
        message.clear();
        return false;
    }
}

bool XBRLDocument::CanValidate(QString &message, const QString &instancePath)
{
    message.clear();
    try {
        if (!FileSystemObject::FileExists(instancePath)) {
            message = QStringLiteral("Impossibile eseguire la validazione.\r\nIl File: \"") + instancePath
                + QStringLiteral("\" Non Esiste\r\nAccertarsi che la tassonomia utilizzata sia supportata");
            return false;
        }
        const QString program = environment().programFolder();
        const QString lib = SettingsEnvironment::withSeparator(FileSystemObject::BuildPath(program, native(QStringLiteral("UBMatrix/lib"))));
        if (!FileSystemObject::FileExists(lib + QStringLiteral("XbrlProcessor.cmd"))) {
            message = QStringLiteral("UBMatrix non è installato, il file XBRL non è stato validato.\r\n");
            return false;
        }
        if (!FileSystemObject::FileExists(lib + QStringLiteral("InvokeXbrlProcessor.bat"))) {
            message = QStringLiteral("Impossibile eseguire la validazione.\r\nIl File: \"") + lib
                + QStringLiteral("InvokeXbrlProcessor.bat\" non Esiste.\r\nControllare l'installazione di UBMatrix");
            return false;
        }
        if (!FileSystemObject::FileExists(FileSystemObject::BuildPath(program, native(QStringLiteral("UBMatrix/jre/bin/java.exe")))))
            throw KvError(-1, QStringLiteral("Impossibile eseguire la validazione.\r\nControllare che jre (java runtime enviroment) sia installato correttamente"));
        return true;
    } catch (const KvError &error) {
        collect(error, QStringLiteral("CanValidate"), QStringLiteral("XBRLManager"));
        return false;
    }
}

QString XBRLDocument::ErroriValidazione()
{
    const QString path = FileSystemObject::BuildPath(m_tempFolder, QStringLiteral("Errori.xml"));
    if (!FileSystemObject::FileExists(path)) {
        const QString text = QStringLiteral("Non è stato possibile creare il file: \"") + path + QLatin1Char('"');
        collect(KvError(kErrore, text), QStringLiteral("ErroriValidazione"), QStringLiteral("XBRLManager"));
        return text;
    }
    XmlDocument result;
    result.load(path);
    const QList<XmlNode> messages = result.getElementsByTagName(QStringLiteral("message"));
    if (messages.size() == 1 && messages.first().text().contains(QStringLiteral("Successfully validated"), Qt::CaseInsensitive))
        return QString();
    QString text;
    for (const XmlNode &message : messages)
        text += message.getAttribute(QStringLiteral("type")) + QLatin1Char(':') + QString(82, QLatin1Char('-')) + QStringLiteral("\r\n")
            + message.text() + QStringLiteral("\r\n\r\n");
    return text;
}
