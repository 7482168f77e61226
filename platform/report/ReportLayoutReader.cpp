#include "platform/report/ReportLayoutReader.h"
#include "platform/os/SystemErrorText.h"
#include "platform/data/ConnectionText.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QHash>
#include <QXmlStreamReader>

#include <cmath>
#include <limits>

namespace {

const QString kSource = QStringLiteral("Kestrova.ReportLayoutReader");

const QHash<QString, ReportSection::Kind> &sectionKinds()
{
    static const QHash<QString, ReportSection::Kind> kinds = {
        {QStringLiteral("reportheader"), ReportSection::ReportHeader},
        {QStringLiteral("reportfooter"), ReportSection::ReportFooter},
        {QStringLiteral("pageheader"), ReportSection::PageHeader},
        {QStringLiteral("pagefooter"), ReportSection::PageFooter},
        {QStringLiteral("groupheader"), ReportSection::GroupHeader},
        {QStringLiteral("groupfooter"), ReportSection::GroupFooter},
        {QStringLiteral("detail"), ReportSection::Detail},
    };
    return kinds;
}

const QHash<QString, ReportField::Kind> &fieldKinds()
{
    static const QHash<QString, ReportField::Kind> kinds = {
        {QStringLiteral("label"), ReportField::Label},       {QStringLiteral("field"), ReportField::Value},
        {QStringLiteral("subreport"), ReportField::Subreport}, {QStringLiteral("line"), ReportField::Line},
        {QStringLiteral("box"), ReportField::Box},           {QStringLiteral("image"), ReportField::Image},
    };
    return kinds;
}

const QHash<QString, QPageSize::PageSizeId> &pageSizes()
{
    static const QHash<QString, QPageSize::PageSizeId> sizes = {
        {QStringLiteral("a3"), QPageSize::A3},         {QStringLiteral("a4"), QPageSize::A4},
        {QStringLiteral("a5"), QPageSize::A5},         {QStringLiteral("letter"), QPageSize::Letter},
        {QStringLiteral("legal"), QPageSize::Legal},
    };
    return sizes;
}

} // namespace

ReportLayoutReader::ReportLayoutReader(QXmlStreamReader &xml, const QString &file, const ReportScope *scope)
    : m_xml(xml), m_file(file), m_scope(scope)
{
}

ReportDesign ReportLayoutReader::read(const QString &path, const QString &reportName, const ReportScope *scope)
{
    const QString file = ConnectionText::resolveExisting(path);
    if (file.isEmpty() || !QFileInfo(file).isFile())
        throw KvError(ErrorNumbers::FileNotFound, QStringLiteral("Il file di layout «%1» non esiste.").arg(path), kSource);
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly))
        throw KvError(ErrorNumbers::FileNotFound,
                      QStringLiteral("Il file di layout «%1» non si può leggere: %2").arg(file, SystemErrorText::italiano(input.errorString())), kSource);

    QXmlStreamReader xml(&input);
    ReportLayoutReader reader(xml, file, scope);
    ReportDesign design;
    design.file = file;
    bool found = false;
    if (xml.readNextStartElement()) {
        while (!found && xml.readNextStartElement()) {
            if (xml.name() == u"report"
                && xml.attributes().value(QLatin1String("name")).compare(reportName, Qt::CaseInsensitive) == 0) {
                reader.readReport(design);
                found = true;
            } else {
                xml.skipCurrentElement();
            }
        }
    }
    if (xml.hasError())
        reader.fail(SystemErrorText::italiano(xml.errorString()));
    if (!found)
        throw KvError(ErrorNumbers::InvalidCall,
                      QStringLiteral("Il file di layout «%1» non contiene il report «%2».").arg(file, reportName), kSource);
    return design;
}

