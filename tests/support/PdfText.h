#pragma once

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <QStringList>
#include <memory>
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-page.h>
#include <vector>

// What a PDF file really says, read back with poppler.
namespace PdfText {

struct Word
{
    QString text;
    double x = 0;
    double y = 0;   // points from the top of the page
    double width = 0;
    // The font's name as the file gives it ("DejaVuSans-Bold") and its size in points.
    QString font;
    double size = 0;
};

inline QString fromUstring(const poppler::ustring &text)
{
    const std::vector<char> bytes = text.to_utf8();
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

// The text of each page, blanks and line ends folded to single blanks.
inline QStringList pages(const QString &file)
{
    QStringList texts;
    std::unique_ptr<poppler::document> document(poppler::document::load_from_file(file.toStdString()));
    if (!document)
        return texts;
    for (int i = 0; i < document->pages(); ++i) {
        std::unique_ptr<poppler::page> page(document->create_page(i));
        texts << fromUstring(page->text()).simplified();
    }
    return texts;
}

inline std::vector<Word> words(const QString &file, int page)
{
    std::vector<Word> found;
    std::unique_ptr<poppler::document> document(poppler::document::load_from_file(file.toStdString()));
    if (!document || page >= document->pages())
        return found;
    std::unique_ptr<poppler::page> content(document->create_page(page));
    for (const poppler::text_box &box : content->text_list(poppler::page::text_list_include_font))
        found.push_back({fromUstring(box.text()), box.bbox().x(), box.bbox().y(), box.bbox().width(),
                         QString::fromStdString(box.get_font_name()), box.get_font_size()});
    return found;
}

// An A4 PDF with one page for each text, written on it large.
inline void write(const QString &file, const QStringList &texts)
{
    QDir().mkpath(QFileInfo(file).path());
    QPdfWriter writer(file);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    QFont font = painter.font();
    font.setPointSize(24);
    painter.setFont(font);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i > 0)
            writer.newPage();
        painter.drawText(QRect(0, 0, writer.width(), writer.height() / 4), Qt::AlignCenter, texts.at(i));
    }
}

} // namespace PdfText
