#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QSpinBox;
class ReportControl;

// The preview of a rendered report: one page at a time, zoom, print and save as PDF.
class ReportPreview : public QDialog
{
    Q_OBJECT
public:
    // The report must be rendered already.
    explicit ReportPreview(ReportControl *report, QWidget *parent = nullptr);

    // What the navigator's preview and print buttons do with a print form's report
    // object: render it, then show it or print it. A failure is reported to the error
    // reporter (kind 1) and nothing is shown.
    static void preview(QObject *report);
    static void print(QObject *report);
    // Renders the report; a render that lasts more than a second shows the pages laid
    // out so far and a way to stop. False when the operator stopped it (no pages then);
    // any other failure is thrown.
    static bool renderWithProgress(ReportControl *report, QWidget *parent);

    int pageCount() const { return m_pageCount; }
    int currentPage() const { return m_page; }
    void showPage(int page);
    int zoom() const { return m_zoom; }
    // Percent of the real size.
    void setZoom(int percent);

    // Asks for the file; false when cancelled or when writing failed (the operator is told).
    bool savePdf();
    // The file that savePdf proposes: the printout's name in the folder of the last save.
    QString proposedFile() const;
    bool printReport();

private:
    static ReportControl *rendered(QObject *object, const QString &procedure);
    static bool printWithDialog(ReportControl *report, QWidget *parent);
    void refresh();

    ReportControl *m_report;
    int m_pageCount = 0;
    int m_page = 1;
    int m_zoom = 100;
    QSpinBox *m_pageBox;
    QLabel *m_image;
    QComboBox *m_zoomBox;
};
