#pragma once
// A write to the device database that never waits for another program's
// lock, for work that runs when nobody pressed anything (the link's end, a
// Delete that waited behind a setting). Its statements are tried whole, on
// the caller's ticks, between `begin immediate` and `commit` on a connection
// of its own that fails at once on a lock (so that no statement of the
// program's connection queues it either): all of them or, rolled back,
// none. A try another program's lock stopped, at the write lock or at the
// commit (a reader), is tried again on a later tick; the write gives up once
// one busy timeout (platform::SqliteConnection::kBusyTimeoutMs, on the
// caller's clock) has passed since its first try. Any other failure ends it
// at once. UI thread only.

#include "app/CDeviceDatabase.h"
#include "platform/SqliteConnection.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TickedTransaction {
public:
    enum class State { Waiting, Written, NotWritten };

    explicit TickedTransaction(std::vector<CDeviceDatabase::Statement> statements);
    TickedTransaction(const TickedTransaction&) = delete;
    TickedTransaction& operator=(const TickedTransaction&) = delete;

    // One try; Waiting while another program's lock holds it up and the busy
    // timeout since the first try has not run out. Once it has ended, it
    // stays as it ended.
    State Try(std::int64_t nowMs);
    State Current() const { return m_state; }
    // The driver's words for the last try that failed.
    const std::string& Error() const { return m_error; }

private:
    enum class Attempt { Written, Busy, Failed };

    Attempt Write();

    std::vector<CDeviceDatabase::Statement> m_statements;
    platform::SqliteConnection m_connection;
    std::optional<std::int64_t> m_firstTryMs;
    std::string m_error;
    State m_state = State::Waiting;
};
