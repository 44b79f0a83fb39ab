/*
 * Offers the microphones as a list of selectable cards and feeds a level meter from a preview
 * stream. The device list and selection come in from outside, and the cards are computed from them
 * and the saved device name on each request, so nothing has to be kept in step. A user's choice by
 * card index is resolved against that same list, announced, and passed to the service callbacks.
 * Showing the picker starts device observation and the preview, and hiding it ends both.
 */
#include "ui/main/MicrophonePickerModel.h"

#include "audio/MicrophonePreview.h"
#include "data/SettingsKeys.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <algorithm>

namespace murvo {

MicrophonePickerModel::MicrophonePickerModel(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {
    Q_ASSERT(services_.defaults);
    // While the selection is the system default, the saved name decides the greyed-out card.
    connect(services_.defaults, &UserDefaults::changed, this, [this](const QString& key) {
        if (key == QLatin1String(keys::selectedAudioDeviceName)) emit cardsChanged();
    });
}

// Replaces the three stream callbacks with calls on this preview. They hold it by reference, so it
// must outlive any later showing, hiding or selecting.
void MicrophonePickerModel::attachPreview(MicrophonePreview& preview) {
    services_.startPreview = [&preview] { preview.startPreview(); };
    services_.stopPreview = [&preview] { preview.stopPreview(); };
    services_.switchDevice = [&preview] { preview.switchDevice(); };
    connect(&preview, &MicrophonePreview::levelChanged, this, &MicrophonePickerModel::setLevel);
    // Takes over the current level at once, since the signal only reports later changes.
    setLevel(preview.level());
}

// Takes a new state from outside without calling the select or switch callbacks, so the given
// selection is not written back. All fields are stored before the first signal, so observers that
// read the cards see list, name and selection together.
void MicrophonePickerModel::setDevices(std::vector<AudioDevice> devices, std::uint32_t selectedID,
                                       std::optional<QString> defaultName) {
    devices_ = std::move(devices);
    defaultName_ = std::move(defaultName);
    const bool selectionChanged = selectedID != selectedID_;
    selectedID_ = selectedID;
    emit cardsChanged();
    if (selectionChanged) emit selectedDeviceChanged(selectedID_);
}

void MicrophonePickerModel::setSnapshot(const InputDeviceSnapshot& snapshot) {
    setDevices(snapshot.devices, snapshot.selectedID, snapshot.defaultName);
}

QString MicrophonePickerModel::text(const QString& key) const {
    // Fetches the bundle on each call instead of caching it, so a new language applies the next
    // time a text is read.
    return (services_.bundle ? services_.bundle() : uiLocalizationBundle()).text(key);
}

QString MicrophonePickerModel::title() const { return text(QStringLiteral("麥克風")); }

QString MicrophonePickerModel::description() const {
    return text(QStringLiteral("選擇能夠捕捉您聲音的麥克風。如果音量條沒有移動，請嘗試其他麥克風。"));
}

std::vector<MicrophonePickerModel::Card> MicrophonePickerModel::cards() const {
    const bool known = std::any_of(devices_.begin(), devices_.end(),
                                   [this](const AudioDevice& d) { return d.id == selectedID_; });
    // An id that is not in the list falls back to the automatic card: with devices 3 and 5 and a
    // selected id of 7, automatic is selected. The stored id stays 7, so that device is selected
    // again once it returns to the list.
    const bool defaultSelected = selectedID_ == 0 || !known;
    std::vector<Card> cards;
    Card automatic{CardKind::systemDefault, 0, text(QStringLiteral("自動檢測")), text(QStringLiteral("使用系統預設麥克風"))};
    if (defaultName_) automatic.title += QStringLiteral(" (") + *defaultName_ + QLatin1Char(')');
    // Meter and selection go together, so the level is drawn on the card that is in use.
    automatic.selected = automatic.metered = defaultSelected;
    cards.push_back(automatic);
    for (const AudioDevice& device : devices_) {
        Card card{CardKind::device, device.id, device.name, text(device.categoryKey)};
        card.selected = card.metered = !defaultSelected && device.id == selectedID_;
        cards.push_back(card);
    }
    // Tests the id itself rather than the fallback above: an unlisted id such as 7 selects the
    // automatic card but adds no greyed-out one. The type check skips a name that was never saved.
    if (selectedID_ == 0) {
        const QVariant saved = services_.defaults->value(QString::fromLatin1(keys::selectedAudioDeviceName));
        if (saved.typeId() == QMetaType::QString) {
            Card missing{CardKind::notConnected, 0, saved.toString(), text(QStringLiteral("裝置未連線"))};
            missing.disabled = true;
            cards.push_back(missing);
        }
    }
    return cards;
}

QVariantList MicrophonePickerModel::cardList() const {
    QVariantList list;
    const std::vector<Card> all = cards();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Card& card = all[i];
        // Device cards use their id as a decimal string. The two other kinds share device id 0, so
        // they need fixed words to stay distinct.
        const QString key = card.kind == CardKind::device ? QString::number(card.deviceID)
                            : card.kind == CardKind::systemDefault ? QStringLiteral("default")
                                                                   : QStringLiteral("missing");
        list.append(QVariantMap{{QStringLiteral("key"), key},
                                {QStringLiteral("title"), card.title},
                                {QStringLiteral("subtitle"), card.subtitle},
                                {QStringLiteral("selected"), card.selected},
                                {QStringLiteral("disabled"), card.disabled},
                                {QStringLiteral("metered"), card.metered}});
    }
    return list;
}

void MicrophonePickerModel::setLevel(float level) {
    // Drops repeats of the same level, so a steady input causes no needless meter updates.
    if (level == level_) return;
    level_ = level;
    emit levelChanged();
}

void MicrophonePickerModel::shown() {
    // The flag keeps a second call from registering a second observer. The reload and the preview
    // start below still run on each call.
    if (!shown_) {
        shown_ = true;
        devicesObserver_ = (services_.center ? *services_.center : NotificationCenter::defaultCenter())
                               .observe(QString::fromLatin1(notifications::audioDevicesDidChange), this,
                                        [this](const Notification&) {
                                            if (services_.reloadDevices) services_.reloadDevices();
                                        });
    }
    // The list is reloaded before the preview starts, so the request for fresh devices comes ahead
    // of the stream.
    if (services_.reloadDevices) services_.reloadDevices();
    if (services_.startPreview) services_.startPreview();
}

void MicrophonePickerModel::hidden() {
    if (shown_) {
        shown_ = false;
        disconnect(devicesObserver_);
    }
    // Outside the check, so the stop request goes out even if the picker was never marked as
    // shown.
    if (services_.stopPreview) services_.stopPreview();
}

void MicrophonePickerModel::select(std::optional<std::uint32_t> deviceID) {
    // Binding first, then the saved choice, then the stream that follows it.
    const std::uint32_t id = deviceID.value_or(0);
    const bool changed = id != selectedID_;
    selectedID_ = id;
    emit cardsChanged();
    if (changed) emit selectedDeviceChanged(id);
    // Passes on the optional rather than the id, so the receiver can tell the system default from
    // a device. This and the switch also run when the same card is chosen again.
    if (services_.selectDevice) services_.selectDevice(deviceID);
    if (services_.switchDevice) services_.switchDevice();
}

// The index refers to the order of the card list: automatic first, then the devices, then the one
// not connected. The list is rebuilt here, so an index beyond its present end is ignored, and the
// greyed-out card does nothing.
void MicrophonePickerModel::choose(int index) {
    const std::vector<Card> all = cards();
    if (index < 0 || index >= static_cast<int>(all.size())) return;
    const Card& card = all[static_cast<std::size_t>(index)];
    switch (card.kind) {
    case CardKind::systemDefault: select(std::nullopt); break;
    case CardKind::device: select(card.deviceID); break;
    case CardKind::notConnected: break;
    }
}

// Splits the range 0 to 1 into equal slices, one per bar. A level of 0.625 with four bars gives 1,
// 1, 0.5, 0: the third slice runs from 0.5 to 0.75 and is half covered. Levels above 1 fill all
// bars, negative ones none, and a count of zero or less gives an empty list.
std::vector<float> MicrophonePickerModel::barFills(float level, int barCount) {
    std::vector<float> fills;
    for (int i = 0; i < barCount; ++i) {
        const float lower = static_cast<float>(i) / static_cast<float>(barCount);
        const float upper = static_cast<float>(i + 1) / static_cast<float>(barCount);
        if (level >= upper) fills.push_back(1.0f);
        else if (level > lower) fills.push_back((level - lower) / (upper - lower));
        else fills.push_back(0.0f);
    }
    return fills;
}

QVariantList MicrophonePickerModel::barFillList(float level, int barCount) {
    QVariantList list;
    for (float fill : barFills(level, barCount)) list.append(static_cast<double>(fill));
    return list;
}

}  // namespace murvo
