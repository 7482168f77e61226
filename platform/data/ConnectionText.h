#pragma once

#include <QString>

// Connection texts: "key=value" pairs separated by ";". Only the data source is used.
namespace ConnectionText {

// The value of "Data Source", with the separators made native; "" when absent.
QString dataSource(const QString &connectionText);
// The text the data layer hands out for a database file.
QString forFile(const QString &path);
// The existing file that a path names: the exact name first, then, component by
// component, a match without regard to case. "" when nothing matches.
QString resolveExisting(const QString &path);

} // namespace ConnectionText
