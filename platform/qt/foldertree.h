// The model of a folder tree (the folder lists of the database search and of
// the calculation parameters): every folder from the root down, read when a
// folder is opened.
#pragma once

class QFileSystemModel;
class QObject;

// A file-system model of folders only, from the root. It reads a folder when
// the tree opens it and then leaves the disk alone: it watches no folder for
// changes and reads no file to find its type. A watching model re-reads a
// whole folder (and every file in it) after each change there, so the
// program's own writes, the settings saved when it ends above all, kept its
// event loop busy re-reading the program folder and its neighbours.
QFileSystemModel* NewFolderTreeModel(QObject* parent);
