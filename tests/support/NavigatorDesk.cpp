/*
 * Binds window, toolbar, host and navigator together in the constructor, and in the destructor
 * closes the navigator's forms while all four still exist.
 */
#include "tests/support/NavigatorDesk.h"
#include "platform/common/TableRecord.h"

// The toolbar comes from the window, which works because window is declared before it in the
// class.
NavigatorDesk::NavigatorDesk() : toolbar(window.addToolBar(QStringLiteral("Toolbar1")))
{
    window.resize(1000, 700);
    toolbar->setObjectName(QStringLiteral("Toolbar1"));
    navigator.setMainWindow(&window, &host);
    navigator.setToolbar(toolbar);
    const std::pair<QString, QStringList> standard[] = {
        {Navigator::GridToolbar, {"indietro", "web_home", "stampa", "filtro", "Annulla Filtro", "esci"}},
        {Navigator::DataEntryToolbar, {"indietro", "salva", "help"}},
    };
    for (const auto &[key, buttons] : standard)
        for (const QString &button : buttons)
            navigator.AddToolbarButton(key, 1, button, button, button, 2);
    window.show();
}

NavigatorDesk::~NavigatorDesk()
{
    // An entry form answers authorizeAbandon with allowClose; a test may have left it false, so it
    // is set back before closeAll asks for the forms to close.
    for (QWidget *form : navigator.forms())
        if (auto *entry = dynamic_cast<TestEntryForm *>(form))
            entry->allowClose = true;
    navigator.closeAll();
    // The navigator leaves the records its link when it goes; later records must not use it.
    TableRecord::setNavigatorLink({});
}
