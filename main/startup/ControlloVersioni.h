#pragma once

// At start-up: the program's version and the structure versions of the firm's two
// databases against those Check.ini requires. A difference warns; a database older than
// required stops the start-up, since the program's statements name what its structure lacks.
class ControlloVersioni
{
public:
    static void Esegui();
};
