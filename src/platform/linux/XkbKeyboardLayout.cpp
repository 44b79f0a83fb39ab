#include "platform/KeyboardLayout.h"

#include "platform/linux/X11KeyTable.h"

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <memory>

namespace murvo {

namespace {

// Labels from the layout the X server has active (its current group), read afresh on every
// call so a layout switch shows at once; without a display, the default XKB rules.
class XkbKeyboardLayout final : public KeyboardLayout {
public:
    ~XkbKeyboardLayout() override {
        if (connection_) xcb_disconnect(connection_);
        if (context_) xkb_context_unref(context_);
    }

    std::optional<QString> label(KeyCode code) const override {
        auto key = toX11KeyCode(code);
        if (!key) return std::nullopt;
        if (!context_) context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        if (!context_) return std::nullopt;

        xkb_keymap* keymap = nullptr;
        xkb_state* state = nullptr;
        if (connectToServer()) {
            const int32_t device = xkb_x11_get_core_keyboard_device_id(connection_);
            if (device >= 0) {
                keymap = xkb_x11_keymap_new_from_device(context_, connection_, device, XKB_KEYMAP_COMPILE_NO_FLAGS);
                if (keymap) state = xkb_x11_state_new_from_device(keymap, connection_, device);
            }
        }
        if (!keymap) {
            keymap = xkb_keymap_new_from_names(context_, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS);
            if (keymap) state = xkb_state_new(keymap);
        }
        std::optional<QString> result;
        if (keymap && state) {
            // The active group, without any modifier held.
            const xkb_layout_index_t group = xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_EFFECTIVE);
            const xkb_keysym_t* syms = nullptr;
            const int n = xkb_keymap_key_get_syms_by_level(keymap, static_cast<xkb_keycode_t>(*key), group, 0, &syms);
            if (n > 0) {
                char buffer[16] = {};
                const int length = xkb_keysym_to_utf8(syms[0], buffer, sizeof(buffer));
                if (length > 1) {
                    const QString text = QString::fromUtf8(buffer).toUpper();
                    // Control characters (Return, Tab, Escape) have no printable label.
                    if (!text.isEmpty() && text.at(0).isPrint()) result = text;
                }
            }
        }
        if (state) xkb_state_unref(state);
        if (keymap) xkb_keymap_unref(keymap);
        return result;
    }

private:
    bool connectToServer() const {
        if (connection_ && !xcb_connection_has_error(connection_)) return ready_;
        if (connection_) xcb_disconnect(connection_);
        connection_ = xcb_connect(nullptr, nullptr);
        ready_ = connection_ && !xcb_connection_has_error(connection_) &&
                 xkb_x11_setup_xkb_extension(connection_, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                             XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr,
                                             nullptr) == 1;
        return ready_;
    }

    mutable xkb_context* context_ = nullptr;
    mutable xcb_connection_t* connection_ = nullptr;
    mutable bool ready_ = false;
};

const KeyboardLayout* gTestLayout = nullptr;

}  // namespace

const KeyboardLayout& KeyboardLayout::current() {
    if (gTestLayout) return *gTestLayout;
    static XkbKeyboardLayout desktop;
    return desktop;
}

void KeyboardLayout::setCurrentForTesting(const KeyboardLayout* layout) { gTestLayout = layout; }

}  // namespace murvo
