#include "platform/KeyboardLayout.h"

#include "platform/linux/X11KeyTable.h"

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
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
            // The active group, without any modifier held. Shortcuts are told by their Latin
            // letters: where the active group prints another script (Cyrillic under us,ru), the
            // first group that prints a Latin character on the key names it.
            const auto xkey = static_cast<xkb_keycode_t>(*key);
            const xkb_layout_index_t active = xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_EFFECTIVE);
            result = groupLabel(keymap, xkey, active);
            if (result && !isLatin(*result)) {
                const xkb_layout_index_t groups = xkb_keymap_num_layouts_for_key(keymap, xkey);
                for (xkb_layout_index_t group = 0; group < groups; ++group) {
                    if (group == active) continue;
                    if (auto latin = groupLabel(keymap, xkey, group); latin && isLatin(*latin)) {
                        result = latin;
                        break;
                    }
                }
            }
        }
        if (state) xkb_state_unref(state);
        if (keymap) xkb_keymap_unref(keymap);
        return result;
    }

private:
    static std::optional<QString> groupLabel(xkb_keymap* keymap, xkb_keycode_t key, xkb_layout_index_t group) {
        const xkb_keysym_t* syms = nullptr;
        if (xkb_keymap_key_get_syms_by_level(keymap, key, group, 0, &syms) <= 0) return std::nullopt;
        char buffer[16] = {};
        if (xkb_keysym_to_utf8(syms[0], buffer, sizeof(buffer)) <= 1) return std::nullopt;
        const QString text = QString::fromUtf8(buffer).toUpper();
        // Control characters (Return, Tab, Escape) have no printable label.
        if (text.isEmpty() || !text.at(0).isPrint()) return std::nullopt;
        return text;
    }
    // Latin letters (Ö and É included), digits and punctuation.
    static bool isLatin(const QString& text) {
        return std::all_of(text.begin(), text.end(), [](QChar c) {
            const QChar::Script script = c.script();
            return script == QChar::Script_Latin || script == QChar::Script_Common || script == QChar::Script_Inherited;
        });
    }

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
