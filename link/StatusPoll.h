#pragma once
// The first round of a status poll: every device-table entry that has not
// answered yet is asked once with "%D03". That question counts as the first
// of its polls. It runs as one step of the link's runner
// (LinkExchanges::RequestStatusPoll); the caller then starts the retry timer.

// The gap after each first query, beyond the encoder's own 10 ms.
constexpr int FIRST_POLL_PAUSE_MS = 50;

class DeviceCommands;

void SendFirstStatusQueries(DeviceCommands& commands);
