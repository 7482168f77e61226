#include "platform/report/VisualizzatorePdf.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {

const qreal kZooms[] = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};
// Enough for print, and a sheet at 1200 dpi would need half a gigabyte.
constexpr int kMaxPrintDpi = 300;

} // namespace

VisualizzatorePdf::VisualizzatorePdf(QWidget *parent)
    : QDialog(parent), m_document(new QPdfDocument(this)), m_view(new QPdfView(this))
{
    setObjectName(QStringLiteral("VisualizzatorePdf"));
    setWindowTitle(QStringLiteral("Visualizzatore PDF"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint);

    auto *riduciButton = new QPushButton(QStringLiteral("Riduci"), this);
    riduciButton->setObjectName(QStringLiteral("cmdRiduci"));
    auto *ingrandisciButton = new QPushButton(QStringLiteral("Ingrandisci"), this);
    ingrandisciButton->setObjectName(QStringLiteral("cmdIngrandisci"));
    auto *adattaButton = new QPushButton(QStringLiteral("Adatta alla larghezza"), this);
    adattaButton->setObjectName(QStringLiteral("cmdAdatta"));
    auto *pagine = new QLabel(this);
    pagine->setObjectName(QStringLiteral("lblPagine"));
    auto *stampaButton = new QPushButton(QStringLiteral("Stampa..."), this);
    stampaButton->setObjectName(QStringLiteral("cmdStampa"));
    auto *chiudiButton = new QPushButton(QStringLiteral("Chiudi"), this);
    chiudiButton->setObjectName(QStringLiteral("cmdChiudi"));

    // Enter closes the window; the other buttons act only when clicked.
    for (QPushButton *button : {riduciButton, ingrandisciButton, adattaButton, stampaButton})
        button->setAutoDefault(false);
    chiudiButton->setDefault(true);

    auto *bar = new QHBoxLayout;
    bar->addWidget(riduciButton);
    bar->addWidget(ingrandisciButton);
    bar->addWidget(adattaButton);
    bar->addSpacing(12);
    bar->addWidget(pagine);
    bar->addStretch();
    bar->addWidget(stampaButton);
    bar->addWidget(chiudiButton);

    m_view->setObjectName(QStringLiteral("pdfView"));
    m_view->setDocument(m_document);
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_view, 1);
    resize(900, 750);

    connect(m_document, &QPdfDocument::pageCountChanged, pagine, [pagine](int count) {
        pagine->setText(count == 1 ? QStringLiteral("1 pagina") : QStringLiteral("%1 pagine").arg(count));
    });
    connect(riduciButton, &QPushButton::clicked, this, &VisualizzatorePdf::riduci);
    connect(ingrandisciButton, &QPushButton::clicked, this, &VisualizzatorePdf::ingrandisci);
    connect(adattaButton, &QPushButton::clicked, this, &VisualizzatorePdf::adatta);
    connect(stampaButton, &QPushButton::clicked, this, &VisualizzatorePdf::stampa);
    connect(chiudiButton, &QPushButton::clicked, this, &QDialog::close);
}

// The name the operator knows the document by: a work file of the program
// ("lettere-4711@host-radA1B2C.tmp Conferimento incarico di Rossi.pdf") by the document it holds.
QString VisualizzatorePdf::nomeDocumento(const QString &file)
{
    static const QRegularExpression work(QStringLiteral("^\\w+-\\d+@.*?-rad[0-9A-F]+\\.tmp\\s*"));
    QString name = QFileInfo(file).fileName();
    name.remove(work);
    return QFileInfo(name).completeBaseName().trimmed().isEmpty() ? QStringLiteral("Documento") : name;
}

bool VisualizzatorePdf::apri(const QString &file, QString &errorText)
{
    const QString name = nomeDocumento(file);
    switch (m_document->load(file)) {
    case QPdfDocument::Error::None:
        break;
    case QPdfDocument::Error::FileNotFound:
        errorText = QStringLiteral("Impossibile trovare il file: ") + file;
        return false;
    case QPdfDocument::Error::IncorrectPassword:
    case QPdfDocument::Error::UnsupportedSecurityScheme:
        errorText = QStringLiteral("Il file %1 è protetto e non può essere mostrato.").arg(file);
        return false;
    default:
        errorText = QStringLiteral("Il file %1 non è un documento PDF leggibile.").arg(file);
        return false;
    }
    m_file = file;
    setWindowTitle(QStringLiteral("Visualizzatore PDF - %1").arg(name));
    return true;
}

VisualizzatorePdf *VisualizzatorePdf::mostra(const QString &file, QString &errorText)
{
    auto *window = new VisualizzatorePdf;
    if (!window->apri(file, errorText)) {
        delete window;
        return nullptr;
    }
    window->setAttribute(Qt::WA_DeleteOnClose);
    // A viewer left open does not keep the program running once its main window is closed.
    window->setAttribute(Qt::WA_QuitOnClose, false);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

int VisualizzatorePdf::pageCount() const
{
    return m_document->pageCount();
}

bool VisualizzatorePdf::adattato() const
{
    return m_view->zoomMode() == QPdfView::ZoomMode::FitToWidth;
}

qreal VisualizzatorePdf::zoom() const
{
    if (!adattato() || pageCount() == 0)
        return m_view->zoomFactor();
    // The factor that fitting gives at the window's present width.
    const qreal pageWidth = m_document->pagePointSize(0).width() * logicalDpiX() / 72.0;
    const int room = m_view->viewport()->width() - m_view->documentMargins().left() - m_view->documentMargins().right();
    return pageWidth > 0 ? room / pageWidth : 1.0;
}

void VisualizzatorePdf::ingrandisci()
{
    const qreal now = zoom();
    const auto *next = std::find_if(std::begin(kZooms), std::end(kZooms), [now](qreal z) { return z > now * 1.01; });
    impostaZoom(next == std::end(kZooms) ? kZooms[std::size(kZooms) - 1] : *next);
}

void VisualizzatorePdf::riduci()
{
    const qreal now = zoom();
    const auto previous = std::find_if(std::rbegin(kZooms), std::rend(kZooms), [now](qreal z) { return z < now * 0.99; });
    impostaZoom(previous == std::rend(kZooms) ? kZooms[0] : *previous);
}

void VisualizzatorePdf::adatta()
{
    m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
}

void VisualizzatorePdf::impostaZoom(qreal factor)
{
    m_view->setZoomMode(QPdfView::ZoomMode::Custom);
    m_view->setZoomFactor(factor);
}

bool VisualizzatorePdf::stampa()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QFileInfo(m_file).fileName());
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, std::max(pageCount(), 1));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    stampaSu(printer);
    return true;
}

void VisualizzatorePdf::stampaSu(QPrinter &printer) const
{
    if (pageCount() == 0)
        return;
    const int first = printer.fromPage() > 0 ? printer.fromPage() : 1;
    const int last = printer.toPage() > 0 ? std::min(printer.toPage(), pageCount()) : pageCount();
    QPainter painter(&printer);
    const QRect area = painter.viewport();
    const qreal dpi = std::min(printer.resolution(), kMaxPrintDpi);
    for (int page = first; page <= last; ++page) {
        if (page != first)
            printer.newPage();
        const QSizeF points = m_document->pagePointSize(page - 1);
        const QImage image = m_document->render(page - 1, (points * dpi / 72.0).toSize());
        const QSize target = points.scaled(area.size(), Qt::KeepAspectRatio).toSize();
        const QPoint corner(area.x() + (area.width() - target.width()) / 2, area.y() + (area.height() - target.height()) / 2);
        painter.drawImage(QRect(corner, target), image);
    }
}
