#pragma once
// Where the link writes its trace rows (the text of every set-frequency frame
// and of every RXID-change reply). The plan display bar installs itself as
// the sink; without a sink the rows go nowhere. Rows are written on the
// caller's thread: a sink that shows them must hand them to the UI thread.

#include <string>

class ITraceSink {
public:
    virtual ~ITraceSink() = default;
    virtual void AddTraceRow(const std::string& frameText) = 0;
};

// Installs the sink (nullptr: none). The sink must stay alive while installed.
void SetTraceSink(ITraceSink* sink);
ITraceSink* CurrentTraceSink();

// Writes a row to the installed sink, if any.
void AddTraceRow(const std::string& frameText);
