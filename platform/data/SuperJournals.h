#pragma once

#include <QString>

// The super-journals the engine writes beside a database while one transaction changes
// several attached files. A process killed in the middle leaves one behind; once no journal
// names it any more nothing will ever read it.
namespace SuperJournals {

// Removes from the folder the super-journals that none of the journals they list names,
// leaving the recent ones to a commit that may still be running; answers how many.
int removeOrphans(const QString &folder);

} // namespace SuperJournals
