#pragma once

#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportDesign.h"
#include "platform/report/ReportPage.h"
#include "platform/report/ReportScope.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class AdoConnection;
class ConnectionState;
class QPrinter;

// The report control of the print forms: loads a report of a layout file, fills it
// from its data source and writes its pages to a PDF file, a printer or images.
// While it renders it raises OnFormat and then OnPrint for each occurrence of each
// section (the detail once per record), with the fields holding the current record's
// values; what a handler throws is reported (kind 1) and the report goes on.
class ReportControl : public QObject
{
    Q_OBJECT
public:
    explicit ReportControl(QObject *parent = nullptr);
    ~ReportControl() override;

    // A missing file is error 53, a report the file lacks error 5. The data source gets
    // the layout's record source and no filter.
    void Load(const QString &file, const QString &reportName);
    bool isLoaded() const { return m_loaded; }
    const QString &reportName() const { return m_design.name; }
    // What the printout is, for the name of its file ("Registro 2026"); the report's
    // name until the print form says otherwise.
    QString documentName() const { return m_documentName.isEmpty() ? m_design.name : m_documentName; }
    void setDocumentName(const QString &name) { m_documentName = name; }

    ReportDataSource &dataSource() { return m_dataSource; }

    int sectionCount() const { return static_cast<int>(m_design.sections.size()); }
    // 0-based; out of range is error 9.
    ReportSection &section(int index);
    // Without regard to case; a name the report lacks is error 5.
    ReportSection &section(const QString &name);
    // The first field of that name in section order; a name the report lacks is error 5.
    ReportField &field(const QString &name);

    // Lays every page out again, raising the section events. A column the layout names
    // and the record source lacks is error 5. PageRendered tells each page laid out; a
    // Cancel while it runs (from a handler of those signals) stops it with the error
    // "abandoned" and leaves no pages.
    void Render();
    void Cancel() { m_cancelled = true; }
    // Whether the data source gives at least one record; a report without a record
    // source prints its sections once, so it has something to print.
    bool HasRecords();
    // These render first when the report is not rendered or its data source changed.
    int PageCount();
    // Pages from the printer's page range (all when none is set).
    void Print(QPrinter *printer);
    // Written whole or not at all: an existing file stays as it was when writing fails.
    void ExportPdf(const QString &path);
    // 1-based page at a resolution in dots per inch.
    QImage pageImage(int page, double dpi);
    QSizeF pageTwips() const { return m_design.pageTwips(); }
    QPageLayout pageLayout() const { return m_design.pageLayout(); }

signals:
    void OnFormat(int section);
    void OnPrint(int section);
    void PageRendered(int pages);

private:
    friend class ReportRenderer;

    void requireLoaded() const;
    // A report already rendering is error 5: it would contain itself.
    void beginRendering();
    void endRendering();
    void ensureRendered();
    AdoConnection &connection();
    // The SELECT of the records with the filter and the condition; empty without a record source.
    QString recordsQuery(const QString &condition) const;
    // The sub-report's records that meet the condition, as one band.
    ReportBand renderBand(const QString &condition, int page);
    void raiseSectionEvent(bool print, int section);

    ReportDesign m_design;
    ReportDataSource m_dataSource;
    ReportScope m_scope;
    bool m_loaded = false;
    bool m_rendering = false;
    bool m_rendered = false;
    bool m_cancelled = false;
    quint64 m_renderedRevision = 0;
    std::vector<ReportPage> m_pages;
    std::unique_ptr<AdoConnection> m_connection;
    QString m_connectionText;
    QString m_documentName;
};
