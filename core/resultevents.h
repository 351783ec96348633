#pragma once
// Announces the results written to the scores table, so that the windows that show
// them (the result grids, the honours list) bring themselves up to date without the
// result entry knowing them.
#include "core/codes.h"

#include <QObject>

class ResultEvents : public QObject {
    Q_OBJECT
public:
    static ResultEvents& instance();

    // Announces a match whose row was written (a result saved, corrected or replaced by
    // a special result, a team placed into round 1): at once when no transaction runs,
    // otherwise once the running transaction has committed, and never when it rolls
    // back. A listener must not throw: the write is already committed.
    static void announceSaved(int competition, Table table, int round, int match);

signals:
    void resultSaved(int competition, Table table, int round, int match);

private:
    ResultEvents() = default;
};
