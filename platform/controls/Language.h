#pragma once

// The program speaks Italian: Qt's own texts (the buttons of message boxes, the file and
// folder dialogs) come in Italian too.
namespace Language {

// Installs Qt's Italian translation; call once, after the application exists. Without
// the translation files the texts stay Qt's own, and the program says so on its output.
void apply();

} // namespace Language
