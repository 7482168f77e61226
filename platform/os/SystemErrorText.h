#pragma once

#include <QString>

// The texts of the system's and the libraries' errors (file, process, archive) are in
// English: shown to the operator, they are said in Italian.
namespace SystemErrorText {

// The text with every known English phrase in Italian; any other text as it is.
QString italiano(const QString &text);
// The system's text for an errno value, in Italian.
QString perErrno(int error);

} // namespace SystemErrorText
