#pragma once
// The Deletes the operator confirmed, kept by the link as data: each names
// its receiver by the serial its row carried when it was double-clicked
// (RXID moves change nothing), the RXIDs whose exchanges run first, and what
// follows once the receiver is gone. LinkExchanges decides when one runs:
// at once, once those exchanges have ended, or at the link's end, where the
// link stores it with the device table in one transaction. While one waits
// its receiver is offered for nothing else. Those stored are numbered, so
// that a list (Device Setting's) drops each row once its Delete is stored.
// UI thread only.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

struct ReceiverDeletion {
    int serial = 0;
    std::vector<int> waitsBehind;    // RXIDs whose exchanges end first
    std::function<void()> deleted;   // once the rows are gone (the panel drops the strip)
};

class ReceiverDeletions {
public:
    void Add(ReceiverDeletion deletion) { m_waiting.push_back(std::move(deletion)); }
    // A confirmed Delete of this serial has not run yet.
    bool Waiting(int serial) const;
    // Takes the deletions none of whose RXIDs running() holds for.
    std::vector<ReceiverDeletion> TakeReady(const std::function<bool(int rxid)>& running);
    // The link has ended: every deletion waits for its end to take them,
    // those confirmed from now on too.
    void HoldForLinkEnd() { m_heldForLinkEnd = true; }
    bool HeldForLinkEnd() const { return m_heldForLinkEnd; }
    // The link's end takes every deletion still waiting; later ones need not
    // wait for it.
    std::vector<ReceiverDeletion> TakeForLinkEnd();
    // Forgets the waiting ones (a test's leftovers; a link's start finds none).
    void Clear();

    // The receiver's rows are gone: its table entries and its place in the
    // online list go too, the deletion is numbered and its follow-up runs.
    // True when a table entry was removed (the report lists change).
    bool Deleted(const ReceiverDeletion& deletion);
    // The serials deleted after the one numbered cursor, oldest first; the
    // cursor advances to the last of them.
    std::vector<int> DeletedAfter(std::uint64_t& cursor) const;
    std::uint64_t LastDeleted() const { return m_lastDeleted; }

    // Tells, without waiting, that the receiver of the serial stays: where
    // the link has it now, else by its serial; why says what failed, error
    // the driver's words (may be empty).
    static void TellNotDeleted(int serial, const std::string& why, const std::string& error);
    // The same, where the database did not store the deletion.
    static void TellNotStored(int serial, const std::string& error);

private:
    struct Stored {
        std::uint64_t number = 0;
        int serial = 0;
    };

    std::vector<ReceiverDeletion> m_waiting;
    std::deque<Stored> m_deleted;
    std::uint64_t m_lastDeleted = 0;
    bool m_heldForLinkEnd = false;
};
