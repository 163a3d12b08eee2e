#pragma once
// The first round of a status poll: every device-table entry that has not
// answered yet is asked once with "%D03". That question counts as the first
// of its polls. The caller then starts the retry timer. The queries are
// handed to the command service's queue; the caller does not wait for them.

// The gap after each first query, beyond the encoder's own 10 ms.
constexpr int FIRST_POLL_PAUSE_MS = 50;

void SendFirstStatusQueries();
