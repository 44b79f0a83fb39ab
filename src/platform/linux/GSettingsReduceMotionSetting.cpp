// glib names a struct member "signals", which Qt defines as a macro: glib comes first.
#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gio.h>
#include <gio/gsettingsbackend.h>

#include "platform/linux/GSettingsReduceMotionSetting.h"

#include "platform/Log.h"

#include <QFile>

namespace murvo {

namespace {
MURVO_LOG_CATEGORY(log, "ReduceMotionSetting")
}  // namespace

// Owns the GLib side of the setting. `settings` stays null when the schema or key cannot be used,
// and the destructor then has nothing to release.
struct GSettingsReduceMotionSetting::Store {
    GSettings* settings = nullptr;
    gulong handler = 0;
    QByteArray key;

    ~Store() {
        if (!settings) return;
        // Disconnected before the reference is dropped: the handler holds a raw pointer to the
        // owner, and the settings object may live on if someone else holds a reference.
        if (handler) g_signal_handler_disconnect(settings, handler);
        g_object_unref(settings);
    }
};

GSettingsReduceMotionSetting::GSettingsReduceMotionSetting(QObject* parent)
    : GSettingsReduceMotionSetting(Source{}, parent) {}

GSettingsReduceMotionSetting::GSettingsReduceMotionSetting(const Source& source, QObject* parent)
    : ReduceMotionSetting(parent), store_(std::make_unique<Store>()) {
    // Kept as a copy because `source` may be a temporary, while reread() needs the key later.
    store_->key = source.animationsKey.toUtf8();
    // Looked up first: asking GSettings for a schema that is not installed aborts the process.
    GSettingsSchemaSource* schemas = g_settings_schema_source_get_default();
    GSettingsSchema* schema =
        schemas ? g_settings_schema_source_lookup(schemas, source.schema.toUtf8().constData(), TRUE) : nullptr;
    if (!schema) {
        qCInfo(log()) << "No settings schema" << source.schema << "- motion stays on";
        return;
    }
    bool usable = false;
    // The key must be known to exist before it is fetched, as GLib treats asking for an unknown
    // key as a fatal error.
    if (g_settings_schema_has_key(schema, store_->key.constData())) {
        GSettingsSchemaKey* key = g_settings_schema_get_key(schema, store_->key.constData());
        usable = g_variant_type_equal(g_settings_schema_key_get_value_type(key), G_VARIANT_TYPE_BOOLEAN);
        g_settings_schema_key_unref(key);
    }
    if (!usable) {
        qCInfo(log()) << "No Boolean key" << source.animationsKey << "in" << source.schema << "- motion stays on";
        g_settings_schema_unref(schema);
        return;
    }
    GSettingsBackend* backend = nullptr;
    if (!source.keyFile.isEmpty())
        backend = g_keyfile_settings_backend_new(QFile::encodeName(source.keyFile).constData(), "/", nullptr);
    // A null backend selects the desktop's default store, and the null path takes the one fixed in
    // the schema. The new object holds its own references, so both local ones are released below.
    store_->settings = g_settings_new_full(schema, backend, nullptr);
    if (backend) g_object_unref(backend);
    g_settings_schema_unref(schema);

    const QByteArray signal = "changed::" + store_->key;
    // Connected before the first read: GSettings only promises change signals for a key that has
    // been read while a handler was connected.
    store_->handler = g_signal_connect(
        store_->settings, signal.constData(),
        G_CALLBACK(+[](GSettings*, gchar*, gpointer self) { static_cast<GSettingsReduceMotionSetting*>(self)->reread(); }),
        this);
    // The key says whether animations are on, so it is inverted: true gives false here. The first
    // value is set without emitting changed().
    reduce_ = !g_settings_get_boolean(store_->settings, store_->key.constData());
}

GSettingsReduceMotionSetting::~GSettingsReduceMotionSetting() = default;

bool GSettingsReduceMotionSetting::readsDesktop() const { return store_->settings != nullptr; }

void GSettingsReduceMotionSetting::reread() {
    // Runs only from the signal handler, so `settings` is not null here.
    const bool reduce = !g_settings_get_boolean(store_->settings, store_->key.constData());
    // GSettings may signal a change though the value is the same; listeners hear only of real
    // flips.
    if (reduce == reduce_) return;
    reduce_ = reduce;
    qCInfo(log()) << "Reduce motion" << (reduce ? "on" : "off");
    emit changed(reduce);
}

std::unique_ptr<ReduceMotionSetting> createDesktopReduceMotionSetting() {
    return std::make_unique<GSettingsReduceMotionSetting>();
}

}  // namespace murvo