void ReportLayoutReader::readReport(ReportDesign &design)
{
    checkAttributes({QStringLiteral("name"), QStringLiteral("font"), QStringLiteral("size")});
    design.name = attribute("name");
    m_reportName = design.name;
    m_fontFamily = attribute("font");
    m_fontSize = number("size", 9);
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() == u"page") {
            readPage(design);
        } else if (m_xml.name() == u"recordsource") {
            checkAttributes({});
            design.recordSource = m_xml.readElementText().trimmed();
        } else if (m_xml.name() == u"group") {
            checkAttributes({QStringLiteral("by"), QStringLiteral("sort")});
            ReportGroup group;
            try {
                group.by = ReportExpression::parse(attribute("by"));
            } catch (const KvError &error) {
                fail(error.description());
            }
            if (group.by.isEmpty())
                fail(QStringLiteral("il raggruppamento non dice su che cosa («by»)"));
            const QString sort = attribute("sort", QStringLiteral("none")).toLower();
            if (sort != u"none" && sort != u"ascending" && sort != u"descending")
                fail(QStringLiteral("ordinamento «%1» sconosciuto").arg(sort));
            group.sort = sort == u"ascending" ? ReportGroup::Ascending : sort == u"descending" ? ReportGroup::Descending : ReportGroup::Unsorted;
            design.groups.push_back(std::move(group));
            m_xml.skipCurrentElement();
        } else if (m_xml.name() == u"section") {
            readSection(design);
        } else {
            fail(QStringLiteral("elemento «%1» sconosciuto").arg(m_xml.name()));
        }
    }
    for (const auto &section : design.sections) {
        const bool grouped = section->kind() == ReportSection::GroupHeader || section->kind() == ReportSection::GroupFooter;
        if (grouped && (section->group() < 0 || section->group() >= int(design.groups.size())))
            throw KvError(ErrorNumbers::InvalidCall,
                          QStringLiteral("La sezione «%1» del report «%2» nel file «%3» si riferisce al raggruppamento %4, "
                                         "che il report non definisce.")
                              .arg(section->name(), design.name, m_file)
                              .arg(section->group()),
                          kSource);
        // A section drawn taller than the page is a slip of the layout: split over pages, it
        // would print a page for every page-height of it, for every record.
        const double page = design.pageTwips().height() - design.margins.top() - design.margins.bottom();
        if (section->height() > page)
            throw KvError(ErrorNumbers::InvalidCall,
                          QStringLiteral("La sezione «%1» del report «%2» nel file «%3» è alta %4 twip, più della pagina "
                                         "stampabile (%5 twip).")
                              .arg(section->name(), design.name, m_file)
                              .arg(section->height())
                              .arg(std::max(0.0, page), 0, 'f', 0),
                          kSource);
    }
}

void ReportLayoutReader::readPage(ReportDesign &design)
{
    checkAttributes({QStringLiteral("size"), QStringLiteral("orientation"), QStringLiteral("left"), QStringLiteral("top"),
                     QStringLiteral("right"), QStringLiteral("bottom")});
    const QString size = attribute("size", QStringLiteral("A4")).toLower();
    if (!pageSizes().contains(size))
        fail(QStringLiteral("formato di pagina «%1» sconosciuto").arg(size));
    design.pageSize = QPageSize(pageSizes().value(size));
    const QString orientation = attribute("orientation", QStringLiteral("portrait")).toLower();
    if (orientation != u"portrait" && orientation != u"landscape")
        fail(QStringLiteral("orientamento «%1» sconosciuto").arg(orientation));
    design.orientation = orientation == u"landscape" ? QPageLayout::Landscape : QPageLayout::Portrait;
    const QMarginsF margins = design.margins;
    design.margins = QMarginsF(twips("left", int(margins.left())), twips("top", int(margins.top())),
                               twips("right", int(margins.right())), twips("bottom", int(margins.bottom())));
    m_xml.skipCurrentElement();
}

void ReportLayoutReader::readSection(ReportDesign &design)
{
    checkAttributes({QStringLiteral("name"), QStringLiteral("kind"), QStringLiteral("height"), QStringLiteral("visible"),
                     QStringLiteral("group"), QStringLiteral("newPage"), QStringLiteral("repeat")});
    const QString kind = attribute("kind").toLower();
    if (!sectionKinds().contains(kind))
        fail(QStringLiteral("tipo di sezione «%1» sconosciuto").arg(kind));
    const ReportSection::Kind sectionKind = sectionKinds().value(kind);
    const bool grouped = sectionKind == ReportSection::GroupHeader || sectionKind == ReportSection::GroupFooter;
    auto section = std::make_unique<ReportSection>(attribute("name"), sectionKind, grouped ? twips("group", 0) : -1,
                                                   design.name);
    section->setHeight(twips("height", 0));
    section->setVisible(flag("visible", true));
    const QString newPage = attribute("newPage", QStringLiteral("none")).toLower();
    if (newPage != u"none" && newPage != u"before" && newPage != u"after" && newPage != u"both")
        fail(QStringLiteral("valore «%1» di newPage sconosciuto").arg(newPage));
    section->setNewPage(newPage == u"before" || newPage == u"both", newPage == u"after" || newPage == u"both");
    section->setRepeated(flag("repeat", false));
    if (section->repeated() && sectionKind != ReportSection::GroupHeader)
        fail(QStringLiteral("solo un'intestazione di gruppo si ripete sulle pagine («repeat»)"));
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() != u"field")
            fail(QStringLiteral("elemento «%1» sconosciuto in una sezione").arg(m_xml.name()));
        readField(*section);
    }
    design.sections.push_back(std::move(section));
}

