#pragma once

#include <cstdint>
#include <optional>

struct xcb_connection_t;

namespace murvo {

// Which process an X client runs in, as the X server knows it (the X-Resource extension, 1.2):
// the server takes it from the client's local socket, so a client cannot claim another's. Any
// resource of the client names it, a window for instance. Nothing for remote clients or without
// the extension. One round trip to the server, which answers itself.
std::optional<std::int64_t> x11ClientProcess(xcb_connection_t* connection, std::uint32_t window);

// The process a top-level window belongs to: its client's, else the _NET_WM_PID it states.
std::optional<std::int64_t> x11WindowProcess(xcb_connection_t* connection, std::uint32_t window);

}  // namespace murvo
