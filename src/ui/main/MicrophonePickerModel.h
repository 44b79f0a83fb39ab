#pragma once

#include "audio/AudioDeviceManager.h"
#include "data/UiLocalization.h"

#include <QObject>
#include <QString>
#include <QVariantList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace murvo {

class MicrophonePreview;
class NotificationCenter;
class UserDefaults;

// The microphone picker sheet: the system default, every input device and, when the saved
// microphone is not connected, that one greyed out. The chosen card carries the live level of
// the preview. A choice takes effect at once (saved, and the shared stream follows); the sheet
// stays open. The device list, the selection and the default's name are the presenter's: it
// fills them through its refresh and reads the selection back from `selectedDeviceChanged`.
class MicrophonePickerModel : public QObject {
    Q_OBJECT
    // [{key, title, subtitle, selected, disabled, metered}] in order.
    Q_PROPERTY(QVariantList cards READ cardList NOTIFY cardsChanged)
    Q_PROPERTY(float level READ level NOTIFY levelChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString description READ description CONSTANT)

public:
    enum class CardKind { systemDefault, device, notConnected };
    struct Card {
        CardKind kind = CardKind::systemDefault;
        std::uint32_t deviceID = 0;
        QString title;
        QString subtitle;
        bool selected = false;
        bool disabled = false;
        bool metered = false;  // carries the level bar
    };
    struct Services {
        // The presenter's refresh: it answers later through setDevices().
        std::function<void()> reloadDevices;
        std::function<void(std::optional<std::uint32_t>)> selectDevice;  // saves the choice
        std::function<void()> startPreview;
        std::function<void()> stopPreview;
        std::function<void()> switchDevice;  // the shared stream moves to the saved device
        UserDefaults* defaults = nullptr;    // "selectedAudioDeviceName"; required
        NotificationCenter* center = nullptr;  // none: the program's centre
        std::function<LocalizationBundle()> bundle;  // none: uiLocalizationBundle()
    };

    explicit MicrophonePickerModel(Services services, QObject* parent = nullptr);

    // Fills the preview's three steps and follows its level.
    void attachPreview(MicrophonePreview& preview);

    void setDevices(std::vector<AudioDevice> devices, std::uint32_t selectedID, std::optional<QString> defaultName);
    // What inputDeviceSnapshot() answered.
    void setSnapshot(const InputDeviceSnapshot& snapshot);
    const std::vector<AudioDevice>& devices() const { return devices_; }
    std::uint32_t selectedDeviceID() const { return selectedID_; }
    const std::optional<QString>& defaultDeviceName() const { return defaultName_; }

    std::vector<Card> cards() const;
    QVariantList cardList() const;
    float level() const { return level_; }
    void setLevel(float level);
    QString title() const;
    QString description() const;

    // The sheet came on screen / went away.
    Q_INVOKABLE void shown();
    Q_INVOKABLE void hidden();
    // A click on the card at `index`; a greyed-out card or an unknown index does nothing.
    Q_INVOKABLE void choose(int index);

    // How full each of `barCount` bars is (0…1) at `level`.
    static std::vector<float> barFills(float level, int barCount);
    Q_INVOKABLE static QVariantList barFillList(float level, int barCount);

signals:
    void cardsChanged();
    void levelChanged();
    void selectedDeviceChanged(std::uint32_t deviceID);

private:
    QString text(const QString& key) const;
    void select(std::optional<std::uint32_t> deviceID);

    Services services_;
    std::vector<AudioDevice> devices_;
    std::uint32_t selectedID_ = 0;
    std::optional<QString> defaultName_;
    float level_ = 0;
    bool shown_ = false;
    QMetaObject::Connection devicesObserver_;
};

}  // namespace murvo
