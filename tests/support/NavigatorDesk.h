#pragma once

#include "platform/navigator/Navigator.h"
#include "tests/support/NavigatorFixtures.h"

#include <QMainWindow>
#include <QToolBar>

// A main window with the navigator bound to it and the standard buttons of the grid and
// data-entry toolbars, shown offscreen; every window it opened is closed at the end.
class NavigatorDesk
{
public:
    NavigatorDesk();
    ~NavigatorDesk();

    QMainWindow window;
    QToolBar *toolbar;
    TestHost host;
    Navigator navigator;
};
