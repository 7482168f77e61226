#pragma once

#include <QString>
#include <functional>

// Kill tests: the work runs in a separate process, a new run of the test program limited
// to the current test (which runs the test again up to this call, in temporary folders of
// its own), on the folder given; the process is killed at a random moment of the work, up
// to span milliseconds after it began, and after is called; so for every round. The work
// ends the process when it is done. Answers how many rounds were killed before the work
// ended. A test calls this once. A round whose work ended before its kill brings the span
// of the next rounds down to that work's time, so that the kills fall within the work.
int killedRuns(int rounds, int span, const QString &folder, const std::function<void(const QString &folder)> &work,
               const std::function<void(int round)> &after);
