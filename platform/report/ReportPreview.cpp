#include "platform/report/ReportPreview.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/IManagerSettings.h"
#include "platform/controls/Interaction.h"
#include "platform/os/ProfileFile.h"
#include "platform/report/ReportControl.h"
#include "platform/controls/Twips.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const int kZooms[] = {50, 75, 100, 125, 150, 200};
// Where the last PDF was saved, in the workstation's settings.
const QString kSaveSection = QStringLiteral("Stampa");
const QString kSaveFolderKey = QStringLiteral("CartellaPDF");

} // namespace

ReportPreview::ReportPreview(ReportControl *report, QWidget *parent) : QDialog(parent), m_report(report)
{
    setWindowTitle(QStringLiteral("Anteprima di stampa - %1").arg(report->documentName()));
    m_pageCount = report->PageCount();

    auto *first = new QPushButton(QStringLiteral("|<"), this);
    auto *previous = new QPushButton(QStringLiteral("<"), this);
    auto *next = new QPushButton(QStringLiteral(">"), this);
    auto *last = new QPushButton(QStringLiteral(">|"), this);
    m_pageBox = new QSpinBox(this);
    m_pageBox->setObjectName(QStringLiteral("pageNumber"));
    m_pageBox->setRange(1, std::max(m_pageCount, 1));
    m_pageBox->setPrefix(QStringLiteral("Pagina "));
    m_pageBox->setSuffix(QStringLiteral(" di %1").arg(m_pageCount));
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("zoom"));
    for (int zoom : kZooms)
        m_zoomBox->addItem(QStringLiteral("%1%").arg(zoom), zoom);
    m_zoomBox->setCurrentIndex(m_zoomBox->findData(m_zoom));
    auto *printButton = new QPushButton(QStringLiteral("Stampa..."), this);
    auto *saveButton = new QPushButton(QStringLiteral("Salva PDF..."), this);
    auto *closeButton = new QPushButton(QStringLiteral("Chiudi"), this);

    auto *bar = new QHBoxLayout;
    for (QWidget *widget : std::initializer_list<QWidget *>{first, previous, m_pageBox, next, last, m_zoomBox})
        bar->addWidget(widget);
    bar->addStretch();
    bar->addWidget(printButton);
    bar->addWidget(saveButton);
    bar->addWidget(closeButton);

    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("pageImage"));
    m_image->setAlignment(Qt::AlignCenter);
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(m_image);
    scroll->setWidgetResizable(true);
    scroll->setBackgroundRole(QPalette::Dark);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(scroll, 1);
    resize(900, 750);

    connect(first, &QPushButton::clicked, this, [this] { showPage(1); });
    connect(previous, &QPushButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(next, &QPushButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(last, &QPushButton::clicked, this, [this] { showPage(m_pageCount); });
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int page) { showPage(page); });
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this,
            [this](int index) { setZoom(m_zoomBox->itemData(index).toInt()); });
    connect(printButton, &QPushButton::clicked, this, [this] { printReport(); });
    connect(saveButton, &QPushButton::clicked, this, [this] { savePdf(); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    refresh();
}

void ReportPreview::showPage(int page)
{
    page = std::clamp(page, 1, std::max(m_pageCount, 1));
    if (page == m_page)
        return;
    m_page = page;
    refresh();
}

void ReportPreview::setZoom(int percent)
{
    percent = std::clamp(percent, 10, 400);
    if (percent == m_zoom)
        return;
    m_zoom = percent;
    refresh();
}

void ReportPreview::refresh()
{
    const QSignalBlocker pageBlocker(m_pageBox);
    const QSignalBlocker zoomBlocker(m_zoomBox);
    m_pageBox->setValue(m_page);
    m_zoomBox->setCurrentIndex(m_zoomBox->findData(m_zoom));
    if (m_pageCount > 0)
        m_image->setPixmap(QPixmap::fromImage(m_report->pageImage(m_page, Twips::dpiX() * m_zoom / 100.0)));
}

QString ReportPreview::proposedFile() const
{
    // The printout's name as a file name: what a folder cannot hold becomes a blank.
    QString name = m_report->documentName();
    for (QChar &c : name)
        if (c.category() == QChar::Other_Control || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char(' ');
    name = name.simplified();
    // Nor a hidden file.
    while (name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char(' ')))
        name.remove(0, 1);
    if (name.isEmpty())
        name = QStringLiteral("Stampa");
    QString folder;
    if (IManagerSettings *settings = CommonApplication::instance().settingsManager())
        if (const QString file = settings->settingsFile(); !file.isEmpty())
            folder = ProfileFile::readValue(file, kSaveSection, kSaveFolderKey);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return QDir(folder).filePath(name + QStringLiteral(".pdf"));
}

bool ReportPreview::savePdf()
{
    Interaction &interaction = Interaction::instance();
    const QString proposed = proposedFile();
    QString path = interaction.chooseSaveFile(QStringLiteral("Salva come PDF"), QDir::toNativeSeparators(proposed),
                                              QStringLiteral("Documenti PDF (*.pdf)"));
    if (path.isEmpty())
        return false;
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QLatin1String(".pdf");
    try {
        m_report->ExportPdf(path);
        if (IManagerSettings *settings = CommonApplication::instance().settingsManager())
            if (const QString file = settings->settingsFile(); !file.isEmpty())
                ProfileFile::writeValue(file, kSaveSection, kSaveFolderKey,
                                        QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
        return true;
    } catch (const KvError &error) {
        interaction.msgBox(error.description(), Interaction::Critical);
        return false;
    }
}

bool ReportPreview::printReport()
{
    return printWithDialog(m_report, this);
}

bool ReportPreview::printWithDialog(ReportControl *report, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(report->pageLayout());
    printer.setDocName(report->reportName());
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, std::max(report->PageCount(), 1));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    try {
        report->Print(&printer);
        return true;
    } catch (const KvError &error) {
        Interaction::instance().msgBox(error.description(), Interaction::Critical);
        return false;
    }
}

ReportControl *ReportPreview::rendered(QObject *object, const QString &procedure)
{
    const QString source = QStringLiteral("Kestrova.ReportPreview.") + procedure;
    auto *report = qobject_cast<ReportControl *>(object);
    if (!report) {
        ErrorReporter::instance().Report(ErrorNumbers::InvalidCall, 0,
                                         QStringLiteral("L'oggetto da stampare non è un report."), source);
        return nullptr;
    }
    Interaction &interaction = Interaction::instance();
    interaction.setMousePointer(Interaction::Hourglass);
    try {
        const bool done = renderWithProgress(report, QApplication::activeWindow());
        interaction.setMousePointer(Interaction::DefaultPointer);
        return done ? report : nullptr;
    } catch (const KvError &error) {
        interaction.setMousePointer(Interaction::DefaultPointer);
        ErrorReporter::instance().Report(error, source);
        return nullptr;
    }
}

bool ReportPreview::renderWithProgress(ReportControl *report, QWidget *parent)
{
    QProgressDialog progress(QStringLiteral("Preparazione della stampa in corso..."), QStringLiteral("Annulla"), 0, 0, parent);
    progress.setObjectName(QStringLiteral("ReportProgress"));
    progress.setWindowTitle(Interaction::programTitle());
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    // At its first value the window's delay starts again from the duration set.
    progress.setValue(0);
    progress.setMinimumDuration(1000);
    progress.setMinimumWidth(Twips::toPixelsX(5000));
    const QMetaObject::Connection pages = connect(report, &ReportControl::PageRendered, &progress, [&](int count) {
        progress.setLabelText(QStringLiteral("Preparazione della stampa in corso: %1 pagine pronte.").arg(count));
        // The window shows after its delay, and its button is heard, only while events run.
        QCoreApplication::processEvents();
        if (progress.wasCanceled())
            report->Cancel();
    });
    // The hourglass while the pages are laid out, whatever way the render ends.
    struct Clessidra
    {
        Clessidra() { QApplication::setOverrideCursor(Qt::WaitCursor); }
        ~Clessidra() { QApplication::restoreOverrideCursor(); }
    } clessidra;
    try {
        report->Render();
    } catch (const KvError &error) {
        disconnect(pages);
        if (error.number() == ErrorNumbers::Abandoned)
            return false;
        throw;
    }
    disconnect(pages);
    return true;
}

void ReportPreview::preview(QObject *object)
{
    if (ReportControl *report = rendered(object, QStringLiteral("preview"))) {
        ReportPreview dialog(report, QApplication::activeWindow());
        dialog.exec();
    }
}

void ReportPreview::print(QObject *object)
{
    if (ReportControl *report = rendered(object, QStringLiteral("print")))
        printWithDialog(report, QApplication::activeWindow());
}
