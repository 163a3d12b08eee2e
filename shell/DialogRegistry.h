#pragma once
// The application shell's list of dialogs: fills the dialog table with the
// dialog of every action code that has one. A new dialog is one more line of
// the table in DialogRegistry.cpp.

class DialogTable;

void RegisterDialogs(DialogTable& table);
