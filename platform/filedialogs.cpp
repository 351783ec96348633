/*
 * Gives file listings their icons and type names from the name and the folder entry alone, through
 * one shared provider. The provider is installed on Qt's own file dialog and on each
 * QFileSystemModel found inside a dialog. The QFileDialog overload sets the dialog's options and
 * then reaches the inner models through the QObject overload.
 */
#include "platform/filedialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QStyle>

QIcon NameOnlyFileIcons::icon(IconType type) const
{
    QStyle* style = QApplication::style();
    switch (type) {
    case Computer: return style->standardIcon(QStyle::SP_ComputerIcon);
    case Desktop: return style->standardIcon(QStyle::SP_DesktopIcon);
    case Trashcan: return style->standardIcon(QStyle::SP_TrashIcon);
    case Network: return style->standardIcon(QStyle::SP_DriveNetIcon);
    case Drive: return style->standardIcon(QStyle::SP_DriveHDIcon);
    case Folder: return style->standardIcon(QStyle::SP_DirIcon);
    case File: break;
    }
    // File and any other type fall through to the generic file icon.
    return style->standardIcon(QStyle::SP_FileIcon);
}

QIcon NameOnlyFileIcons::icon(const QFileInfo& info) const
{
    // isDir() and isRoot() read the folder entry (stat), never the file's content.
    if (info.isRoot())
        return icon(Drive);
    return icon(info.isDir() ? Folder : File);
}

QString NameOnlyFileIcons::type(const QFileInfo& info) const
{
    if (info.isDir())
        return QStringLiteral("Dossier");
    const QString suffix = info.suffix();
    // For example, "journal.db-wal" has the suffix "db-wal" and shows as "Fichier DB-WAL"; a name
    // without a dot shows as "Fichier".
    return suffix.isEmpty() ? QStringLiteral("Fichier") : QStringLiteral("Fichier %1").arg(suffix.toUpper());
}

NameOnlyFileIcons* nameOnlyFileIcons()
{
    // Created on the first call and kept until exit, so the models it is handed to never hold a
    // freed provider.
    static NameOnlyFileIcons provider;
    return &provider;
}

void keepListedFilesClosed(QFileDialog& dialog)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::DontUseCustomDirectoryIcons, true);
    dialog.setIconProvider(nameOnlyFileIcons());
    keepListedFilesClosed(static_cast<QObject*>(&dialog));
}

void keepListedFilesClosed(QObject* dialog)
{
    // Only models that are children at the time of the call are changed; a model created later
    // keeps Qt's provider.
    for (QFileSystemModel* model : dialog->findChildren<QFileSystemModel*>()) {
        model->setOption(QFileSystemModel::DontUseCustomDirectoryIcons, true);
        model->setIconProvider(nameOnlyFileIcons());
    }
}
