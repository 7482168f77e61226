#pragma once

// The client-file check list of the menu page: a PDF of the program folder.
class CheckList_C
{
public:
    void Stampa();
};
