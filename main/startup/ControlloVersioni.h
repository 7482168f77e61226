#pragma once

// At start-up: the program's version and the structure versions of the firm's two
// databases against those Check.ini requires. A difference only warns.
class ControlloVersioni
{
public:
    static void Esegui();
};
