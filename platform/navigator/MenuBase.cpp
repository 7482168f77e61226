/*
 * Splits a menu link into kind and target, then hands the target to the navigator call for that
 * kind; an address that parse rejects does nothing.
 */
#include "platform/navigator/MenuBase.h"
#include "platform/navigator/Navigator.h"

#include <QUrl>

MenuBase::Link MenuBase::parse(const QString &address)
{
    static const QLatin1String marker("#kv:");
    const int at = address.indexOf(marker);
    if (at < 0)
        return {};
    // Decoded before the split, so an encoded colon separates too: "#kv:Grid:My%20List" gives kind
    // "grid" and target "My List".
    const QString link = QUrl::fromPercentEncoding(address.mid(at + marker.size()).toUtf8());
    const int colon = link.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        return {};
    const QString kind = link.left(colon).toLower();
    const QString target = link.mid(colon + 1).trimmed();
    static const QStringList kinds{QStringLiteral("menu"), QStringLiteral("grid"), QStringLiteral("class"),
                                   QStringLiteral("form"), QStringLiteral("file")};
    if (!kinds.contains(kind) || target.isEmpty())
        return {};
    return {kind, target};
}

bool MenuBase::ExecuteUrl(const QString &address)
{
    const Link link = parse(address);
    if (link.kind.isEmpty())
        return false;
    if (link.kind == QLatin1String("menu"))
        m_navigator->OpenMenuPage(link.target);
    else if (link.kind != QLatin1String("file"))
        m_navigator->openFromMenu(link.kind, link.target);
    else
        m_navigator->openProgramFile(link.target);
    // True says the address was a link, not that its target opened: the navigator's calls return
    // nothing.
    return true;
}
