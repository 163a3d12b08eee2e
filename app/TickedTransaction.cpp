#include "app/TickedTransaction.h"

#include <utility>

TickedTransaction::TickedTransaction(std::vector<CDeviceDatabase::Statement> statements)
    : m_statements(std::move(statements)) {}

TickedTransaction::State TickedTransaction::Try(std::int64_t nowMs) {
    if (m_state != State::Waiting) return m_state;
    if (!m_firstTryMs) m_firstTryMs = nowMs;
    const Attempt attempt = Write();
    if (attempt == Attempt::Written) {
        m_state = State::Written;
    } else if (attempt == Attempt::Failed || nowMs - *m_firstTryMs >= platform::SqliteConnection::kBusyTimeoutMs) {
        m_state = State::NotWritten;
    }
    if (m_state != State::Waiting) m_connection.Close();
    return m_state;
}

TickedTransaction::Attempt TickedTransaction::Write() {
    if (m_statements.empty()) return Attempt::Written;
    m_error.clear();
    // No statement waits for a lock: the next tick tries again.
    if (!m_connection.IsOpen() && !m_connection.Open(g_database.FilePath(), m_error, 0)) {
        return m_connection.LastFailureWasBusy() ? Attempt::Busy : Attempt::Failed;
    }
    // The write lock first: a file locked by another program stops the try
    // before any statement.
    bool ran = m_connection.Execute("begin immediate", {}, m_error);
    for (std::size_t i = 0; ran && i < m_statements.size(); ++i) {
        ran = m_connection.Execute(m_statements[i].sql, m_statements[i].params, m_error);
    }
    if (ran && m_connection.Execute("commit", {}, m_error)) return Attempt::Written;
    // A reader's lock keeps the commit out too; nothing of the try stays.
    const Attempt attempt = m_connection.LastFailureWasBusy() ? Attempt::Busy : Attempt::Failed;
    std::string ignored;
    m_connection.Execute("rollback", {}, ignored);
    return attempt;
}
