#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The single-byte code page of the settings files, pages and letters. The five bytes the
// code page leaves undefined map to the control characters of the same value, so that
// any file reads and writes back unchanged.
namespace Windows1252 {

QString decode(const QByteArray &bytes);
// A file of the code page that a spreadsheet may have saved as UTF-8 with a byte-order mark:
// such a file is read as UTF-8, without its mark (whose bytes would otherwise stand, unseen,
// before the first column's name). invalidUtf8 tells a marked file that is no valid UTF-8.
QString decodeFile(const QByteArray &bytes, bool *invalidUtf8);
// A character outside the code page becomes "?".
QByteArray encode(const QString &text);
// The characters of the text that the code page cannot hold, each once, in the order met;
// empty when it holds them all.
QStringList unrepresentable(const QString &text);
// The operator's message for a text the code page cannot hold, "" when it holds it all:
// `what` says what cannot keep which text ("Il destinatario contiene caratteri che il file
// destinatario.ini non può conservare"); the characters and the advice follow.
QString refusal(const QString &text, const QString &what);

} // namespace Windows1252
