#pragma once

#include "data/UiLocalization.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace murvo {

// One of the five ready-made mode templates of the modes page, with everything it puts
// into a new mode. The catalogue is fixed at build time; only modes made from it are
// stored and synced.
class ModePreset {
public:
    // Declaration order is catalogue order (allCases, the template row of the page).
    enum Case { formalEmail, casualChat, bulletNotes, codeReview, translateEnglish };

    struct AppBindingTemplate {
        QString bundleID;
        QString displayName;
        friend bool operator==(const AppBindingTemplate&, const AppBindingTemplate&) = default;
    };

    constexpr ModePreset(Case c) : case_(c) {}

    static const std::array<ModePreset, 5>& allCases();
    // The template whose raw value is exactly `rawValue` (case-sensitive), or none.
    static std::optional<ModePreset> fromRawValue(const QString& rawValue);

    Case value() const { return case_; }
    // The case name ("formalEmail", ...); also the template's id.
    QString rawValue() const;
    QString id() const { return rawValue(); }

    // Display texts in the current interface language; the Traditional Chinese texts are
    // the localisation keys (titleKey(), summaryKey()).
    QString title() const;
    QString title(const LocalizationBundle& bundle) const;
    QString summary() const;
    QString summary(const LocalizationBundle& bundle) const;
    const char* titleKey() const;
    const char* summaryKey() const;

    // What the template writes into a new mode. Instructions are never localised.
    QString iconName() const;
    QString customInstructions() const;
    std::optional<QString> outputLanguage() const;
    // Applications by their Linux application id, in binding order; applications without
    // a Linux build are left out.
    std::vector<AppBindingTemplate> appBindings() const;
    // Bare lower-case host names.
    std::vector<QString> urlBindings() const;

    friend bool operator==(ModePreset a, ModePreset b) { return a.case_ == b.case_; }

private:
    Case case_;
};

inline size_t qHash(ModePreset preset, size_t seed = 0) { return qHash(preset.rawValue(), seed); }

}  // namespace murvo
