#pragma once
// Which dialog opens for an action code. The pending codes of the menus and
// of the panel's buttons come here: Add Device, Device Setting, Spectrum and
// RF Scan open the dialogs of codes 6, 8, 5 and 3, and Connect (code 1)
// opens the search dialog. The application shell registers each dialog;
// a code nobody registered opens nothing. Tests install scripted runners for
// a scope.
//
// UI thread only.

#include <functional>
#include <map>

class QWidget;

class DialogTable {
public:
    // Runs the dialog modally over parent and returns its result (IDOK, IDCANCEL).
    using Runner = std::function<int(QWidget* parent)>;

    void Register(int actionCode, Runner runner);
    void Unregister(int actionCode);
    bool IsRegistered(int actionCode) const;
    Runner RunnerFor(int actionCode) const;

    // Runs the registered dialog; IDCANCEL, and nothing opens, for an unregistered code.
    int Run(int actionCode, QWidget* parent) const;

private:
    std::map<int, Runner> m_runners;
};

// The program's one table.
DialogTable& TheDialogTable();

// Replaces one entry for a scope (tests) and puts the previous one back.
class ScopedDialogRunner {
public:
    ScopedDialogRunner(int actionCode, DialogTable::Runner runner);
    ~ScopedDialogRunner();
    ScopedDialogRunner(const ScopedDialogRunner&) = delete;
    ScopedDialogRunner& operator=(const ScopedDialogRunner&) = delete;

private:
    int m_actionCode;
    DialogTable::Runner m_previous;
};
