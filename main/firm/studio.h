#pragma once

#include <QString>

// One firm of the firm list "studio.ini". A path written with a leading "&" is a full
// path (forced); otherwise it is relative to the database folder.
class studio
{
public:
    // The section name: the firm code.
    QString Codice;
    QString Nome;
    bool PathForzato = false;
    bool PathRegarchForzato = false;

    // "" is stored as "501"; anything else trimmed.
    QString Art() const { return m_art; }
    void setArt(const QString &art);
    // Each clears its flag, then a leading "&" is dropped and sets it: a copy must assign
    // the path before the flag.
    QString Path() const { return m_path; }
    void setPath(const QString &path);
    QString PathRegarch() const { return m_pathRegarch; }
    void setPathRegarch(const QString &path);

    // The database files as the program opens them: a forced path as it is, else behind
    // the database folder (which ends with the separator).
    QString percorsoDatabase(const QString &databaseFolder) const;
    QString percorsoRegarch(const QString &databaseFolder) const;

    // Copies field by field in the order the flags need.
    void copiaDa(const studio &other);

private:
    QString m_art;
    QString m_path;
    QString m_pathRegarch;
};
