#pragma once
// The competition being worked on, kept for every window.
//
// One object owns it: CompetitionState::instance() for the program. Windows read
// it and choose a competition with load() or forget it with clear(); logic that
// changes it takes the state as a parameter. Every change made inside a
// Transaction is put back whole if that transaction rolls back: the state keeps one
// copy of itself per outermost transaction that changes it. A window that shows the
// current competition follows competitionChanged() rather than reading the number
// again from time to time.
#include "core/codes.h"

#include <QObject>
#include <QString>

class CompetitionState : public QObject {
    Q_OBJECT
public:
    CompetitionState() = default;
    // The program's state, the one the windows show.
    static CompetitionState& instance();

    int competition() const { return f_.competition; }   // 0 = none chosen yet
    // True when the state holds that competition (never for 0).
    bool holds(int competition) const { return competition != 0 && competition == f_.competition; }
    QString date() const { return f_.date; }               // formatted with message 117
    QString place() const { return f_.place; }
    QString categoryText() const { return f_.categoryText; }   // categorie + " A" or " AB"
    int tables() const { return f_.tables; }               // abc: TableAOnly, TablesAAndB
    int currentRound(Table table) const;                   // tourpri / tourcom, 0 = not drawn
    int roundCount(Table table) const;                     // nbtours_a / nbtours_b, 0 = not built
    bool zub() const { return f_.zub; }
    int transferRound() const { return f_.transferRound; } // Tour_verser
    int discipline() const { return f_.discipline; }       // players per team, 0 = unknown

    // Fills the state from the competition's row. number 0 means the competition
    // with the highest number. Returns the number loaded, or -1 (nothing changed)
    // when there is no such competition.
    int load(int number);
    // Forgets the current competition, every field with it.
    void clear();
    void setCurrentRound(Table table, int round);
    void setRoundCount(Table table, int count);

signals:
    // Another competition became the current one (0: none): at once, or, when the
    // change is made inside a transaction, once it has committed and only if the
    // number then differs from the one before it; never after a rollback, which puts
    // the number back.
    void competitionChanged(int competition);

private:
    struct Fields {
        int competition = 0;
        QString date;
        QString place;
        QString categoryText;
        int tables = 0;
        int roundA = 0, roundB = 0;
        bool zub = false;
        int roundCountA = 0, roundCountB = 0;
        int transferRound = 0;
        int discipline = 0;
    };
    // Registers, once per outermost transaction, the restore of the fields as they
    // stand now.
    void keepForRollback();
    // Announces competitionChanged() when the number is no longer `before`.
    void announceIfChanged(int before);

    Fields f_;
    quint64 keptFor_ = 0;        // the transaction whose restore is registered
    quint64 announcingFor_ = 0;  // the transaction whose announcement is registered
};
