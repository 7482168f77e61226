#pragma once

#include <QDialog>

class QPdfDocument;
class QPdfView;
class QPrinter;

// A PDF the program made, shown in a window of its own: for a desktop that has no viewer
// for PDF files, or whose viewer does not start. Pages scroll one below the other.
class VisualizzatorePdf : public QDialog
{
    Q_OBJECT
public:
    explicit VisualizzatorePdf(QWidget *parent = nullptr);

    // Loads the file; false with the reason, in Italian, when it cannot be read as a PDF.
    bool apri(const QString &file, QString &errorText);
    // The file in a new window that goes when it is closed; nullptr with the reason.
    static VisualizzatorePdf *mostra(const QString &file, QString &errorText);

    QString file() const { return m_file; }
    // The document's name for the title, without the marks of a work file.
    static QString nomeDocumento(const QString &file);
    int pageCount() const;
    // The zoom factor, 1 for the real size; fitting follows the window's width.
    qreal zoom() const;
    bool adattato() const;
    void ingrandisci();
    void riduci();
    void adatta();

    // Asks for the printer; false when cancelled.
    bool stampa();
    // Every page, or the printer's range, one a sheet, scaled to fit it.
    void stampaSu(QPrinter &printer) const;

private:
    void impostaZoom(qreal factor);

    QPdfDocument *m_document;
    QPdfView *m_view;
    QString m_file;
};
