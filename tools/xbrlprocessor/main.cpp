// XbrlProcessor <processor folder> <instance> <result file>
// The stand-in of the XBRL processor: the instance is read with libxml2 and checked for
// what holds without the taxonomy's schemas (well-formed, every contextRef and unitRef
// names a context or unit of the instance). The result file holds "message" elements with
// a "type" attribute; one message saying "Successfully validated" means success.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

std::string escaped(const std::string &text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string attribute(xmlNodePtr node, const char *name)
{
    xmlChar *value = xmlGetProp(node, reinterpret_cast<const xmlChar *>(name));
    std::string text = value ? reinterpret_cast<const char *>(value) : "";
    xmlFree(value);
    return text;
}

void walk(xmlNodePtr node, std::set<std::string> &contexts, std::set<std::string> &units,
          std::vector<std::pair<std::string, std::string>> &references)
{
    for (xmlNodePtr child = node; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        const std::string name = reinterpret_cast<const char *>(child->name);
        if (name == "context")
            contexts.insert(attribute(child, "id"));
        else if (name == "unit")
            units.insert(attribute(child, "id"));
        if (xmlHasProp(child, reinterpret_cast<const xmlChar *>("contextRef")))
            references.emplace_back("contextRef", attribute(child, "contextRef"));
        if (xmlHasProp(child, reinterpret_cast<const xmlChar *>("unitRef")))
            references.emplace_back("unitRef", attribute(child, "unitRef"));
        walk(child->children, contexts, units, references);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "uso: XbrlProcessor <cartella> <istanza> <risultato>\n");
        return 2;
    }
    std::vector<std::pair<std::string, std::string>> messages;
    xmlDocPtr document = xmlReadFile(argv[2], nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!document) {
        const xmlError *error = xmlGetLastError();
        messages.emplace_back("error", std::string("Documento non ben formato: ") + (error && error->message ? error->message : argv[2]));
    } else {
        std::set<std::string> contexts, units;
        std::vector<std::pair<std::string, std::string>> references;
        walk(xmlDocGetRootElement(document), contexts, units, references);
        for (const auto &[kind, id] : references)
            if ((kind == "contextRef" && !contexts.count(id)) || (kind == "unitRef" && !units.count(id)))
                messages.emplace_back("error", kind + " non definito: " + id);
        xmlFreeDoc(document);
    }
    if (messages.empty())
        messages.emplace_back("info", "Successfully validated");
    FILE *out = std::fopen(argv[3], "w");
    if (!out)
        return 1;
    std::fputs("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<result>\n", out);
    for (const auto &[type, text] : messages)
        std::fprintf(out, "  <message type=\"%s\">%s</message>\n", type.c_str(), escaped(text).c_str());
    std::fputs("</result>\n", out);
    std::fclose(out);
    return messages.front().first == "info" ? 0 : 1;
}
