#pragma once
// What the Search dialog does, without its widgets: the discovery session,
// the list of units found, the sweep's progress, the address the operator
// edits, and which of OK, Cancel, Search and the list's clicks may act. The
// workers' events arrive as posted messages on the UI thread; the widget
// shows the state after each change. UI thread only.

#include "devices/SearchSession.h"
#include "platform/InterfaceAddresses.h"
#include "platform/MessageWindow.h"

#include <functional>
#include <string>
#include <vector>

// lParam of each: the number of the run that sent it.
constexpr UINT WM_SEARCH_PROGRESS = WM_USER + 0x320;  // wParam the host number
constexpr UINT WM_SEARCH_SWEEP_ENDED = WM_USER + 0x321;
constexpr UINT WM_SEARCH_ANSWER = WM_USER + 0x322;  // wParam the unit's address

class SearchController : public platform::MessageWindow {
public:
    enum class Outcome { Open, Accepted, Cancelled };
    using InterfaceSource = std::function<std::vector<platform::InterfaceAddress>()>;

    explicit SearchController(InterfaceSource interfaces = platform::ListInterfaceAddresses);
    ~SearchController() override;

    // Called after every change of the state below.
    void SetChangedHandler(std::function<void()> handler) { m_changed = std::move(handler); }

    const std::vector<std::string>& FoundUnits() const { return m_found; }
    bool ProgressVisible() const { return m_progressVisible; }
    int ProgressPosition() const { return m_progress; }
    const std::string& AddressText() const { return m_address; }
    void SetAddressText(const std::string& text) { m_address = text; }
    bool Sweeping() const { return m_session.Sweeping(); }
    bool Receiving() const { return m_session.Receiving(); }
    Outcome Result() const { return m_outcome; }

    // The sweep's pacing (the unit's pause after each probe).
    void SetProbeGap(std::chrono::milliseconds gap) { m_probeGap = gap; }

    void OnSearch();
    void OnClickList(int row);
    void OnDblclkList(int row);
    void OnOK();
    void OnCancel();

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool RefuseWhileSweeping();
    bool IsAcceptableTarget(std::uint32_t address) const;
    void Accept(const std::string& address);
    void Changed();

    InterfaceSource m_interfaces;
    SearchSession m_session;
    std::chrono::milliseconds m_probeGap{5};
    std::vector<std::string> m_found;
    std::string m_address;
    bool m_progressVisible = false;
    int m_progress = 0;
    Outcome m_outcome = Outcome::Open;
    LPARAM m_run = 0;
    std::function<void()> m_changed;
};
