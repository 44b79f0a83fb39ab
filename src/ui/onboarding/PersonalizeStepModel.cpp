/*
 * Backs the personalisation step: it keeps the selected tab, derives the texts from it and turns
 * screen context on. Whether screen context is active depends on a setting, read from the defaults
 * each time, and on a permission, cached at construction and refreshed by applicationActivated.
 * Changes to either, like a change of tab, reach the view through the one signal changed.
 */
#include "ui/onboarding/PersonalizeStepModel.h"

#include "data/SettingsKeys.h"
#include "platform/UserDefaults.h"

#include <QVariantMap>

namespace murvo {

PersonalizeStepModel::PersonalizeStepModel(OnboardingServices services, std::function<void()> onContinue, QObject* parent)
    : QObject(parent), services_(std::move(services)), onContinue_(std::move(onContinue)) {
    screenGranted_ = services_.hasScreenRecording && services_.hasScreenRecording();
    // The setting can also be changed outside this step, so the model listens for that key and
    // ignores the others.
    connect(services_.defaults, &UserDefaults::changed, this, [this](const QString& key) {
        if (key == QLatin1String(keys::screenContextEnabled)) emit changed();
    });
}

void PersonalizeStepModel::selectIndex(int index) {
    // The view can write any number, so it is checked before the cast. The upper bound 2 is
    // screenContext and has to grow with the enum.
    if (index < 0 || index > 2) return;
    const auto feature = static_cast<OnboardingFeature>(index);
    if (feature == selected_) return;
    selected_ = feature;
    emit changed();
}

QString PersonalizeStepModel::featureKey() const {
    switch (selected_) {
    case OnboardingFeature::dictionary: return QStringLiteral("dictionary");
    case OnboardingFeature::mode: return QStringLiteral("mode");
    case OnboardingFeature::screenContext: return QStringLiteral("screenContext");
    }
    return {};
}

QVariantList PersonalizeStepModel::tabs() const {
    auto tab = [](const char* title, const char* detail, const char* symbol) {
        return QVariantMap{{QStringLiteral("title"), QString::fromUtf8(title)},
                           {QStringLiteral("detail"), QString::fromUtf8(detail)},
                           {QStringLiteral("symbol"), QString::fromUtf8(symbol)}};
    };
    // The order must match OnboardingFeature, because a tab's position is passed to selectIndex: 1
    // selects mode, the second entry.
    return {tab("字典", "名稱寫對", "book.closed"), tab("模式", "換輸出形式", "slider.horizontal.3"),
            tab("畫面輔助", "參考螢幕", "macwindow")};
}

QString PersonalizeStepModel::headline() const {
    switch (selected_) {
    case OnboardingFeature::dictionary: return QStringLiteral("讓專有名詞寫對。");
    case OnboardingFeature::mode: return QStringLiteral("同一句話，換不同輸出。");
    case OnboardingFeature::screenContext: return QStringLiteral("看見你螢幕上的字再潤飾。");
    }
    return {};
}

QString PersonalizeStepModel::body() const {
    switch (selected_) {
    case OnboardingFeature::dictionary: return QStringLiteral("常用的名稱加一次，之後每次都寫對。");
    case OnboardingFeature::mode: return QStringLiteral("原文、英文、條列，說完自動套用。");
    case OnboardingFeature::screenContext: return QStringLiteral("畫面上的名稱不必先加進字典也能寫對。");
    }
    return {};
}

QString PersonalizeStepModel::hint() const {
    switch (selected_) {
    case OnboardingFeature::dictionary: return QStringLiteral("完成後，到側欄「字典」加入第一個詞。");
    case OnboardingFeature::mode: return QStringLiteral("完成後，到側欄「模式」設定你的輸出方式。");
    case OnboardingFeature::screenContext: return QStringLiteral("可在設定中隨時關閉。");
    }
    return {};
}

bool PersonalizeStepModel::screenContextActive() const {
    return screenGranted_ && readBool(*services_.defaults, keys::screenContextEnabled);
}

void PersonalizeStepModel::setUpScreenContext() {
    if (services_.isPreview) return;
    // The setting is stored before the permission is asked for, so once access is granted nothing
    // more needs switching on. Until applicationActivated sees the grant, screenContextActive
    // stays false.
    services_.defaults->setValue(QString::fromLatin1(keys::screenContextEnabled), true);
    if (!screenGranted_ && services_.requestScreenRecording) services_.requestScreenRecording();
    emit changed();
}

void PersonalizeStepModel::applicationActivated() {
    if (services_.isPreview) return;
    // The permission is asked for again here because it can change while another program is in
    // front. A withdrawn permission is picked up in the same way as a new one.
    const bool granted = services_.hasScreenRecording && services_.hasScreenRecording();
    if (granted == screenGranted_) return;
    screenGranted_ = granted;
    emit changed();
}

void PersonalizeStepModel::continueTapped() {
    // OnboardingViewModel passes its advance here. That replaces this model, but with deleteLater,
    // so the object is still alive when the call returns.
    if (onContinue_) onContinue_();
}

}  // namespace murvo
