#include "platform/report/ReportControl.h"
#include "platform/report/ReportLayoutReader.h"
#include "platform/report/ReportPainter.h"
#include "platform/report/ReportRenderer.h"
#include "platform/data/AdoConnection.h"
#include "platform/data/ConnectionState.h"
#include "platform/data/ConnectionText.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"

#include <QScopeGuard>

namespace {

const QString kSource = QStringLiteral("Kestrova.ReportControl");

} // namespace

ReportControl::ReportControl(QObject *parent) : QObject(parent)
{
}

ReportControl::~ReportControl() = default;

void ReportControl::Load(const QString &file, const QString &reportName)
{
    if (m_rendering)
        throw KvError(ErrorNumbers::InvalidCall,
                      QStringLiteral("Il report «%1» non si può caricare di nuovo mentre si compone.").arg(m_design.name),
                      kSource);
    ReportDesign design = ReportLayoutReader::read(file, reportName, &m_scope);
    m_design = std::move(design);
    m_loaded = true;
    m_rendered = false;
    m_pages.clear();
    m_dataSource.setRecordSource(m_design.recordSource);
    m_dataSource.setFilter(QString());
}

void ReportControl::requireLoaded() const
{
    if (!m_loaded)
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Il controllo non ha ancora caricato un report."), kSource);
}

ReportSection &ReportControl::section(int index)
{
    if (index < 0 || index >= sectionCount())
        throw KvError(ErrorNumbers::OutOfRange,
                      QStringLiteral("Il report «%1» non ha una sezione in posizione %2.").arg(m_design.name).arg(index),
                      kSource);
    return *m_design.sections[index];
}

ReportSection &ReportControl::section(const QString &name)
{
    for (const auto &section : m_design.sections)
        if (section->name().compare(name, Qt::CaseInsensitive) == 0)
            return *section;
    throw KvError(ErrorNumbers::InvalidCall,
                  QStringLiteral("Il report «%1» non ha la sezione «%2».").arg(m_design.name, name), kSource);
}

ReportField &ReportControl::field(const QString &name)
{
    for (const auto &section : m_design.sections)
        if (ReportField *field = section->findField(name))
            return *field;
    throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Il report «%1» non ha il campo «%2».").arg(m_design.name, name),
                  kSource);
}

AdoConnection &ReportControl::connection()
{
    const QString text = m_dataSource.connectionString();
    if (m_connection && m_connection->isOpen() && text == m_connectionText)
        return *m_connection;
    m_connection.reset();
    const QString file = ConnectionText::dataSource(text);
    if (file.isEmpty())
        throw KvError(ErrorNumbers::InvalidCall,
                      QStringLiteral("Il testo di connessione del report «%1» non indica alcun database: «%2».")
                          .arg(m_design.name, text),
                      kSource);
    const QString existing = ConnectionText::resolveExisting(file);
    // The open firm's files are read on its own connection; any other file on a read-only one of the report.
    std::shared_ptr<ConnectionState> shared = ConnectionState::sharedFor(existing.isEmpty() ? file : existing);
    if (shared && shared->isOpen()) {
        m_connection = std::make_unique<AdoConnection>(shared, text);
    } else {
        auto own = std::make_unique<AdoConnection>();
        own->Open(text);
        // A report only reads.
        own->Execute(QStringLiteral("PRAGMA query_only = ON"));
        m_connection = std::move(own);
    }
    m_connectionText = text;
    return *m_connection;
}

void ReportControl::beginRendering()
{
    requireLoaded();
    if (m_rendering)
        throw KvError(ErrorNumbers::InvalidCall,
                      QStringLiteral("Il report «%1» si sta già componendo: non può contenere sé stesso.").arg(m_design.name),
                      kSource);
    m_rendering = m_scope.rendering = true;
}

void ReportControl::endRendering()
{
    m_rendering = m_scope.rendering = false;
}

void ReportControl::Render()
{
    beginRendering();
    const auto done = qScopeGuard([this] { endRendering(); });
    m_rendered = false;
    m_cancelled = false;
    m_pages.clear();
    ReportRenderer renderer(*this);
    renderer.open(QString());
    m_pages = renderer.pages();
    m_rendered = true;
    m_renderedRevision = m_dataSource.revision();
}

ReportBand ReportControl::renderBand(const QString &condition, int page)
{
    beginRendering();
    const auto done = qScopeGuard([this] { endRendering(); });
    ReportRenderer renderer(*this);
    renderer.open(condition);
    m_scope.page = page;
    return renderer.band();
}

QString ReportControl::recordsQuery(const QString &condition) const
{
    QString source = m_dataSource.recordSource().trimmed();
    while (source.endsWith(u';'))
        source = source.chopped(1).trimmed();
    if (source.isEmpty())
        return {};
    QStringList conditions;
    for (const QString &part : {condition, m_dataSource.filter()})
        if (!part.trimmed().isEmpty())
            conditions << QLatin1Char('(') + part + QLatin1Char(')');
    // Line breaks keep a comment at the end of the source from eating the rest.
    return conditions.isEmpty() ? source
                                : QStringLiteral("SELECT * FROM (\n%1\n) WHERE %2").arg(source, conditions.join(QLatin1String(" AND ")));
}

bool ReportControl::HasRecords()
{
    requireLoaded();
    const QString sql = recordsQuery(QString());
    if (sql.isEmpty())
        return true;
    const auto rows = connection().Execute(QStringLiteral("SELECT EXISTS (SELECT 1 FROM (\n%1\n)) AS n").arg(sql));
    return rows && !rows->eof() && rows->value(QStringLiteral("n")).toInt() != 0;
}

void ReportControl::ensureRendered()
{
    requireLoaded();
    if (!m_rendered || m_renderedRevision != m_dataSource.revision())
        Render();
}

int ReportControl::PageCount()
{
    ensureRendered();
    return static_cast<int>(m_pages.size());
}

void ReportControl::Print(QPrinter *printer)
{
    ensureRendered();
    ReportPainter::print(m_pages, printer);
}

void ReportControl::ExportPdf(const QString &path)
{
    ensureRendered();
    ReportPainter::writePdf(m_pages, pageLayout(), m_design.name, path);
}

QImage ReportControl::pageImage(int page, double dpi)
{
    ensureRendered();
    if (page < 1 || page > int(m_pages.size()))
        throw KvError(ErrorNumbers::OutOfRange,
                      QStringLiteral("Il report «%1» non ha la pagina %2.").arg(m_design.name).arg(page), kSource);
    return ReportPainter::image(m_pages[page - 1], pageTwips(), int(m_pages.size()), dpi);
}

void ReportControl::raiseSectionEvent(bool print, int section)
{
    const auto source = [print] { return kSource + (print ? QStringLiteral(".OnPrint") : QStringLiteral(".OnFormat")); };
    // A handler's failure must not end the printout, let alone the program.
    try {
        if (print)
            emit OnPrint(section);
        else
            emit OnFormat(section);
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error, source());
    } catch (const std::exception &error) {
        ErrorReporter::instance().Report(ErrorNumbers::GenericMessage, 0, QString::fromLocal8Bit(error.what()), source());
    } catch (...) {
        ErrorReporter::instance().Report(ErrorNumbers::GenericMessage, 0,
                                         QStringLiteral("Errore imprevisto nel gestore di un evento del report."), source());
    }
}
