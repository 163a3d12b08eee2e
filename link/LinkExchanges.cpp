#include "link/LinkExchanges.h"

#include "link/DeviceCommands.h"
#include "link/LinkFlags.h"
#include "platform/Clock.h"

#include <algorithm>

void LinkExchanges::RunSetting(int target, std::deque<SequenceRunner::Step> steps, Confirmation kind,
                               const std::vector<int>& rxids, const std::shared_ptr<OutcomeSlot>& slot) {
    PendingSetting setting;
    for (int rxid : rxids) setting.awaited.push_back(m_router.Expect(kind, rxid));
    setting.startedMs = platform::CurrentClock().MonotonicMs();
    setting.slot = slot;
    g_settingsBusy = true;
    std::shared_ptr<bool> framesOut = setting.framesOut;
    m_settings.push_back(std::move(setting));
    m_runner.Start(target, std::move(steps), [framesOut] { *framesOut = true; });
}

void LinkExchanges::Tick(std::int64_t nowMs) {
    if (m_inTick) return;
    m_inTick = true;
    m_runner.Tick(nowMs);
    m_router.Route();
    for (PendingSetting& setting : m_settings) {
        const auto answered = std::find_if(setting.awaited.begin(), setting.awaited.end(),
                                           [](const ConfirmationRouter::TicketPtr& ticket) { return ticket->arrived; });
        // A confirmation counts only once the whole sequence has left.
        if (*setting.framesOut && answered != setting.awaited.end()) {
            Finish(setting, {true, (*answered)->result});
        } else if (nowMs - setting.startedMs >= BUSY_LIMIT_MS) {
            Finish(setting, {false, 0});
        }
    }
    const std::size_t before = m_settings.size();
    std::erase_if(m_settings, [](const PendingSetting& setting) { return setting.awaited.empty(); });
    // The offline check resumes once no setting waits any more.
    if (m_settings.size() < before && m_settings.empty()) g_settingsBusy = false;
    m_inTick = false;
}

void LinkExchanges::Finish(PendingSetting& setting, SettingOutcome outcome) {
    setting.awaited.clear();  // marks it finished; later answers are nobody's
    TheCommandService().SendActivePortLists();
    if (const std::shared_ptr<OutcomeSlot> slot = setting.slot.lock()) slot->outcome = outcome;
}

void LinkExchanges::Reset() {
    m_runner.DropAll();
    m_router.Reset();
    if (!m_settings.empty()) g_settingsBusy = false;
    m_settings.clear();
}

void LinkExchanges::EndLink(DeviceCommands& commands) {
    Reset();
    // Nothing runs after the reset: the step goes at once.
    m_runner.Start(SequenceRunner::WHOLE_UNIT, {{[&commands] { commands.EndLink(); }, 0}});
}

LinkExchanges& TheLinkExchanges() {
    static LinkExchanges exchanges;
    return exchanges;
}
