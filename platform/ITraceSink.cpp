/*
 * A process-wide atomic pointer holds the sink; AddTraceRow loads it once, so its null check and
 * call use the same pointer.
 */
#include "platform/ITraceSink.h"

#include <atomic>

namespace {

std::atomic<ITraceSink*> g_traceSink{nullptr};

}  // namespace

void SetTraceSink(ITraceSink* sink) { g_traceSink.store(sink); }

ITraceSink* CurrentTraceSink() { return g_traceSink.load(); }

void AddTraceRow(const std::string& frameText) {
    if (ITraceSink* sink = g_traceSink.load()) sink->AddTraceRow(frameText);
}
