/*
 * Implements per-object command tables and their delivery along a route of targets. QueryState and
 * Send both stop at the first target whose command table holds the id, and Send runs only when
 * that state is enabled. Post queues ids that DeliverPosted hands to Send in FIFO order.
 */
#include "platform/CmdTarget.h"

namespace ordinaut {

bool CCmdTarget::OnCmdMsg(int id) {
    const auto it = m_commands.find(id);
    if (it == m_commands.end()) {
        return false;
    }
    // Copy: a handler may replace the table entry while it runs.
    const std::function<void()> handler = it->second;
    handler();
    return true;
}

bool CCmdTarget::OnUpdateCmdUI(int id, CCmdUI& state) {
    // Only the command table decides ownership, so an update handler without a command handler is
    // ignored, and a missing update handler leaves state as it came.
    if (!HandlesCommand(id)) {
        return false;
    }
    const auto it = m_updates.find(id);
    if (it != m_updates.end()) {
        it->second(state);
    }
    return true;
}

void CCmdTarget::OnCommand(int id, std::function<void()> handler) {
    m_commands[id] = std::move(handler);
}

void CCmdTarget::OnUpdateCommand(int id, std::function<void(CCmdUI&)> handler) {
    m_updates[id] = std::move(handler);
}

CCmdUI CommandRouter::QueryState(int id) {
    CCmdUI state(id);
    for (CCmdTarget* target : m_route) {
        if (target != nullptr && target->OnUpdateCmdUI(id, state)) {
            return state;
        }
    }
    state.Enable(false);
    return state;
}

bool CommandRouter::Send(int id) {
    if (!QueryState(id).IsEnabled()) {
        return false;
    }
    bool handled = false;
    for (CCmdTarget* target : m_route) {
        if (target != nullptr && target->OnCmdMsg(id)) {
            handled = true;
            break;
        }
    }
    // Runs after any enabled command, even when no target on the route handled it.
    if (m_after) {
        m_after();
    }
    return handled;
}

void CommandRouter::Post(int id) {
    m_posted.push_back(id);
    if (m_wake) {
        m_wake();
    }
}

void CommandRouter::DeliverPosted() {
    while (!m_posted.empty()) {
        const int id = m_posted.front();
        // Popped before Send, so a handler that posts again only extends this loop.
        m_posted.pop_front();
        Send(id);
    }
}

}  // namespace ordinaut
