#pragma once
// The file and print dialogs of the program list folders without opening the
// files they show.
//
// Qt's own file model asks the MIME database for each listed file's icon and type,
// and the MIME database opens and reads a file whose name says nothing (the
// database's -wal and -shm, the .lock). On Linux, closing any descriptor of a file
// drops every POSIX lock the process holds on it; SQLite's locks are held so that
// this cannot drop them (platform/sqlitelocks.h), which also covers Qt's own dialogs
// that these settings never reach (the print dialog's file browser), but a listing
// still has no business reading the database's files. The icons and types here
// come from the name alone, and the dialogs are Qt's own (a desktop's native dialog
// runs in the process too and reads the files the same way).
#include <QAbstractFileIconProvider>

class QFileDialog;
class QObject;

class NameOnlyFileIcons : public QAbstractFileIconProvider {
public:
    QIcon icon(IconType type) const override;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};

// The one provider shared by every dialog; it lives as long as the program.
NameOnlyFileIcons* nameOnlyFileIcons();

// A file dialog set up so: Qt's own dialog, its icons and types from the names.
void keepListedFilesClosed(QFileDialog& dialog);
// Every file model inside a dialog (a print dialog's completer of file names)
// takes its icons and types from the names.
void keepListedFilesClosed(QObject* dialog);
