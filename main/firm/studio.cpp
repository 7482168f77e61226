/*
 * Turns the leading "&" of a firm's path into a flag when the path is set, and uses that flag to
 * build the full file name.
 */
#include "main/firm/studio.h"

namespace {

void assignPath(const QString &text, QString &path, bool &forced)
{
    forced = false;
    // "&C:/a.db" gives "C:/a.db" and true; "b.db" stays as it is and gives false.
    if (!text.isEmpty() && text.at(0) == QLatin1Char('&')) {
        path = text.mid(1);
        forced = true;
    } else {
        path = text;
    }
}

QString resolved(const QString &path, bool forced, const QString &databaseFolder)
{
    return forced ? path : databaseFolder + path;
}

} // namespace

void studio::setArt(const QString &art)
{
    m_art = art.isEmpty() ? QStringLiteral("501") : art.trimmed();
}

void studio::setPath(const QString &path)
{
    assignPath(path, m_path, PathForzato);
}

void studio::setPathRegarch(const QString &path)
{
    assignPath(path, m_pathRegarch, PathRegarchForzato);
}

QString studio::percorsoDatabase(const QString &databaseFolder) const
{
    return resolved(m_path, PathForzato, databaseFolder);
}

QString studio::percorsoRegarch(const QString &databaseFolder) const
{
    return resolved(m_pathRegarch, PathRegarchForzato, databaseFolder);
}

void studio::copiaDa(const studio &other)
{
    Codice = other.Codice;
    Nome = other.Nome;
    setPath(other.Path());
    // Path() comes without its mark, so setPath has just cleared the flag that this line restores.
    PathForzato = other.PathForzato;
    setPathRegarch(other.PathRegarch());
    PathRegarchForzato = other.PathRegarchForzato;
    setArt(other.Art());
}
