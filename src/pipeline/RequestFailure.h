#pragma once

#include "data/UiLocalization.h"

#include <QString>

#include <exception>

namespace murvo {

// What a failed service request means for the user: a short reason in the interface language
// (the status and what it means, never the reply's body), and the whole story for the log.
struct RequestFailure {
    QString description;  // shown in the capsule and kept on the history record
    QString detail;       // logged only: the error's own text, cut to a readable length
    bool isMissingEndpoint = false;
    bool isRateLimited = false;
    bool isUnauthorized = false;

    static RequestFailure of(const std::exception& error, const LocalizationBundle& texts);
};

}  // namespace murvo
