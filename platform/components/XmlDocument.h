#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <memory>

struct _xmlNode;
struct _xmlDoc;

class XmlDocument;

// A node of an XmlDocument; valid while its document lives. A null node answers
// isNull() and every member gives an empty answer.
class XmlNode
{
public:
    XmlNode() = default;

    bool isNull() const { return m_node == nullptr && !m_declaration; }
    QString nodeName() const;
    // The concatenated text of the node and its descendants.
    QString text() const;
    // Replaces the content by one text node; the value is kept as written (escaped on
    // output), but for the characters XML 1.0 cannot hold, which are left out (so also
    // in attributes).
    void setText(const QString &value);
    QString xml() const;
    QString getAttribute(const QString &name) const;
    void setAttribute(const QString &name, const QString &value);
    XmlNode firstChild() const;
    XmlNode parentNode() const;
    int childCount() const;
    // 0-based.
    XmlNode childNodes(int index) const;
    // Deep copy, not yet in the tree.
    XmlNode cloneNode(bool deep) const;
    // A node of another document is copied into this one, its prefixes resolved against the
    // new parent; the appended node is given back.
    XmlNode appendChild(const XmlNode &child);
    void removeChild(const XmlNode &child);
    XmlNode selectSingleNode(const QString &xpath) const;
    QList<XmlNode> selectNodes(const QString &xpath) const;
    QList<XmlNode> getElementsByTagName(const QString &name) const;

private:
    friend class XmlDocument;
    XmlNode(XmlDocument *document, _xmlNode *node, bool declaration = false)
        : m_document(document), m_node(node), m_declaration(declaration) {}

    XmlDocument *m_document = nullptr;
    _xmlNode *m_node = nullptr;
    bool m_declaration = false;
};

// An XML document over libxml2. Two rules hold as the report writer relies on them: an XML
// declaration counts as the document's first child node, and text nodes holding only white
// space are dropped when a document is loaded.
class XmlDocument
{
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(const XmlDocument &) = delete;
    XmlDocument &operator=(const XmlDocument &) = delete;

    // The position of the first character of the text that XML 1.0 cannot hold, -1 when it
    // holds them all: not most control characters, U+FFFE, U+FFFF or a lone surrogate, not
    // even as a character reference. The writer leaves such characters out.
    static qsizetype firstUnheld(const QString &text);

    bool load(const QString &path);
    // Prefixes bound by SelectionNamespaces are known to the parse, so that a fragment cut
    // out of a document that declared them reads back.
    bool loadXML(const QString &text);
    bool save(const QString &path) const;
    // "SelectionNamespaces": "xmlns:p='uri' xmlns:q='uri'".
    void setProperty(const QString &name, const QString &value);
    QString parseError() const { return m_parseError; }

    XmlNode documentNode();
    XmlNode documentElement();
    int childCount() { return documentNode().childCount(); }
    XmlNode childNodes(int index) { return documentNode().childNodes(index); }
    XmlNode firstChild() { return documentNode().firstChild(); }
    XmlNode selectSingleNode(const QString &xpath) { return documentNode().selectSingleNode(xpath); }
    QList<XmlNode> selectNodes(const QString &xpath) { return documentNode().selectNodes(xpath); }
    QList<XmlNode> getElementsByTagName(const QString &name) { return documentNode().getElementsByTagName(name); }
    XmlNode appendChild(const XmlNode &child) { return documentNode().appendChild(child); }
    QString xml() const;

private:
    friend class XmlNode;
    bool parse(const QByteArray &bytes);
    void adopt(_xmlNode *node);
    QString declarationText() const;

    _xmlDoc *m_doc = nullptr;
    bool m_declaration = false;
    QList<QPair<QString, QString>> m_namespaces;
    QSet<_xmlNode *> m_loose;
    QString m_parseError;
};
