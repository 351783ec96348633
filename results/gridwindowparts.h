#pragma once
// What the windows beside the result entry (missing and recorded results, team
// picker) share.
class ResultEntryWindow;

// The open result entry, or nullptr.
ResultEntryWindow* OpenResultEntry();
// The competition the result entry works on (the current one when it is not open).
int ResultEntryCompetition();
