/*
 * Keeps one map from action code to dialog runner, reached through the TheDialogTable singleton.
 * Run looks a code up and calls its runner. ScopedDialogRunner saves RunnerFor's result before it
 * registers its own runner, and registers the saved one again in its destructor.
 */
#include "app/DialogTable.h"

#include "platform/PlatformConstants.h"

void DialogTable::Register(int actionCode, Runner runner) {
    // An empty runner removes the entry, so restoring an empty previous runner leaves the code
    // unregistered instead of mapped to an empty function.
    if (runner)
        m_runners[actionCode] = std::move(runner);
    else
        m_runners.erase(actionCode);
}

void DialogTable::Unregister(int actionCode) { m_runners.erase(actionCode); }

bool DialogTable::IsRegistered(int actionCode) const { return m_runners.count(actionCode) != 0; }

DialogTable::Runner DialogTable::RunnerFor(int actionCode) const {
    const auto found = m_runners.find(actionCode);
    return found == m_runners.end() ? Runner{} : found->second;
}

int DialogTable::Run(int actionCode, QWidget* parent) const {
    // A copy: the dialog may change the table while it runs.
    if (const Runner runner = RunnerFor(actionCode)) return runner(parent);
    // An unregistered code shows nothing, and the caller sees a cancel.
    return IDCANCEL;
}

DialogTable& TheDialogTable() {
    // A function-local static, built on first use; the program has one.
    static DialogTable table;
    return table;
}

ScopedDialogRunner::ScopedDialogRunner(int actionCode, DialogTable::Runner runner)
    : m_actionCode(actionCode), m_previous(TheDialogTable().RunnerFor(actionCode)) {
    TheDialogTable().Register(actionCode, std::move(runner));
}

ScopedDialogRunner::~ScopedDialogRunner() { TheDialogTable().Register(m_actionCode, std::move(m_previous)); }
