// Command routing: message maps, update handlers and posted or sent delivery.
//
// Every object that handles commands derives from CCmdTarget and fills its table (its message
// map) in its constructor. The CommandRouter tries the objects of the route in order (view,
// document, frame, application); the first whose table holds the command handles it. A sent
// command runs at once; a posted one runs after the current handler has returned.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace ordinaut {

// The state an update handler gives a command: enabled, and optionally checked.
class CCmdUI {
  public:
    explicit CCmdUI(int id) : m_nID(id) {}
    void Enable(bool enable = true) { m_enabled = enable; }
    void SetCheck(bool check = true) { m_checked = check; }

    int m_nID;
    bool IsEnabled() const { return m_enabled; }
    std::optional<bool> Checked() const { return m_checked; }

  private:
    bool m_enabled = true;
    std::optional<bool> m_checked;
};

class CCmdTarget {
  public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget() = default;

    // Runs the handler of `id` when this object's table has one; false otherwise.
    bool OnCmdMsg(int id);
    // True when this object handles `id`; then `state` is filled by its update handler, if
    // any (enabled otherwise).
    bool OnUpdateCmdUI(int id, CCmdUI& state);
    bool HandlesCommand(int id) const { return m_commands.count(id) != 0; }

  protected:
    void OnCommand(int id, std::function<void()> handler);
    void OnUpdateCommand(int id, std::function<void(CCmdUI&)> handler);

  private:
    std::unordered_map<int, std::function<void()>> m_commands;
    std::unordered_map<int, std::function<void(CCmdUI&)>> m_updates;
};

class CommandRouter {
  public:
    // The route, in the order the objects are tried. Null entries are skipped.
    void SetRoute(std::vector<CCmdTarget*> route) { m_route = std::move(route); }

    // The enabled/checked state of a command: enabled when an object on the route handles it
    // and its update handler, if any, does not disable it.
    CCmdUI QueryState(int id);

    // Delivers a command now, as a menu item, button or accelerator does: a disabled command
    // is dropped. Returns true when a handler ran.
    bool Send(int id);

    // Queues a command to run after the current handler has returned. `wake` (set by the
    // user-interface layer) is asked to call DeliverPosted from the event loop.
    void Post(int id);
    void DeliverPosted();
    bool HasPosted() const { return !m_posted.empty(); }
    void SetWakeUp(std::function<void()> wake) { m_wake = std::move(wake); }

    // Called after every delivered command, so menus and buttons can refresh their state.
    void SetAfterCommand(std::function<void()> after) { m_after = std::move(after); }

  private:
    std::vector<CCmdTarget*> m_route;
    std::deque<int> m_posted;
    std::function<void()> m_wake;
    std::function<void()> m_after;
};

}  // namespace ordinaut
