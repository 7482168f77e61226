#include "platform/components/XmlDocument.h"

#include <QFile>
#include <QRegularExpression>

#include <functional>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

namespace {

const xmlChar *utf8(const QByteArray &bytes)
{
    return reinterpret_cast<const xmlChar *>(bytes.constData());
}

// The length of the character at i that XML 1.0 can hold (a surrogate pair is two units);
// 0 when it cannot.
int xmlCharacter(const QString &value, qsizetype i)
{
    const QChar c = value.at(i);
    const char16_t u = c.unicode();
    if (c.isHighSurrogate() && i + 1 < value.size() && value.at(i + 1).isLowSurrogate())
        return 2;
    if ((u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D) || u == 0xFFFE || u == 0xFFFF || c.isSurrogate())
        return 0;
    return 1;
}

// A value holding a character XML cannot write would make the document unreadable: such
// characters never reach it.
QByteArray xmlText(const QString &value)
{
    QString kept;
    kept.reserve(value.size());
    for (qsizetype i = 0; i < value.size();) {
        const int length = xmlCharacter(value, i);
        kept += value.mid(i, length);
        i += length == 0 ? 1 : length;
    }
    return kept.toUtf8();
}

QString fromXml(const xmlChar *text)
{
    return text ? QString::fromUtf8(reinterpret_cast<const char *>(text)) : QString();
}

QString takeXml(xmlChar *text)
{
    const QString result = fromXml(text);
    xmlFree(text);
    return result;
}

bool blankText(xmlNodePtr node)
{
    return (node->type == XML_TEXT_NODE) && xmlIsBlankNode(node);
}

void dropBlankText(xmlNodePtr node)
{
    for (xmlNodePtr child = node->children; child;) {
        xmlNodePtr next = child->next;
        if (blankText(child)) {
            xmlUnlinkNode(child);
            xmlFreeNode(child);
        } else if (child->type == XML_ELEMENT_NODE) {
            dropBlankText(child);
        }
        child = next;
    }
}

QString qualifiedName(xmlNodePtr node)
{
    const QString local = fromXml(node->name);
    if (node->ns && node->ns->prefix && (node->type == XML_ELEMENT_NODE || node->type == XML_ATTRIBUTE_NODE))
        return fromXml(node->ns->prefix) + QLatin1Char(':') + local;
    return local;
}

void silentErrors(void *, const char *, ...) {}

} // namespace

// ---- XmlNode ----

QString XmlNode::nodeName() const
{
    if (m_declaration)
        return QStringLiteral("xml");
    if (!m_node)
        return QString();
    switch (m_node->type) {
    case XML_TEXT_NODE: return QStringLiteral("#text");
    case XML_CDATA_SECTION_NODE: return QStringLiteral("#cdata-section");
    case XML_COMMENT_NODE: return QStringLiteral("#comment");
    case XML_DOCUMENT_NODE: return QStringLiteral("#document");
    default: return qualifiedName(m_node);
    }
}

QString XmlNode::text() const
{
    if (!m_node || (m_node->type == XML_DOCUMENT_NODE && !m_node->children))
        return QString();
    if (m_node->type == XML_DOCUMENT_NODE)
        return takeXml(xmlNodeGetContent(xmlDocGetRootElement(reinterpret_cast<xmlDocPtr>(m_node))));
    return takeXml(xmlNodeGetContent(m_node));
}

void XmlNode::setText(const QString &value)
{
    if (!m_node || m_node->type != XML_ELEMENT_NODE) {
        if (m_node)
            xmlNodeSetContentLen(m_node, nullptr, 0), xmlNodeAddContent(m_node, utf8(xmlText(value)));
        return;
    }
    while (m_node->children) {
        xmlNodePtr child = m_node->children;
        xmlUnlinkNode(child);
        xmlFreeNode(child);
    }
    if (!value.isEmpty())
        xmlAddChild(m_node, xmlNewDocText(m_node->doc, utf8(xmlText(value))));
}

QString XmlNode::xml() const
{
    if (m_declaration)
        return m_document->declarationText();
    if (!m_node)
        return QString();
    if (m_node->type == XML_DOCUMENT_NODE)
        return m_document->xml();
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlNodeDump(buffer, m_node->doc, m_node, 0, 0);
    const QString result = fromXml(xmlBufferContent(buffer));
    xmlBufferFree(buffer);
    return result;
}

QString XmlNode::getAttribute(const QString &name) const
{
    if (!m_node || m_node->type != XML_ELEMENT_NODE)
        return QString();
    xmlChar *value = xmlGetProp(m_node, utf8(name.toUtf8()));
    return value ? takeXml(value) : QString();
}

