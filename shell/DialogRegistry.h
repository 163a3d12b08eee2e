#pragma once
// The application shell's list of dialogs: fills the dialog table with the
// dialog of every action code that has one. Add one line per new dialog.

class DialogTable;

void RegisterDialogs(DialogTable& table);