void ReportLayoutReader::readField(ReportSection &section)
{
    checkAttributes({QStringLiteral("name"), QStringLiteral("kind"), QStringLiteral("left"), QStringLiteral("top"),
                     QStringLiteral("width"), QStringLiteral("height"), QStringLiteral("font"), QStringLiteral("size"),
                     QStringLiteral("bold"), QStringLiteral("italic"), QStringLiteral("underline"),
                     QStringLiteral("align"), QStringLiteral("canGrow"), QStringLiteral("canShrink"),
                     QStringLiteral("picture"), QStringLiteral("visible")});
    const QString kind = attribute("kind", QStringLiteral("field")).toLower();
    if (!fieldKinds().contains(kind))
        fail(QStringLiteral("tipo di campo «%1» sconosciuto").arg(kind));
    auto field = std::make_unique<ReportField>(attribute("name"), fieldKinds().value(kind), m_scope);
    field->setLeft(twips("left", 0));
    field->setTop(twips("top", 0));
    field->setWidth(twips("width", 0));
    field->setHeight(twips("height", 0));
    field->setCanGrow(flag("canGrow", false));
    field->setCanShrink(flag("canShrink", false));
    field->setVisible(flag("visible", true));
    field->setPicture(attribute("picture"));

    const QString align = attribute("align", QStringLiteral("left")).toLower();
    if (align != u"left" && align != u"center" && align != u"right")
        fail(QStringLiteral("allineamento «%1» sconosciuto").arg(align));
    field->setAlignment(align == u"center" ? Qt::AlignHCenter : align == u"right" ? Qt::AlignRight : Qt::AlignLeft);

    const QString family = attribute("font", m_fontFamily);
    QFont font = family.isEmpty() ? QFont() : QFont(family);
    // Twips as pixels: the same measure on the screen, in a PDF and on a printer.
    font.setPixelSize(std::max(1, int(std::lround(number("size", m_fontSize) * 20))));
    font.setBold(flag("bold", false));
    font.setItalic(flag("italic", false));
    font.setUnderline(flag("underline", false));
    font.setHintingPreference(QFont::PreferNoHinting);
    // No ligatures: a PDF's text is then searched and copied as written.
    font.setStyleStrategy(QFont::PreferNoShaping);
    field->setFont(font);

    const qint64 line = m_xml.lineNumber();
    const QString text = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    if (m_xml.hasError())
        fail(SystemErrorText::italiano(m_xml.errorString()));
    try {
        field->setText(text);
    } catch (const KvError &error) {
        throw KvError(ErrorNumbers::InvalidCall,
                      QStringLiteral("Il campo «%1» del report «%2» nel file «%3» (riga %4): %5")
                          .arg(field->name(), m_reportName, m_file)
                          .arg(line)
                          .arg(error.description()),
                      kSource);
    }
    if (field->kind() == ReportField::Image) {
        const QString picture = QFileInfo(m_file).dir().filePath(text.trimmed());
        QImage image;
        if (text.trimmed().isEmpty() || !image.load(picture))
            throw KvError(ErrorNumbers::FileNotFound,
                          QStringLiteral("L'immagine «%1» del campo «%2» del report «%3» non si può leggere.")
                              .arg(picture, field->name(), m_reportName),
                          kSource);
        field->setImage(image);
    }
    section.addField(std::move(field));
}

void ReportLayoutReader::checkAttributes(const QStringList &known)
{
    for (const QXmlStreamAttribute &attribute : m_xml.attributes()) {
        if (!known.contains(attribute.name().toString()))
            fail(QStringLiteral("attributo «%1» sconosciuto in «%2»").arg(attribute.name(), m_xml.name()));
    }
}

QString ReportLayoutReader::attribute(const char *name, const QString &fallback) const
{
    const QLatin1String key(name);
    return m_xml.attributes().hasAttribute(key) ? m_xml.attributes().value(key).toString() : fallback;
}

double ReportLayoutReader::number(const char *name, double fallback) const
{
    const QString text = attribute(name);
    if (text.isEmpty())
        return fallback;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0)
        fail(QStringLiteral("«%1» non è un numero valido per «%2»").arg(text, QLatin1String(name)));
    return value;
}

int ReportLayoutReader::twips(const char *name, int fallback) const
{
    // number() refuses what is negative or not finite; the top is checked before the
    // conversion, which is undefined beyond it.
    const double value = std::nearbyint(number(name, fallback));
    if (value > std::numeric_limits<int>::max())
        fail(QStringLiteral("«%1» è troppo grande per «%2»").arg(attribute(name), QLatin1String(name)));
    return int(value);
}

bool ReportLayoutReader::flag(const char *name, bool fallback) const
{
    const QString text = attribute(name).toLower();
    if (text.isEmpty())
        return fallback;
    if (text == u"true" || text == u"1")
        return true;
    if (text == u"false" || text == u"0")
        return false;
    fail(QStringLiteral("«%1» non vale true o false per «%2»").arg(text, QLatin1String(name)));
}

void ReportLayoutReader::fail(const QString &reason) const
{
    throw KvError(ErrorNumbers::InvalidCall,
                  QStringLiteral("Il file di layout «%1» non è valido alla riga %2: %3.").arg(m_file).arg(m_xml.lineNumber()).arg(reason),
                  kSource);
}
