/*
 * Holds receiver deletions whose database row delete is still being written. Add starts a write
 * for a deletion, and Try ticks every pending write and settles those that have finished. TakeAll
 * hands back the deletions still pending and drops their writes.
 */
#include "link/DeletionTries.h"

#include "link/DeviceRowMove.h"

#include <algorithm>
#include <string>
#include <utility>

DeletionTries::Tried::Tried(ReceiverDeletion confirmed)
    : deletion(std::move(confirmed)), write({DeleteDeviceRowStatement(deletion.serial)}) {}

void DeletionTries::Add(ReceiverDeletion deletion) { m_tried.emplace_back(std::move(deletion)); }

bool DeletionTries::Trying(int serial) const {
    // Add does not check for duplicates, so several entries may share a serial; any one of them
    // makes this true.
    return std::any_of(m_tried.begin(), m_tried.end(),
                       [serial](const Tried& tried) { return tried.deletion.serial == serial; });
}

bool DeletionTries::Try(std::int64_t nowMs, ReceiverDeletions& deletions) {
    bool removed = false;
    // A decided one leaves the list before its follow-up runs; a Delete that
    // follow-up adds leaves the walk valid (a list).
    for (auto it = m_tried.begin(); it != m_tried.end();) {
        const TickedTransaction::State state = it->write.Try(nowMs);
        if (state == TickedTransaction::State::Waiting) {
            ++it;
            continue;
        }
        // The deletion and error text are taken out before erase destroys the entry.
        const ReceiverDeletion deletion = std::move(it->deletion);
        const std::string error = it->write.Error();
        it = m_tried.erase(it);
        if (state == TickedTransaction::State::Written) {
            // Deleted is called before the or, so it runs for every written deletion even after
            // removed is already true.
            removed = deletions.Deleted(deletion) || removed;
        } else {
            // Any finished state other than Written counts as not stored and passes on the write's
            // error.
            ReceiverDeletions::TellNotStored(deletion.serial, error);
        }
    }
    return removed;
}

std::vector<ReceiverDeletion> DeletionTries::TakeAll() {
    std::vector<ReceiverDeletion> taken;
    for (Tried& tried : m_tried) taken.push_back(std::move(tried.deletion));
    // The pending writes are dropped with the list; only the deletions are returned.
    m_tried.clear();
    return taken;
}
