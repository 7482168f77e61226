/*
 * Loads small documents from text, queries and changes their nodes, and reads saved files back to
 * compare what they hold. Prefixes in a path expression are resolved through the
 * SelectionNamespaces property, which is set on each document that needs it before loading. Nodes
 * are handles: changing one changes the document it belongs to.
 */
#include "platform/components/XmlDocument.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string_view>

namespace {

const char *kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<?xml-stylesheet type=\"text/xsl\" href=\"fincatura.xsl\"?>\n"
    "<xbrli:xbrl xmlns:xbrli=\"urn:x:i\" xmlns:p-common=\"urn:x:c\">\n"
    "  <link/>\n"
    "</xbrli:xbrl>\n";

// One binding uses single quotes and the other double, so both have to be understood.
const char *kBindings = "xmlns:xbrli='urn:x:i' xmlns:p-common=\"urn:x:c\"";

TEST(XmlDocument, DeclarationIsTheFirstChildAndBlankTextIsDropped)
{
    XmlDocument document;
    ASSERT_TRUE(document.loadXML(QString::fromUtf8(kHeader)));
    // The declaration, the stylesheet instruction and the root make three; the line breaks between
    // them are not counted.
    ASSERT_EQ(document.childCount(), 3);
    EXPECT_EQ(document.childNodes(0).nodeName(), "xml");
    EXPECT_EQ(document.childNodes(1).nodeName(), "xml-stylesheet");
    const XmlNode root = document.childNodes(2);
    EXPECT_EQ(root.nodeName(), "xbrli:xbrl");
    EXPECT_EQ(root.childCount(), 1) << "white space between elements is not a node";

    XmlDocument bare;
    ASSERT_TRUE(bare.loadXML(QStringLiteral("<a> <b/> </a>")));
    EXPECT_EQ(bare.childCount(), 1);
    EXPECT_EQ(bare.childNodes(0).nodeName(), "a");
    // A text loaded without a declaration does not gain one when written.
    EXPECT_FALSE(bare.xml().contains(QStringLiteral("<?xml ")));
}

TEST(XmlDocument, SelectsUnderTheBindingsAndKeepsTextAsWritten)
{
    XmlDocument document;
    document.setProperty(QStringLiteral("SelectionNamespaces"), QString::fromLatin1(kBindings));
    ASSERT_TRUE(document.loadXML(QStringLiteral(
        "<r xmlns:xbrli='urn:x:i' xmlns:p-common='urn:x:c'><xbrli:context id='A'/><xbrli:context id='B'/>"
        "<p-common:TIMEPROD contextRef='A'/></r>")));
    EXPECT_EQ(document.selectNodes(QStringLiteral("//xbrli:context")).size(), 2);
    EXPECT_EQ(document.selectSingleNode(QStringLiteral("//xbrli:context[@id='B']")).getAttribute(QStringLiteral("id")), "B");
    EXPECT_TRUE(document.selectSingleNode(QStringLiteral("//xbrli:context[@id='C']")).isNull());
    XmlNode fact = document.selectSingleNode(QStringLiteral("//*[@contextRef='A']"));
    ASSERT_EQ(fact.nodeName(), "p-common:TIMEPROD");
    // Markup characters in the text must be escaped on saving, or the file could not be loaded
    // again.
    fact.setText(QStringLiteral("Rossi & Figli <s.n.c.> l'ente"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.xml"));
    ASSERT_TRUE(document.save(path));
    XmlDocument reread;
    // The bindings are a property of the document object, so the second document is given its own.
    reread.setProperty(QStringLiteral("SelectionNamespaces"), QString::fromLatin1(kBindings));
    ASSERT_TRUE(reread.load(path));
    EXPECT_EQ(reread.selectSingleNode(QStringLiteral("//p-common:TIMEPROD")).text(), "Rossi & Figli <s.n.c.> l'ente");
}

TEST(XmlDocument, AFragmentWithBoundPrefixesReparsesAndMovesIntoAnotherDocument)
{
    XmlDocument header;
    header.setProperty(QStringLiteral("SelectionNamespaces"), QString::fromLatin1(kBindings));
    ASSERT_TRUE(header.loadXML(QString::fromUtf8(kHeader)));

    XmlDocument scratch;
    scratch.setProperty(QStringLiteral("SelectionNamespaces"), QString::fromLatin1(kBindings));
    // The fragment uses xbrli without declaring it; the bindings set above supply it.
    ASSERT_TRUE(scratch.loadXML(QStringLiteral("<xml><xbrli:context id='X'><xbrli:entity>1</xbrli:entity></xbrli:context></xml>")));
    // The first step reaches the xml wrapper, the second the context inside it.
    XmlNode context = scratch.firstChild().firstChild();
    ASSERT_EQ(context.nodeName(), "xbrli:context");
    context.setAttribute(QStringLiteral("id"), QStringLiteral("CTX_1"));

    XmlNode root = header.childNodes(2);
    root.appendChild(context);
    root.appendChild(root.firstChild().cloneNode(true));
    // One link at the start, plus the context from the other document, plus a copy of the link.
    EXPECT_EQ(root.childCount(), 3);
    const XmlNode moved = header.selectSingleNode(QStringLiteral("//xbrli:context[@id='CTX_1']/xbrli:entity"));
    EXPECT_EQ(moved.text(), "1");
    // Only the context moves; its wrapper stays out of the header document.
    EXPECT_FALSE(header.xml().contains(QStringLiteral("<xml>")));
    EXPECT_EQ(header.xml().count(QStringLiteral("xmlns:xbrli")), 1) << "the root's declaration serves the appended context";

    XmlDocument broken;
    EXPECT_FALSE(broken.loadXML(QStringLiteral("<a><b></a>")));
    EXPECT_FALSE(broken.parseError().isEmpty());
    EXPECT_FALSE(broken.load(QStringLiteral("/nonexistent/x.xml")));
}

// What a text or attribute holds never makes the written document unreadable: the
// characters XML 1.0 forbids are left out, every other one is kept.
TEST(XmlDocument, TheWriterNeverWritesACharacterXmlForbids)
{
    // Takes the length from the view, so a U+0000 inside the text does not end it.
    const auto text = [](std::u16string_view units) {
        return QString(reinterpret_cast<const QChar *>(units.data()), static_cast<qsizetype>(units.size()));
    };
    // Each value is paired with what must remain. The length 9 is given because that text holds a
    // U+0000, at which it would otherwise end. D800 alone is half of a surrogate pair and is
    // dropped, while U+1F600 is a whole pair and stays.
    const struct
    {
        std::u16string_view value;
        std::u16string_view kept;
    } cases[] = {
        {u"Rossi\u0001Mario", u"RossiMario"},
        {std::u16string_view(u"a\u000Bb\u000Cc\u001Fd\0e", 9), u"abcde"},
        {u"\uFFFEx\uFFFF", u"x"},
        {u"y\xD800z", u"yz"},
        {u"riga\tuno\ndue \u00E8 \u20AC \U0001F600 \u0395\u043C", u"riga\tuno\ndue \u00E8 \u20AC \U0001F600 \u0395\u043C"},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.xml"));
    // The same value goes into a text and into an attribute, as both have to be filtered, and the
    // file is overwritten on each round.
    for (const auto &c : cases) {
        const QString value = text(c.value);
        XmlDocument document;
        ASSERT_TRUE(document.loadXML(QStringLiteral("<r><f/></r>")));
        XmlNode fact = document.selectSingleNode(QStringLiteral("//f"));
        fact.setText(value);
        fact.setAttribute(QStringLiteral("nota"), value);
        ASSERT_TRUE(document.save(path));
        XmlDocument reread;
        ASSERT_TRUE(reread.load(path)) << reread.parseError().toStdString();
        const XmlNode back = reread.selectSingleNode(QStringLiteral("//f"));
        EXPECT_EQ(back.text(), text(c.kept)) << value.toStdString();
        // An attribute's own white space is normalised by any reader; its letters are kept.
        EXPECT_EQ(back.getAttribute(QStringLiteral("nota")).remove(QRegularExpression(QStringLiteral("\\s"))),
                  text(c.kept).remove(QRegularExpression(QStringLiteral("\\s"))));
    }
}

} // namespace
