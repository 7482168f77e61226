#include "platform/components/PdfMerge.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <QFile>
#include <QFileInfo>
#include <exception>
#include <list>
#include <memory>

void PdfMerge::AddFile(const QString &list, const QString &path)
{
    m_lists[list.toLower()].append(path);
}

int PdfMerge::Count(const QString &list) const
{
    return int(m_lists.value(list.toLower()).size());
}

QString PdfMerge::Item(const QString &list, int n) const
{
    const QStringList files = m_lists.value(list.toLower());
    return n >= 1 && n <= files.size() ? files.at(n - 1) : QString();
}

bool PdfMerge::Merge(const QString &list, const QString &outputPath)
{
    QString current;
    try {
        QPDF output;
        output.emptyPDF();
        QPDFPageDocumentHelper pages(output);
        // The sources stay open until the merged file is written: its pages refer to them.
        std::list<std::shared_ptr<QPDF>> sources;
        for (const QString &file : m_lists.value(list.toLower())) {
            current = file;
            if (!QFileInfo(file).isFile())
                throw KvError(ErrorNumbers::FileNotFound, QStringLiteral("Impossibile trovare il file: ") + file);
            auto source = std::make_shared<QPDF>();
            const QByteArray name = QFile::encodeName(file);
            source->processFile(name.constData());
            for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(*source).getAllPages())
                pages.addPage(page, false);
            sources.push_back(source);
        }
        current = outputPath;
        // The writer keeps the name's pointer, not a copy, until it has written.
        const QByteArray outputName = QFile::encodeName(outputPath);
        QPDFWriter writer(output, outputName.constData());
        writer.write();
        return true;
    } catch (const KvError &) {
        throw;
    } catch (const std::exception &error) {
        throw KvError(ErrorNumbers::FileNotFound, QStringLiteral("Unione dei PDF non riuscita (%1): %2")
                                                      .arg(current, QString::fromLocal8Bit(error.what())));
    }
}