void XmlNode::setAttribute(const QString &name, const QString &value)
{
    if (m_node && m_node->type == XML_ELEMENT_NODE)
        xmlSetProp(m_node, utf8(name.toUtf8()), utf8(xmlText(value)));
}

int XmlNode::childCount() const
{
    if (!m_node || m_declaration)
        return 0;
    int count = m_node->type == XML_DOCUMENT_NODE && m_document->m_declaration ? 1 : 0;
    for (xmlNodePtr child = m_node->children; child; child = child->next)
        ++count;
    return count;
}

XmlNode XmlNode::childNodes(int index) const
{
    if (!m_node || m_declaration || index < 0)
        return XmlNode();
    if (m_node->type == XML_DOCUMENT_NODE && m_document->m_declaration) {
        if (index == 0)
            return XmlNode(m_document, nullptr, true);
        --index;
    }
    xmlNodePtr child = m_node->children;
    while (child && index-- > 0)
        child = child->next;
    return child ? XmlNode(m_document, child) : XmlNode();
}

XmlNode XmlNode::firstChild() const
{
    return childNodes(0);
}

XmlNode XmlNode::parentNode() const
{
    if (m_declaration)
        return m_document->documentNode();
    if (!m_node || !m_node->parent)
        return XmlNode();
    return XmlNode(m_document, m_node->parent);
}

XmlNode XmlNode::cloneNode(bool deep) const
{
    if (!m_node || m_node->type == XML_DOCUMENT_NODE)
        return XmlNode();
    xmlNodePtr copy = xmlDocCopyNode(m_node, m_node->doc, deep ? 1 : 2);
    if (!copy)
        return XmlNode();
    m_document->adopt(copy);
    return XmlNode(m_document, copy);
}

XmlNode XmlNode::appendChild(const XmlNode &child)
{
    if (!m_node || !child.m_node)
        return XmlNode();
    xmlNodePtr node = child.m_node;
    if (node->doc != m_node->doc) {
        xmlNodePtr copy = nullptr;
        if (xmlDOMWrapCloneNode(nullptr, node->doc, node, &copy, m_node->doc, m_node, 1, 0) != 0 || !copy)
            return XmlNode();
        node = copy;
    } else {
        xmlUnlinkNode(node);
    }
    node = xmlAddChild(m_node, node);
    if (node && node->type == XML_ELEMENT_NODE)
        xmlReconciliateNs(m_node->doc, node);
    return XmlNode(m_document, node);
}

void XmlNode::removeChild(const XmlNode &child)
{
    if (!child.m_node || child.m_node->parent != m_node)
        return;
    xmlUnlinkNode(child.m_node);
    m_document->adopt(child.m_node);
}

QList<XmlNode> XmlNode::selectNodes(const QString &xpath) const
{
    QList<XmlNode> result;
    if (!m_node || !m_document || !m_document->m_doc)
        return result;
    xmlXPathContextPtr context = xmlXPathNewContext(m_document->m_doc);
    if (!context)
        return result;
    for (const auto &binding : m_document->m_namespaces)
        xmlXPathRegisterNs(context, utf8(binding.first.toUtf8()), utf8(binding.second.toUtf8()));
    context->node = m_node;
    xmlXPathObjectPtr found = xmlXPathEvalExpression(utf8(xpath.toUtf8()), context);
    if (found && found->nodesetval) {
        for (int i = 0; i < found->nodesetval->nodeNr; ++i)
            result.append(XmlNode(m_document, found->nodesetval->nodeTab[i]));
    }
    if (found)
        xmlXPathFreeObject(found);
    xmlXPathFreeContext(context);
    return result;
}

XmlNode XmlNode::selectSingleNode(const QString &xpath) const
{
    const QList<XmlNode> nodes = selectNodes(xpath);
    return nodes.isEmpty() ? XmlNode() : nodes.first();
}

QList<XmlNode> XmlNode::getElementsByTagName(const QString &name) const
{
    QList<XmlNode> result;
    if (!m_node)
        return result;
    std::function<void(xmlNodePtr)> walk = [&](xmlNodePtr node) {
        for (xmlNodePtr child = node->children; child; child = child->next) {
            if (child->type != XML_ELEMENT_NODE)
                continue;
            if (name == QLatin1String("*") || qualifiedName(child) == name)
                result.append(XmlNode(m_document, child));
            walk(child);
        }
    };
    walk(m_node);
    return result;
}

// ---- XmlDocument ----

qsizetype XmlDocument::firstUnheld(const QString &text)
{
    for (qsizetype i = 0; i < text.size();) {
        const int length = xmlCharacter(text, i);
        if (length == 0)
            return i;
        i += length;
    }
    return -1;
}

XmlDocument::XmlDocument()
{
    xmlInitParser();
    m_doc = xmlNewDoc(utf8("1.0"));
}

