/*
 * Adds the skip-taskbar and skip-pager atoms to a window's _NET_WM_STATE over Qt's own XCB
 * connection, keeping any states already set. InternAtoms looks the three names up.
 * SkipTaskbarAndPager then reads the current list, merges the two atoms in, and writes the list
 * back.
 */
#include "x11_window_state.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace vesperdial {
namespace {

template <std::size_t N>
std::array<xcb_atom_t, N> InternAtoms(xcb_connection_t* connection,
                                      const std::array<const char*, N>& names) {
  // Every request is sent before any reply is awaited, so the N lookups share one round trip.
  std::array<xcb_intern_atom_cookie_t, N> cookies{};
  for (std::size_t i = 0; i < N; ++i)
    cookies[i] =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
  std::array<xcb_atom_t, N> atoms{};
  for (std::size_t i = 0; i < N; ++i) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
    // A failed lookup gives XCB_ATOM_NONE, which each caller checks before use.
    atoms[i] = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    // XCB replies are malloc'd and belong to the caller; free(nullptr) does nothing.
    std::free(reply);
  }
  return atoms;
}

}  // namespace

void SkipTaskbarAndPager(QWindow& window) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  // Off X11 there is no such interface, so nothing is done.
  if (x11 == nullptr || x11->connection() == nullptr) return;
  xcb_connection_t* connection = x11->connection();
  const auto id = static_cast<xcb_window_t>(window.winId());
  const auto [state, skip_taskbar, skip_pager] = InternAtoms<3>(
      connection, {"_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
  if (state == XCB_ATOM_NONE) return;

  // Keep whatever states the window already carries, and add the two once.
  std::vector<xcb_atom_t> states;
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 1024), nullptr);
  // Only a list of 32-bit atoms is read; any other reply leaves states empty. The request asks for
  // at most 1024 such atoms.
  if (reply != nullptr && reply->type == XCB_ATOM_ATOM && reply->format == 32) {
    const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    // The value length is in bytes, so it is divided by 4 for the atom count.
    states.assign(values, values + xcb_get_property_value_length(reply) / 4);
  }
  std::free(reply);
  for (const xcb_atom_t wanted : {skip_taskbar, skip_pager})
    if (wanted != XCB_ATOM_NONE && std::find(states.begin(), states.end(), wanted) == states.end())
      states.push_back(wanted);
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                      static_cast<std::uint32_t>(states.size()), states.data());
  // Flushing sends the requests now, so the change goes out at once.
  xcb_flush(connection);
}

}  // namespace vesperdial
