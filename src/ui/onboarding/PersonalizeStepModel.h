#pragma once

#include "ui/onboarding/OnboardingServices.h"

#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>

namespace murvo {

enum class OnboardingFeature { dictionary, mode, screenContext };

// The personalisation step: three feature tabs, and on the screen-context tab the switch that
// turns screen context on and asks for screen recording.
class PersonalizeStepModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(int selected READ selectedIndex WRITE selectIndex NOTIFY changed)
    Q_PROPERTY(QString feature READ featureKey NOTIFY changed)
    Q_PROPERTY(QVariantList tabs READ tabs CONSTANT)
    Q_PROPERTY(QString headline READ headline NOTIFY changed)
    Q_PROPERTY(QString body READ body NOTIFY changed)
    Q_PROPERTY(QString hint READ hint NOTIFY changed)
    Q_PROPERTY(bool screenContextActive READ screenContextActive NOTIFY changed)
    Q_PROPERTY(bool isPreview READ isPreview CONSTANT)

public:
    PersonalizeStepModel(OnboardingServices services, std::function<void()> onContinue, QObject* parent = nullptr);

    OnboardingFeature selected() const { return selected_; }
    int selectedIndex() const { return static_cast<int>(selected_); }
    void selectIndex(int index);
    QString featureKey() const;
    // {title, detail, symbol} per tab, untranslated.
    QVariantList tabs() const;
    QString headline() const;
    QString body() const;
    QString hint() const;
    bool screenGranted() const { return screenGranted_; }
    // Both the setting and the permission are on: the row shows "已啟用".
    bool screenContextActive() const;
    bool isPreview() const { return services_.isPreview; }

    Q_INVOKABLE void setUpScreenContext();
    // The program became active again (back from the system's settings, say).
    Q_INVOKABLE void applicationActivated();
    Q_INVOKABLE void continueTapped();

signals:
    void changed();

private:
    OnboardingServices services_;
    std::function<void()> onContinue_;
    OnboardingFeature selected_ = OnboardingFeature::dictionary;
    bool screenGranted_ = false;
};

}  // namespace murvo
