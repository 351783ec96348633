#pragma once
// The rows of one table written through the program's connection, as SQLite
// reports them (its update hook), so that a window or a counter can bring itself up
// to date by reading those rows again instead of the whole table.
//
// A position is a point in the sequence of reported writes. A reader keeps the
// position it is up to date with and asks for the row ids written since. Rows of a
// transaction that was rolled back are reported too: reading them again shows them
// as they stand, so a reader that re-reads every reported row stays exact.
#include <QString>
#include <QtGlobal>
#include <vector>

class RowChanges {
public:
    // The log of the named table ("scores"), created on first use.
    static RowChanges& of(const QString& table);

    // The current position; starts watching the open connection when it is not
    // watched yet (a reader's position from before then cannot be brought up to date).
    quint64 position();

    // The row ids written since `from` (each once, in no set order) into *rowids, and
    // the new position into *to. False when the writes since cannot all be told: the
    // connection changed, more were written than the log keeps, or a write reached
    // the file that the hook did not report (a DELETE without WHERE empties a table
    // without reporting its rows). The reader then reads everything again from *to.
    bool since(quint64 from, std::vector<qint64>* rowids, quint64* to);

    // The refresh rule of every reader: the row ids written since *position (each
    // once, in ascending order) into *rowids, and *position moved to now. False, with
    // *rowids empty, when the reader must read everything again: the writes since
    // cannot all be told (see since), or more than mostReread rows were written
    // (reading them one by one would cost more than reading the whole again).
    bool rowsSince(quint64* position, size_t mostReread, std::vector<qint64>* rowids);

private:
    explicit RowChanges(QString table) : table_(std::move(table)) {}
    QString table_;
};
