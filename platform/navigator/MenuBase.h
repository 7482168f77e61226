#pragma once

#include <QString>

class Navigator;

// The menu object of one menu page: carries out the page's links.
class MenuBase
{
public:
    MenuBase(Navigator *navigator, const QString &page) : m_navigator(navigator), m_page(page) {}

    // Carries out a menu link ("#kv:menu:<page>", "#kv:grid:<grid class>", "#kv:class:<class>",
    // "#kv:form:<form>", "#kv:file:<path in the program folder>"); answers False for any other
    // address, which is ignored.
    bool ExecuteUrl(const QString &address);
    const QString &page() const { return m_page; }

    struct Link
    {
        QString kind;     // "menu", "grid", "class", "form", "file"; "" when the address is no link
        QString target;
    };
    static Link parse(const QString &address);

private:
    Navigator *m_navigator;
    QString m_page;
};
