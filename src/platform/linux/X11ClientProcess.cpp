/*
 * Finds the process behind an X window, first by asking the server through X-Resource, then by
 * reading the property the window itself carries. Both functions make blocking round trips, free
 * each reply they receive, and give nothing when a step fails or the id is 0.
 */
#include "platform/linux/X11ClientProcess.h"

#include <xcb/res.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace murvo {

std::optional<std::int64_t> x11ClientProcess(xcb_connection_t* connection, std::uint32_t window) {
    if (!connection || window == 0) return std::nullopt;
    // This data is cached by the connection and belongs to it, so it must not be freed.
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_res_id);
    if (!extension || !extension->present) return std::nullopt;
    xcb_res_client_id_spec_t spec{window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
    xcb_res_query_client_ids_reply_t* reply =
        xcb_res_query_client_ids_reply(connection, xcb_res_query_client_ids(connection, 1, &spec), nullptr);
    if (!reply) return std::nullopt;
    std::optional<std::int64_t> pid;
    for (auto it = xcb_res_query_client_ids_ids_iterator(reply); it.rem > 0; xcb_res_client_id_value_next(&it)) {
        if (!(it.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID)) continue;
        // The length counts 32-bit words; the id needs one.
        if (xcb_res_client_id_value_value_length(it.data) < 1) continue;
        const std::uint32_t value = *xcb_res_client_id_value_value(it.data);
        if (value > 0) pid = value;
        break;
    }
    std::free(reply);
    return pid;
}

std::optional<std::int64_t> x11WindowProcess(xcb_connection_t* connection, std::uint32_t window) {
    if (auto pid = x11ClientProcess(connection, window)) return pid;
    // Checked again because the first lookup gives the same empty result for bad arguments as for
    // a missing extension.
    if (!connection || window == 0) return std::nullopt;
    static constexpr char kName[] = "_NET_WM_PID";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, std::strlen(kName), kName), nullptr);
    if (!atom) return std::nullopt;
    const xcb_atom_t name = atom->atom;
    std::free(atom);
    if (name == XCB_ATOM_NONE) return std::nullopt;
    xcb_get_property_reply_t* property = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, name, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    if (!property) return std::nullopt;
    std::optional<std::int64_t> pid;
    // An absent property comes back with format 0. The length is in bytes, so one 32-bit item is
    // 4.
    if (property->format == 32 && xcb_get_property_value_length(property) >= 4) {
        const std::uint32_t value = *static_cast<const std::uint32_t*>(xcb_get_property_value(property));
        if (value > 0) pid = value;
    }
    std::free(property);
    return pid;
}

}  // namespace murvo