XmlDocument::~XmlDocument()
{
    for (xmlNodePtr node : std::as_const(m_loose)) {
        if (!node->parent)
            xmlFreeNode(node);
    }
    if (m_doc)
        xmlFreeDoc(m_doc);
}

void XmlDocument::adopt(xmlNodePtr node)
{
    m_loose.insert(node);
}

bool XmlDocument::parse(const QByteArray &bytes)
{
    m_parseError.clear();
    xmlSetGenericErrorFunc(nullptr, silentErrors);
    xmlResetLastError();
    xmlDocPtr doc = xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc || !xmlDocGetRootElement(doc)) {
        const xmlError *error = xmlGetLastError();
        m_parseError = error && error->message ? QString::fromUtf8(error->message).trimmed()
                                               : QStringLiteral("documento XML non valido");
        if (doc)
            xmlFreeDoc(doc);
        return false;
    }
    for (xmlNodePtr node : std::as_const(m_loose)) {
        if (!node->parent)
            xmlFreeNode(node);
    }
    m_loose.clear();
    if (m_doc)
        xmlFreeDoc(m_doc);
    m_doc = doc;
    QByteArray head = bytes.left(64);
    if (head.startsWith("\xEF\xBB\xBF"))
        head.remove(0, 3);
    m_declaration = head.trimmed().startsWith("<?xml ");
    dropBlankText(reinterpret_cast<xmlNodePtr>(m_doc));
    return true;
}

bool XmlDocument::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_parseError = QStringLiteral("Impossibile aprire il file: ") + path;
        return false;
    }
    return parse(file.readAll());
}

bool XmlDocument::loadXML(const QString &text)
{
    QString source = text;
    if (!m_namespaces.isEmpty()) {
        // The prefixes of the bindings are declared on the first element of the text.
        static const QRegularExpression firstTag(QStringLiteral("<([A-Za-z_][\\w.:-]*)"));
        const QRegularExpressionMatch match = firstTag.match(source);
        if (match.hasMatch()) {
            QString declarations;
            for (const auto &binding : std::as_const(m_namespaces)) {
                if (!source.contains(QStringLiteral("xmlns:") + binding.first + QLatin1Char('=')))
                    declarations += QStringLiteral(" xmlns:%1=\"%2\"").arg(binding.first, binding.second.toHtmlEscaped());
            }
            source.insert(match.capturedEnd(), declarations);
        }
    }
    return parse(source.toUtf8());
}

void XmlDocument::setProperty(const QString &name, const QString &value)
{
    if (name.compare(QLatin1String("SelectionNamespaces"), Qt::CaseInsensitive) != 0)
        return;
    m_namespaces.clear();
    static const QRegularExpression binding(QStringLiteral("xmlns:([\\w.-]+)\\s*=\\s*(['\"])(.*?)\\2"));
    auto it = binding.globalMatch(value);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        m_namespaces.append({match.captured(1), match.captured(3)});
    }
}

QString XmlDocument::declarationText() const
{
    const QString encoding = m_doc && m_doc->encoding ? fromXml(m_doc->encoding) : QString();
    QString text = QStringLiteral("<?xml version=\"%1\"").arg(m_doc && m_doc->version ? fromXml(m_doc->version) : QStringLiteral("1.0"));
    if (!encoding.isEmpty())
        text += QStringLiteral(" encoding=\"%1\"").arg(encoding);
    return text + QStringLiteral("?>");
}

QString XmlDocument::xml() const
{
    if (!m_doc)
        return QString();
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, "UTF-8", m_declaration ? 0 : XML_SAVE_NO_DECL);
    xmlSaveDoc(save, m_doc);
    xmlSaveClose(save);
    const QString result = fromXml(xmlBufferContent(buffer));
    xmlBufferFree(buffer);
    return result;
}

bool XmlDocument::save(const QString &path) const
{
    if (!m_doc)
        return false;
    const QByteArray encoding = m_doc->encoding ? QByteArray(reinterpret_cast<const char *>(m_doc->encoding)) : QByteArray("UTF-8");
    xmlSaveCtxtPtr save = xmlSaveToFilename(QFile::encodeName(path).constData(), encoding.constData(),
                                            m_declaration ? 0 : XML_SAVE_NO_DECL);
    if (!save)
        return false;
    const long written = xmlSaveDoc(save, m_doc);
    return xmlSaveClose(save) >= 0 && written >= 0;
}

XmlNode XmlDocument::documentNode()
{
    return XmlNode(this, reinterpret_cast<xmlNodePtr>(m_doc));
}

XmlNode XmlDocument::documentElement()
{
    return XmlNode(this, m_doc ? xmlDocGetRootElement(m_doc) : nullptr);
}
