/*
 * Drives the device search dialog. OnSearch picks an interface and starts a sweep session whose
 * callbacks post window messages tagged with a run number. OnMessage applies those messages to the
 * progress value and to a deduplicated list of found units. Clicks, OK and Cancel stop or close
 * the session and set either the editor address or the accepted target, which is also written to
 * the profile. Search, double-click, OK and Cancel are refused while a sweep runs, and each state
 * change is reported through m_changed.
 */
#include "devices/SearchController.h"

#include "devices/AddressFields.h"
#include "link/TargetAddress.h"
#include "platform/MessageBoxes.h"
#include "platform/ProfileSettings.h"

#include <algorithm>

namespace {
constexpr const char* kSearching = "Seaching.........";
constexpr const char* kInvalidAddress = "Invalid device address.";
}  // namespace

SearchController::SearchController(InterfaceSource interfaces)
    : m_interfaces(std::move(interfaces)), m_address(ShownStoredAddress(TargetIp())) {}

// Closing here gives the port back if the dialog goes away in the middle of a search.
SearchController::~SearchController() { m_session.Close(); }

void SearchController::Changed() {
    if (m_changed) m_changed();
}

bool SearchController::RefuseWhileSweeping() {
    if (!m_session.Sweeping()) return false;
    platform::StandardMessageBox(kSearching);
    return true;
}

void SearchController::OnSearch() {
    if (RefuseWhileSweeping()) return;
    m_session.Close();  // a previous receiver holds the port

    // Addresses that do not parse become 0 for the interface choice.
    const auto target = platform::ParseIpv4(TargetIp()).value_or(0);
    const auto bind = platform::ParseIpv4(LinkBindAddress()).value_or(0);
    const auto station = platform::ChooseSweepInterface(m_interfaces(), bind, target);
    if (!station) {
        platform::StandardMessageBox("Winsock error!", "Warming", MB_ICONINFORMATION);
        return;
    }
    SearchSessionSettings settings;
    settings.bindAddress = LinkBindAddress();
    settings.port = static_cast<std::uint16_t>(g_udpPort.load());
    // The sweep covers the chosen interface's network, derived from its address and netmask.
    settings.range = SweepRange(station->address, station->netmask);
    settings.probeGap = m_probeGap;

    // Messages carry the run's number: those of an earlier run still queued are dropped.
    const platform::WindowHandle window = Handle();
    // The counter is incremented before it is captured, so each run's messages carry a number that
    // no earlier run used.
    const LPARAM run = ++m_run;
    SearchSessionEvents events;
    events.progress = [window, run](int host) { platform::PostWindowMessage(window, WM_SEARCH_PROGRESS, host, run); };
    events.sweepEnded = [window, run] { platform::PostWindowMessage(window, WM_SEARCH_SWEEP_ENDED, 0, run); };
    events.answer = [window, run](std::uint32_t unit) {
        platform::PostWindowMessage(window, WM_SEARCH_ANSWER, unit, run);
    };

    // State is reset before Start, so a failed start still reports an empty list with no progress
    // shown.
    m_found.clear();
    m_progress = 0;
    m_progressVisible = false;
    if (!m_session.Start(settings, std::move(events))) {
        Changed();
        platform::StandardMessageBox("Winsock error!", "Warming", MB_ICONINFORMATION);
        return;
    }
    m_progressVisible = true;
    Changed();
}

LRESULT SearchController::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages from an earlier run return 0 without changing anything or notifying.
    if (lParam != m_run) return 0;
    switch (message) {
    case WM_SEARCH_PROGRESS:
        m_progress = static_cast<int>(wParam);
        break;
    case WM_SEARCH_SWEEP_ENDED:
        m_progressVisible = false;
        // Nobody listens any more: give the port back.
        if (!m_session.Receiving()) m_session.Close();
        break;
    case WM_SEARCH_ANSWER: {
        const std::string unit = platform::FormatIpv4(static_cast<std::uint32_t>(wParam));
        // A repeated answer from the same unit adds no row and notifies nobody.
        if (std::find(m_found.begin(), m_found.end(), unit) != m_found.end()) return 0;
        m_found.push_back(unit);
        break;
    }
    default:
        return 0;
    }
    Changed();
    return 0;
}

void SearchController::OnClickList(int row) {
    if (row < 0 || row >= static_cast<int>(m_found.size())) return;
    // Only the editor follows the click: the target changes on OK.
    m_session.StopReceiving();
    // The session is closed only when no sweep still needs it.
    if (!m_session.Sweeping()) m_session.Close();
    m_address = m_found[static_cast<std::size_t>(row)];
    Changed();
}

void SearchController::OnDblclkList(int row) {
    if (RefuseWhileSweeping()) return;
    if (row < 0 || row >= static_cast<int>(m_found.size())) return;
    m_session.Close();
    m_address = m_found[static_cast<std::size_t>(row)];
    Accept(m_address);
}

bool SearchController::IsAcceptableTarget(std::uint32_t address) const {
    if (address == 0 || address == 0xFFFFFFFFu) return false;
    if ((address >> 28) == 0xE) return false;  // multicast 224.0.0.0/4
    for (const auto& entry : m_interfaces()) {
        // The directed broadcast of a network this station is on.
        if (entry.netmask != 0xFFFFFFFFu && entry.Holds(address) && (address | entry.netmask) == 0xFFFFFFFFu)
            return false;
    }
    return true;
}

void SearchController::OnOK() {
    if (RefuseWhileSweeping()) return;
    if (m_session.Receiving()) {
        // The first OK only ends the listening; the list stays to choose from.
        m_session.Close();
        Changed();
        return;
    }
    // An empty result or an unusable target keeps the dialog open with a warning.
    const auto address = ReadAddressFields(m_address);
    if (!address || !IsAcceptableTarget(*address)) {
        platform::StandardMessageBox(kInvalidAddress);
        return;
    }
    // Accepts the reformatted address, not the typed text.
    Accept(platform::FormatIpv4(*address));
}

void SearchController::Accept(const std::string& address) {
    // Sets the live target and the stored profile value before marking the outcome.
    SetTargetIp(address);
    platform::WriteProfileString(kProfileSection, kProfileHostIp, address);
    m_outcome = Outcome::Accepted;
    Changed();
}

void SearchController::OnCancel() {
    if (RefuseWhileSweeping()) return;
    // Closing here also ends any listening left over from the search.
    m_session.Close();
    m_outcome = Outcome::Cancelled;
    Changed();
}
